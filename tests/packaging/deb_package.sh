#!/usr/bin/env bash
# The Debian package of `make package`, built afresh from BUILD: its control fields and
# files, installed into a clean root (dpkg-deb -x), where pelko-texts lists the sample
# drawing and pelko starts (offscreen) and keeps running.
# Usage: deb_package.sh BUILD SOURCE
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect DESCRIPTION COMMAND...
  local what=$1; shift
  if ! "$@" >/dev/null 2>&1; then echo "FAIL: $what"; failures=$((failures + 1)); fi
}

cpack -G DEB -B "$work/out" -D CPACK_OUTPUT_FILE_PREFIX="$work/out" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(ls "$work"/out/pelko_*_amd64.deb)
info=$(dpkg-deb --field "$deb" Package Version Depends Recommends Section)
echo "$info"
echo "size: $(stat -c %s "$deb") bytes"
expect "package name" grep -qx 'Package: pelko' <<<"$info"
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins 'fonts-ipafont-gothic | fonts-noto-cjk' shared-mime-info; do
  expect "depends on $dependency" grep -qF "$dependency" <<<"$(grep '^Depends:' <<<"$info")"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/pelko usr/bin/pelko-texts usr/share/applications/pelko.desktop \
            usr/share/icons/hicolor/scalable/apps/pelko.svg usr/share/icons/hicolor/48x48/apps/pelko.png \
            usr/share/icons/hicolor/256x256/apps/pelko.png usr/share/doc/pelko/copyright usr/share/doc/pelko/changelog.gz \
            usr/share/man/man1/pelko.1.gz usr/share/man/man1/pelko-texts.1.gz; do
  expect "installs /$file" test -s "$root/$file"
done
desktop="$root/usr/share/applications/pelko.desktop"
expect "desktop entry opens .dxf files" grep -qx 'MimeType=image/vnd.dxf;' "$desktop"
expect "desktop entry takes a file" grep -qx 'Exec=pelko %f' "$desktop"
expect "desktop entry has the icon" grep -qx 'Icon=pelko' "$desktop"
expect "copyright: MIT (Expat), ours" grep -q 'License: Expat' "$root/usr/share/doc/pelko/copyright"
expect "copyright: the holders" grep -q 'Copyright: 2026 Pelko contributors' "$root/usr/share/doc/pelko/copyright"
if command -v desktop-file-validate >/dev/null; then
  expect "desktop entry valid" desktop-file-validate "$desktop"
fi

# The installed programs run.
cp "$source/samples/sample.dxf" "$work/sample.dxf"
expect "pelko-texts lists the sample's texts" grep -q 'V-01' <("$root/usr/bin/pelko-texts" list "$work/sample.dxf")
mkdir -m 700 "$work/runtime"
status=0
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
  timeout 5 "$root/usr/bin/pelko" "$work/sample.dxf" >"$work/pelko.log" 2>&1 || status=$?
expect "pelko starts and keeps running (ended with $status: $(head -c 300 "$work/pelko.log"))" test "$status" -eq 124

if command -v lintian >/dev/null; then
  echo "lintian:"; lintian "$deb" || true
fi
echo "$failures failures"
exit $((failures > 0))
