# pcalc.exe as Windows wants a program: a GUI program (no console), its icon,
# version and manifest as resources, stripped, no link time stamp; then the
# portable zip and the per-user installer (targets pcalc_zip and
# pcalc_installer, in dist/ of the build folder). Both are the same bytes from
# the same sources: every file in them is dated SOURCE_DATE_EPOCH (from the
# environment, else the last commit's date).
set(dist ${PROJECT_BINARY_DIR}/dist)
set(windows ${PROJECT_SOURCE_DIR}/dist/windows)

set_target_properties(pcalc PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(pcalc PRIVATE -s LINKER:--no-insert-timestamp)

file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" found "${licence}")
set(PCALC_COPYRIGHT "Copyright (c) ${CMAKE_MATCH_1}")
set(PCALC_VERSION_QUAD ${PROJECT_VERSION}.0)
string(REPLACE "." "," PCALC_VERSION_COMMAS ${PCALC_VERSION_QUAD})

# The icon from the artwork the Linux desktop shows, at the sizes Windows asks
# for (the title bar, the taskbar, Explorer), each drawn from the raster.
find_program(PCALC_CONVERT convert REQUIRED)
set(PCALC_ICO ${dist}/pcalc.ico)
add_custom_command(
  OUTPUT ${PCALC_ICO}
  COMMAND ${PCALC_CONVERT} ${PROJECT_SOURCE_DIR}/ui/io.github.pcalc.png
          -define icon:auto-resize=64,48,32,24,16 ${PCALC_ICO}
  DEPENDS ${PROJECT_SOURCE_DIR}/ui/io.github.pcalc.png
  VERBATIM)
set(PCALC_MANIFEST ${dist}/pcalc.manifest)
configure_file(${windows}/pcalc.manifest ${PCALC_MANIFEST} @ONLY)
configure_file(${windows}/pcalc.rc.in ${dist}/pcalc.rc @ONLY)
add_custom_target(pcalc_ico DEPENDS ${PCALC_ICO})
add_dependencies(pcalc pcalc_ico)
target_sources(pcalc PRIVATE ${dist}/pcalc.rc)
set_source_files_properties(${dist}/pcalc.rc TARGET_DIRECTORY pcalc
                            PROPERTIES OBJECT_DEPENDS "${PCALC_ICO};${PCALC_MANIFEST}")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT epoch)
    set(epoch 315532800)  # 1980-01-01, the first date a zip holds
  endif()
endif()

find_program(PCALC_PYTHON python3 REQUIRED)
find_program(PCALC_MAKENSIS makensis REQUIRED)
find_program(PCALC_TOUCH touch REQUIRED)
set(stage ${dist}/files)
set(zip ${dist}/pcalc-${PROJECT_VERSION}-windows-x86_64.zip)
set(setup ${dist}/pcalc-${PROJECT_VERSION}-setup.exe)
add_custom_command(
  OUTPUT ${zip} ${setup}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pcalc> ${stage}/pcalc.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${windows}/README.txt ${stage}/README.txt
  COMMAND ${PCALC_TOUCH} -d @${epoch} ${stage}/pcalc.exe ${stage}/LICENSE.txt ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${PCALC_PYTHON} ${windows}/zip.py ${zip}
          pcalc.exe=${stage}/pcalc.exe LICENSE.txt=${stage}/LICENSE.txt README.txt=${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${PCALC_MAKENSIS} -V2 -NOCD
          -DVERSION=${PROJECT_VERSION} -DEXE=${stage}/pcalc.exe -DLICENSE=${stage}/LICENSE.txt
          -DREADME=${stage}/README.txt -DOUTFILE=${setup} ${windows}/pcalc.nsi
  DEPENDS pcalc ${windows}/zip.py ${windows}/pcalc.nsi ${windows}/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_target(pcalc_dist ALL DEPENDS ${zip} ${setup})
