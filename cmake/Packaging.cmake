# What `cmake --install` puts under a prefix, and the Debian package of the
# same files (`cpack -G DEB` in the build directory, prefix /usr).
include(GNUInstallDirs)

set(PCALC_APP_ID io.github.pcalc)
set(dist ${PROJECT_BINARY_DIR}/dist)

# Directories are created rwxr-xr-x whatever the umask of the one installing.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian's machine-readable copyright file, its licence text taken from LICENSE
# so that the two cannot drift apart.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" found "${licence}")
string(FIND "${licence}" "Permission is hereby granted" start)
if(NOT found OR start EQUAL -1)
  message(FATAL_ERROR "LICENSE has no copyright line or no permission notice")
endif()
set(PCALC_COPYRIGHT "${CMAKE_MATCH_1}")
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
# Continuation lines are indented by one blank; an empty line is written " .".
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(PCALC_LICENCE_TEXT " ${licence}")
configure_file(${PROJECT_SOURCE_DIR}/dist/copyright.in ${dist}/copyright @ONLY)

# Compressed as Debian wants them: best compression, no name or time stamp.
find_program(PCALC_GZIP gzip REQUIRED)
set(compressed)
foreach(name pcalc.1 changelog)
  add_custom_command(
    OUTPUT ${dist}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/dist/${name} ${dist}/${name}
    COMMAND ${PCALC_GZIP} -9nf ${dist}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/${name}
    VERBATIM)
  list(APPEND compressed ${dist}/${name}.gz)
endforeach()
add_custom_target(pcalc_dist ALL DEPENDS ${compressed})

install(TARGETS pcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) also drops the compiler's
# version notes, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:pcalc>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${PROJECT_SOURCE_DIR}/ui/${PCALC_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/ui/${PCALC_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/ui/${PCALC_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${PCALC_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dist}/pcalc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dist}/copyright ${dist}/changelog.gz ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pcalc)
set(CPACK_PACKAGE_VENDOR "the pcalc developers")
set(CPACK_PACKAGE_CONTACT "the pcalc developers <pcalc@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Wrapped as the control file wants it; a blank line separates paragraphs.
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/dist/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/pcalc/pcalc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xz, as dpkg-deb itself compresses: its output carries no time stamp.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Read by cpack itself: the package's time stamps from the packaged commit.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackDate.cmake)
set(CPACK_PCALC_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
