#!/usr/bin/env python3
"""The Windows zip carries Pelko's licence and the licences and copyright notices of
everything else it ships, with where Qt's source and our changes to it are.
Usage: zip_licences.py ZIP"""
import sys
import zipfile

ROOT = 'pelko-win64/'
OURS = {'pelko.exe', 'pelko-texts.exe', 'README.txt', 'LICENSE.txt', 'THIRD-PARTY-NOTICES.txt', 'qt.conf',
        'source/build-qt-windows'}

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


archive = zipfile.ZipFile(sys.argv[1])
files = [name[len(ROOT):] for name in archive.namelist() if name.startswith(ROOT) and not name.endswith('/')]
text = {name: archive.read(ROOT + name).decode('utf-8') for name in ('LICENSE.txt', 'THIRD-PARTY-NOTICES.txt')
        if name in files}
licence = text.get('LICENSE.txt', '')
notices = text.get('THIRD-PARTY-NOTICES.txt', '')
expect('MIT License' in licence, 'LICENSE.txt: the MIT License')
expect('Copyright (c) 2026 Pelko contributors' in licence, 'LICENSE.txt: our copyright line')

# Every file that is not ours is named in the notices.
for name in files:
    if name not in OURS:
        expect(name in notices, f'THIRD-PARTY-NOTICES.txt names {name}')

# The licences' full texts, the copyright notices, and Qt's source with our changes.
for phrase in ['GNU LESSER GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007',
               'GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007',
               'GCC RUNTIME LIBRARY EXCEPTION',
               'Files: mingw-w64-libraries/winpthreads/*',
               'Copyright: 2009-2016 the mingw-w64 project',
               'Upstream-Name: qtbase-everywhere-src',
               'https://sources.debian.org/src/qt6-base/6.4.2',
               'source/build-qt-windows']:
    expect(phrase in notices.replace('\r\n', '\n'), f'THIRD-PARTY-NOTICES.txt: {phrase!r}')
# The third-party code Qt compiles into the DLLs shipped.
for library in ['pcre2', 'zlib', 'harfbuzz-ng', 'freetype', 'libpng', 'double-conversion', 'md4c', 'tinycbor',
                'sha3', 'easing']:
    expect(f'src/3rdparty/{library}/' in notices, f'THIRD-PARTY-NOTICES.txt: Qt\'s {library}')
expect('source/build-qt-windows' in files and 'patch_source' in archive.read(ROOT + 'source/build-qt-windows').decode(),
       'source/build-qt-windows: our changes to Qt\'s source')

for failure in failures:
    print('missing:', failure)
print(f'{len(files)} files, LICENSE.txt {len(licence)} characters, THIRD-PARTY-NOTICES.txt {len(notices)} characters')
sys.exit(1 if failures else 0)
