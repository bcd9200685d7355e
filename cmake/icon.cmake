# Pelko's icon, drawn at build time from packaging/icons/pelko.svg: PNG files at the
# sizes window systems ask for (a Qt resource of the program, the desktop's icon theme)
# and, for Windows, an .ico of them. pelko_icon builds them.
find_program(PELKO_RSVG_CONVERT rsvg-convert REQUIRED)
set(PELKO_ICON_SVG "${PROJECT_SOURCE_DIR}/packaging/icons/pelko.svg")
set(PELKO_ICON_DIR "${PROJECT_BINARY_DIR}/icons")
set(PELKO_ICON_PNGS)
foreach(size 16 24 32 48 64 256)
  set(png "${PELKO_ICON_DIR}/pelko-${size}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PELKO_ICON_DIR}"
    COMMAND ${PELKO_RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${PELKO_ICON_SVG}"
    DEPENDS "${PELKO_ICON_SVG}" VERBATIM)
  list(APPEND PELKO_ICON_PNGS "${png}")
endforeach()
set(icon_files ${PELKO_ICON_PNGS})
if(WIN32)
  find_program(PELKO_ICOTOOL icotool REQUIRED)
  set(PELKO_ICON_ICO "${PELKO_ICON_DIR}/pelko.ico")
  # The large size as PNG inside the .ico, as Windows' own icons keep it.
  add_custom_command(OUTPUT "${PELKO_ICON_ICO}"
    COMMAND ${PELKO_ICOTOOL} -c -o "${PELKO_ICON_ICO}" pelko-16.png pelko-24.png pelko-32.png pelko-48.png
            pelko-64.png -r pelko-256.png
    DEPENDS ${PELKO_ICON_PNGS} WORKING_DIRECTORY "${PELKO_ICON_DIR}" VERBATIM)
  list(APPEND icon_files "${PELKO_ICON_ICO}")
endif()
add_custom_target(pelko_icon DEPENDS ${icon_files})

# Windows: the version information of `target` (product Pelko, the project's version,
# `description` in Japanese), with the icon when `ICON` is given.
function(pelko_version_info target description)
  cmake_parse_arguments(V "ICON" "" "" ${ARGN})
  set(PELKO_NAME ${target})
  set(PELKO_DESCRIPTION "${description}")
  set(PELKO_ICON_RESOURCE "")
  if(V_ICON)
    # The name Qt's windows platform loads as the class icon of every window.
    set(PELKO_ICON_RESOURCE "IDI_ICON1 ICON \"${PELKO_ICON_ICO}\"")
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/versioninfo.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  if(V_ICON)
    set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${PELKO_ICON_ICO}")
    add_dependencies(${target} pelko_icon)
  endif()
endfunction()
