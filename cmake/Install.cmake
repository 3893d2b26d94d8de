# Installing swingrun, and its Debian package (`make package`, or `cpack` in a build folder).
#
# Installed: the executable, the content it plays under share/swingrun/content, a manual page and a
# bash completion script, both written by the built executable from its own command declarations.
# The executable finds the content relative to itself, so an install anywhere (a prefix, a scratch
# root unpacked with dpkg -x) plays.
include(GNUInstallDirs)

file(RELATIVE_PATH SWINGRUN_INSTALLED_CONTENT "/${CMAKE_INSTALL_BINDIR}"
     "/${CMAKE_INSTALL_DATADIR}/swingrun/content")
target_compile_definitions(swingrun PRIVATE SWINGRUN_INSTALLED_CONTENT="${SWINGRUN_INSTALLED_CONTENT}")

set(SWINGRUN_MANPAGE "${PROJECT_BINARY_DIR}/swingrun.6.gz")
set(SWINGRUN_COMPLETION "${PROJECT_BINARY_DIR}/swingrun.bash-completion")
add_custom_command(
  OUTPUT "${SWINGRUN_MANPAGE}" "${SWINGRUN_COMPLETION}"
  COMMAND sh -c "\"$1\" help --man | gzip -9n > \"$2\" && \"$1\" help --bash-completion > \"$3\"" sh
          "$<TARGET_FILE:swingrun>" "${SWINGRUN_MANPAGE}" "${SWINGRUN_COMPLETION}"
  DEPENDS swingrun
  COMMENT "Writing the manual page and the bash completion of swingrun"
  VERBATIM)
add_custom_target(swingrun-docs ALL DEPENDS "${SWINGRUN_MANPAGE}" "${SWINGRUN_COMPLETION}")

install(TARGETS swingrun RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/content/" DESTINATION "${CMAKE_INSTALL_DATADIR}/swingrun/content")
install(FILES "${SWINGRUN_MANPAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${SWINGRUN_COMPLETION}" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
        RENAME swingrun)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swingrun)
set(CPACK_PACKAGE_VENDOR "swingrun")
set(CPACK_PACKAGE_CONTACT "swingrun developers <swingrun@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level-based 3D action runner, played headless by a bot")
set(CPACK_PACKAGE_DESCRIPTION
    "A stickman runs along a track while the player swings a weapon on a hinged physics joint. This package holds the game headless (swingrun play, swingrun bot) and the tools for testers and designers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries it links (SQLite, curl, Bullet, ...) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
