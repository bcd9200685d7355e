# Writes THIRD-PARTY-NOTICES.txt of the Windows zip: what the zip ships besides Pelko,
# where its source is, then the copyright files Debian keeps for the packages those
# files come from (or, for Qt, the package built from the same source) and the full
# texts of the licences they name. Run by the windows_zip target:
#   cmake -DOUTPUT=FILE -DRUNTIME_DLLS="DLL,..." -DQT_TRANSLATIONS=FILE -P windowsnotices.cmake
# RUNTIME_DLLS: the compiler's runtime DLLs as Debian installs them.

function(package_of path result)
  execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "No Debian package holds ${path}")
  endif()
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  set(${result} "${owner}" PARENT_SCOPE)
endfunction()

function(field_of package field result)
  execute_process(COMMAND dpkg-query -W "-f=\${${field}}" "${package}" OUTPUT_VARIABLE value RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The Debian package ${package} is not installed")
  endif()
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

# Qt for Windows is built from the source of Debian's Qt (scripts/build-qt-windows).
set(qt_package libqt6core6)
field_of(${qt_package} "source:Package" qt_source)
field_of(${qt_package} "source:Version" qt_version)
string(REGEX REPLACE "[+~-].*" "" qt_upstream "${qt_version}")
package_of("${QT_TRANSLATIONS}" translations_package)
field_of(${translations_package} Version translations_version)
set(gcc_package "")
set(mingw_package "")
string(REPLACE "," ";" RUNTIME_DLLS "${RUNTIME_DLLS}")
foreach(dll ${RUNTIME_DLLS})
  package_of("${dll}" owner)
  if(dll MATCHES "winpthread")
    set(mingw_package ${owner})
  else()
    set(gcc_package ${owner})
  endif()
endforeach()
field_of(${gcc_package} Version gcc_version)
field_of(${mingw_package} Version mingw_version)

set(text "Third-party software in Pelko for Windows (pelko-win64.zip)
============================================================

Pelko itself is under the MIT License (LICENSE.txt). The zip also carries the
following software, each under its own licence. Their copyright notices and
licences follow, as Debian records them for the packages these files come from,
then the full texts of the licences they refer to.

* Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, platforms/qwindows.dll and
  styles/qwindowsvistastyle.dll: Qt ${qt_upstream} (qtbase), under the GNU Lesser General
  Public License version 3 (LGPL-3.0-only), with the third-party code Qt compiles
  into them (among others PCRE2, zlib, HarfBuzz, FreeType, libpng,
  double-conversion, md4c, TinyCBOR, SHA-3; see the section of ${qt_source} below).
  They were built for Windows from Debian's ${qt_source} source package, version
  ${qt_version}: `apt-get source ${qt_source}=${qt_version}`, or
  https://sources.debian.org/src/${qt_source}/${qt_version}/
  with the changes and the build settings of source/build-qt-windows in this zip
  (two small edits to the Windows platform plugin). You may build Qt from that
  source yourself and put your DLLs in place of these.
* translations/qtbase_ja.qm: Qt's Japanese texts, from Debian's
  ${translations_package} ${translations_version}.
* libstdc++-6.dll and libgcc_s_seh-1.dll: the GCC runtime libraries, under the
  GNU General Public License version 3 with the GCC Runtime Library Exception,
  from Debian's ${gcc_package} ${gcc_version}.
* libwinpthread-1.dll: mingw-w64's winpthreads; pelko.exe and pelko-texts.exe
  also hold mingw-w64's runtime start-up code. From Debian's ${mingw_package}
  ${mingw_version}.
")

set(licences LGPL-3 GPL-3)
foreach(package ${qt_package} ${translations_package} ${gcc_package} ${mingw_package})
  set(copyright "/usr/share/doc/${package}/copyright")
  file(READ "${copyright}" body)
  string(APPEND text "\n\n==== ${package}: ${copyright} ====\n\n${body}")
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" named "${body}")
  foreach(path ${named})
    get_filename_component(path "${path}" REALPATH)
    get_filename_component(name "${path}" NAME)
    list(APPEND licences ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES licences)
foreach(name ${licences})
  file(READ "/usr/share/common-licenses/${name}" body)
  string(APPEND text "\n\n==== Full text: ${name} (/usr/share/common-licenses/${name}) ====\n\n${body}")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
