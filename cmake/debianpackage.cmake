# The Debian package of `make package` (CPack): the two programs, the desktop entry
# with the icon and the .dxf association (image/vnd.dxf, known to shared-mime-info),
# the copyright file; the libraries it needs found by dpkg-shlibdeps.
include(GNUInstallDirs)
install(TARGETS pelko pelko-texts RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/linux/pelko.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PELKO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 256)
  install(FILES ${PELKO_ICON_DIR}/pelko-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME pelko.png)
endforeach()

# /usr/share/doc/pelko/copyright in Debian's format, from LICENSE; and a changelog.
file(READ LICENSE licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" licence "${licence}")
string(REGEX REPLACE "^MIT License\n \\.\n Copyright[^\n]*\n \\.\n" "" licence "${licence}")
file(WRITE ${PROJECT_BINARY_DIR}/debian/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Pelko

Files: *
Copyright: 2026 Pelko contributors
License: Expat
 ${licence}")
file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog
"pelko (${PROJECT_VERSION}) unstable; urgency=medium

  * Built from the project's sources.

 -- Pelko contributors <pelko@users.noreply.invalid>  Wed, 16 Dec 2026 00:00:00 +0000
")
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9 -n -k -f changelog
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/debian VERBATIM)
install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelko)
# The manual pages, compressed as Debian keeps them.
set(manuals)
foreach(program pelko pelko-texts)
  set(manual ${PROJECT_BINARY_DIR}/debian/${program}.1.gz)
  add_custom_command(OUTPUT ${manual}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/linux/${program}.1 > ${manual}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/linux/${program}.1)
  list(APPEND manuals ${manual})
endforeach()
install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
add_custom_target(pelko_debian_files ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz ${manuals})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pelko contributors <pelko@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "edits the single-line texts of CAD drawings")
set(CPACK_PACKAGE_DESCRIPTION "Pelko lists the single-line texts (TEXT entities) of a DXF drawing one per
line in an editor, converts between full and half width, finds and replaces,
adds to numbers and numbers lines, then writes the lines back into the drawing
or aligns the texts on a grid. The user interface is Japanese. pelko-texts
lists and changes the texts from the command line.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pelko)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window system's platform plugin, Japanese glyphs, and the .dxf type.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic | fonts-noto-cjk, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-symbola")
include(CPack)
