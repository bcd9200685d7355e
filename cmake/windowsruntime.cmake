# What a Windows program of ours needs beside it, put beside the programs in the
# build folder (so that they and their tests run under Wine as they are) and
# packed with them into the zip for users: the Qt and compiler runtime DLLs, the
# windows platform plugin and style, Qt's Japanese texts and a qt.conf that points
# Qt at them.

get_filename_component(PELKO_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(PELKO_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Folder of Qt's .qm files (Debian's qt6-translations-l10n)")

set(pelko_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler's runtime ${dll} was not found")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND pelko_runtime_dlls "${path}")
endforeach()
list(JOIN pelko_runtime_dlls "," pelko_compiler_dlls)
foreach(module Core Gui Widgets)
  list(APPEND pelko_runtime_dlls "${PELKO_QT_PREFIX}/bin/Qt6${module}.dll")
endforeach()

set(pelko_runtime_dir "${CMAKE_BINARY_DIR}")
file(WRITE "${pelko_runtime_dir}/qt.conf" "[Paths]\nPrefix=.\nPlugins=.\nTranslations=translations\n")

add_custom_target(windows_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory platforms styles translations
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pelko_runtime_dlls} "${PELKO_QT_PREFIX}/bin/Qt6Test.dll" .
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PELKO_QT_PREFIX}/plugins/platforms/qwindows.dll" platforms/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PELKO_QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll" styles/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PELKO_QT_TRANSLATIONS}/qtbase_ja.qm" translations/
  WORKING_DIRECTORY "${pelko_runtime_dir}"
  COMMENT "Qt and compiler runtime beside the Windows programs")

# dist/pelko-win64.zip: the programs and their runtime in one folder, unzipped and run.
set(pelko_zip "${CMAKE_SOURCE_DIR}/dist/pelko-win64.zip")
set(pelko_stage "${CMAKE_BINARY_DIR}/dist/pelko-win64")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/dist")
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${pelko_stage}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${pelko_stage}/platforms" "${pelko_stage}/styles" "${pelko_stage}/translations"
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pelko> $<TARGET_FILE:pelko-texts> ${pelko_runtime_dlls}
          "${pelko_runtime_dir}/qt.conf" "${pelko_stage}/"
  # Debian ships the compiler's runtime with its debugging symbols: three quarters of libstdc++.
  COMMAND ${CMAKE_STRIP} --strip-unneeded pelko-win64/pelko.exe pelko-win64/pelko-texts.exe
          pelko-win64/libstdc++-6.dll pelko-win64/libgcc_s_seh-1.dll pelko-win64/libwinpthread-1.dll
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/packaging/windows/README.txt" "${pelko_stage}/README.txt"
  # The licences: ours, and those of everything else the zip ships, with how Qt was built.
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/LICENSE" "${pelko_stage}/LICENSE.txt"
  COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${pelko_stage}/THIRD-PARTY-NOTICES.txt" "-DRUNTIME_DLLS=${pelko_compiler_dlls}"
          "-DQT_TRANSLATIONS=${PELKO_QT_TRANSLATIONS}/qtbase_ja.qm" -P "${CMAKE_SOURCE_DIR}/cmake/windowsnotices.cmake"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${pelko_stage}/source"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/scripts/build-qt-windows" "${pelko_stage}/source/"
  COMMAND ${CMAKE_COMMAND} -E copy "${pelko_runtime_dir}/platforms/qwindows.dll" "${pelko_stage}/platforms/"
  COMMAND ${CMAKE_COMMAND} -E copy "${pelko_runtime_dir}/styles/qwindowsvistastyle.dll" "${pelko_stage}/styles/"
  COMMAND ${CMAKE_COMMAND} -E copy "${pelko_runtime_dir}/translations/qtbase_ja.qm" "${pelko_stage}/translations/"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_SOURCE_DIR}/dist"
  COMMAND ${CMAKE_COMMAND} -E rm -f "${pelko_zip}"
  COMMAND ${CMAKE_COMMAND} -E tar cf "${pelko_zip}" --format=zip pelko-win64
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/dist"
  COMMENT "Packing dist/pelko-win64.zip")
add_dependencies(windows_zip pelko pelko-texts windows_runtime)
