# Installing swingrun, and its Debian package (`make package`, or `cpack` in a build folder).
#
# Installed: the executable, the content it plays under share/swingrun/content, a manual page and a
# bash completion script, both written by the built executable from its own command declarations, a
# desktop menu entry with its icon (made from the game's own sprites), and the package's copyright
# file and changelog.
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

# The desktop icon, from the game's sprites (scripts/make-icon.py), and the changelog, gzipped as
# Debian wants them, both reproducible (no time stamps).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SWINGRUN_ICON "${PROJECT_BINARY_DIR}/swingrun.png")
add_custom_command(
  OUTPUT "${SWINGRUN_ICON}"
  COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/scripts/make-icon.py" "${SWINGRUN_ICON}" 128
  DEPENDS "${PROJECT_SOURCE_DIR}/scripts/make-icon.py" "${PROJECT_SOURCE_DIR}/content/sprites/ui/round_button.png"
          "${PROJECT_SOURCE_DIR}/content/sprites/ui/hand.png"
  COMMENT "Making the desktop icon of swingrun from its sprites"
  VERBATIM)
set(SWINGRUN_DEB_VERSION "${PROJECT_VERSION}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in" "${PROJECT_BINARY_DIR}/debian/changelog" @ONLY)
set(SWINGRUN_CHANGELOG "${PROJECT_BINARY_DIR}/debian/changelog.gz")
add_custom_command(
  OUTPUT "${SWINGRUN_CHANGELOG}"
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh "${PROJECT_BINARY_DIR}/debian/changelog" "${SWINGRUN_CHANGELOG}"
  DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog"
  VERBATIM)
add_custom_target(swingrun-desktop ALL DEPENDS "${SWINGRUN_ICON}" "${SWINGRUN_CHANGELOG}")

install(TARGETS swingrun RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# Games live in games/ (what a player's PATH holds); the executable stays in bin/ too, where the tools'
# users and root's PATH find it.
file(RELATIVE_PATH SWINGRUN_GAMES_LINK "/games" "/${CMAKE_INSTALL_BINDIR}/swingrun")
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/games")
file(CREATE_LINK "${SWINGRUN_GAMES_LINK}" "${PROJECT_BINARY_DIR}/games/swingrun" SYMBOLIC)
install(FILES "${PROJECT_BINARY_DIR}/games/swingrun" DESTINATION games)
install(FILES "${PROJECT_SOURCE_DIR}/cmake/debian/swingrun.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${SWINGRUN_ICON}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps")
install(FILES "${PROJECT_SOURCE_DIR}/cmake/debian/copyright" "${SWINGRUN_CHANGELOG}"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/content/" DESTINATION "${CMAKE_INSTALL_DATADIR}/swingrun/content")
install(FILES "${SWINGRUN_MANPAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${SWINGRUN_COMPLETION}" DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
        RENAME swingrun)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swingrun)
set(CPACK_PACKAGE_VENDOR "swingrun")
set(CPACK_PACKAGE_CONTACT "swingrun developers <swingrun@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level-based 3D action runner with a swinging weapon")
set(CPACK_PACKAGE_DESCRIPTION
    "A stickman runs along a track while the player drags a finger or the mouse
to swing a weapon on a hinged physics joint in front of him, knocking the
enemies over as ragdolls (a sword cuts them). Turn pads turn the run; the
finish line starts a fight against waves of enemies.

The game plays in a window (swingrun, or its entry in the desktop menu) and
headless (swingrun play, swingrun bot), with tools for testers and
designers: pictures of a level (swingrun shot) and a report of every level
played by a bot (swingrun report).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries it links (SQLite, curl, Bullet, ...) become the package's dependencies. What SDL
# and Mesa load at run time the scan cannot see: OpenGL and EGL (libglvnd's libgl1, libegl1) with
# Mesa's drivers behind them (GLX, EGL, the DRI drivers with the software renderer), and the labels'
# font; OpenAL opens the sound card through libraries of its own package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libglx-mesa0, libegl-mesa0, libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
