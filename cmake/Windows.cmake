# pcalc.exe as Windows wants a program: a GUI program (no console), its icon,
# version and manifest as resources, stripped, linked on the commit's date;
# then the portable zip and the per-user installer (target pcalc_dist, in
# dist/ of the build folder). All three are the same bytes
# from the same sources: the link time stamp and every file in the zip and
# the installer are dated SOURCE_DATE_EPOCH (from the environment, else the
# last commit's date).
set(dist ${PROJECT_BINARY_DIR}/dist)
set(windows ${PROJECT_SOURCE_DIR}/dist/windows)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT epoch)
    set(epoch 315532800)  # 1980-01-01, the first date a zip holds
  endif()
endif()

# A new commit is a new date: configuring again follows HEAD's log.
execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir
                OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(git_dir AND EXISTS ${git_dir}/logs/HEAD)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
endif()

# MinGW's ld writes SOURCE_DATE_EPOCH as the PE time stamp when it is set, the
# time of the link when not: the link runs with it set.
set_target_properties(pcalc PROPERTIES WIN32_EXECUTABLE ON
                      CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${epoch}")
target_link_options(pcalc PRIVATE -s LINKER:--insert-timestamp)

file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" found "${licence}")
set(PCALC_COPYRIGHT "Copyright (c) ${CMAKE_MATCH_1}")
set(PCALC_VERSION_QUAD ${PROJECT_VERSION}.0)
string(REPLACE "." "," PCALC_VERSION_COMMAS ${PCALC_VERSION_QUAD})

# The icon, each size drawn at its own size, is committed artwork
# (scripts/windows-icon.py makes it again from the SVGs and checks it).
set(PCALC_ICO ${windows}/pcalc.ico)
set(PCALC_MANIFEST ${dist}/pcalc.manifest)
configure_file(${windows}/pcalc.manifest ${PCALC_MANIFEST} @ONLY)
configure_file(${windows}/pcalc.rc.in ${dist}/pcalc.rc @ONLY)
target_sources(pcalc PRIVATE ${dist}/pcalc.rc)
set_source_files_properties(${dist}/pcalc.rc TARGET_DIRECTORY pcalc
                            PROPERTIES OBJECT_DEPENDS "${PCALC_ICO};${PCALC_MANIFEST}")

# The texts as Notepad and the installer's licence page read them: CR LF.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${dist}/text/LICENSE.txt @ONLY NEWLINE_STYLE WIN32)
configure_file(${windows}/README.txt.in ${dist}/text/README.txt @ONLY NEWLINE_STYLE WIN32)

# Signed when the environment names a code-signing certificate and its key
# when configured (PCALC_SIGN_CERT, PCALC_SIGN_KEY: PEM files, absolute paths;
# a password for the key in PCALC_SIGN_PASSWORD when built): the release's
# pcalc.exe, the uninstaller and the installer, by scripts/windows-sign.sh.
# Without them the build is unsigned, and the same bytes every time.
set(sign_exe)
set(sign_define)
set(sign_depends)
if(NOT "$ENV{PCALC_SIGN_CERT}" STREQUAL "" OR NOT "$ENV{PCALC_SIGN_KEY}" STREQUAL "")
  foreach(file "$ENV{PCALC_SIGN_CERT}" "$ENV{PCALC_SIGN_KEY}")
    if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
      message(FATAL_ERROR "PCALC_SIGN_CERT and PCALC_SIGN_KEY must both name a file by its absolute path: '${file}'")
    endif()
  endforeach()
  find_program(PCALC_OSSLSIGNCODE osslsigncode REQUIRED)
  # The one command that signs a file in place, for the build and for makensis.
  set(sign ${dist}/sign.sh)
  file(WRITE ${sign} "exec bash '${PROJECT_SOURCE_DIR}/scripts/windows-sign.sh' "
                     "'$ENV{PCALC_SIGN_CERT}' '$ENV{PCALC_SIGN_KEY}' \"$1\"\n")
  set(sign_exe COMMAND sh ${sign} ${dist}/files/pcalc.exe)
  set(sign_define -DSIGN=${sign})
  set(sign_depends ${PROJECT_SOURCE_DIR}/scripts/windows-sign.sh "$ENV{PCALC_SIGN_CERT}"
                   "$ENV{PCALC_SIGN_KEY}")
endif()

find_program(PCALC_PYTHON python3 REQUIRED)
find_program(PCALC_MAKENSIS makensis REQUIRED)
find_program(PCALC_TOUCH touch REQUIRED)
set(stage ${dist}/files)
set(zip ${dist}/pcalc-${PROJECT_VERSION}-windows-x86_64.zip)
set(setup ${dist}/pcalc-${PROJECT_VERSION}-setup.exe)
# The zip unpacks into one folder of its own.
set(top pcalc-${PROJECT_VERSION})
add_custom_command(
  OUTPUT ${zip} ${setup}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pcalc> ${stage}/pcalc.exe
  ${sign_exe}
  COMMAND ${CMAKE_COMMAND} -E copy ${dist}/text/LICENSE.txt ${dist}/text/README.txt ${stage}
  COMMAND ${PCALC_TOUCH} -d @${epoch} ${stage}/pcalc.exe ${stage}/LICENSE.txt ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${PCALC_PYTHON} ${windows}/zip.py ${zip}
          ${top}/pcalc.exe=${stage}/pcalc.exe ${top}/README.txt=${stage}/README.txt
          ${top}/LICENSE.txt=${stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${PCALC_MAKENSIS} -V2 -NOCD
          -DVERSION=${PROJECT_VERSION} -DEXE=${stage}/pcalc.exe -DLICENSE=${stage}/LICENSE.txt
          -DREADME=${stage}/README.txt -DICON=${PCALC_ICO} -DWIZARD=${windows}/wizard.bmp -DOUTFILE=${setup}
          ${sign_define} ${windows}/pcalc.nsi
  DEPENDS pcalc ${windows}/zip.py ${windows}/pcalc.nsi ${dist}/text/README.txt ${dist}/text/LICENSE.txt
          ${PCALC_ICO} ${windows}/wizard.bmp ${sign_depends}
  VERBATIM)
add_custom_target(pcalc_dist ALL DEPENDS ${zip} ${setup})
