# Installation of the game and its manual page, and the Debian package built from the same rules.
# Only the program, its page, the README and the copyright file are installed, with the desktop
# entry and the icons that start the window front: no tests, no static library.
include(GNUInstallDirs)

# The manual page in the source tree has no version, so that the project version stays the only
# one; the installed copy gets it in its footer, and is compressed as Debian expects.
set(DUO_DROP_MANPAGE_SOURCE "${PROJECT_SOURCE_DIR}/doc/duo-drop.6")
set(DUO_DROP_MANPAGE "${PROJECT_BINARY_DIR}/doc/duo-drop.6")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${DUO_DROP_MANPAGE_SOURCE}")
file(READ "${DUO_DROP_MANPAGE_SOURCE}" duo_drop_page)
string(REGEX REPLACE "^(\\.TH [^\n]*)\"duo-drop\"" "\\1\"duo-drop ${PROJECT_VERSION}\""
  duo_drop_versioned_page "${duo_drop_page}")
if(duo_drop_versioned_page STREQUAL duo_drop_page)
  message(FATAL_ERROR "doc/duo-drop.6: the .TH line has no \"duo-drop\" field for the version")
endif()
file(CONFIGURE OUTPUT "${DUO_DROP_MANPAGE}" CONTENT "${duo_drop_versioned_page}" @ONLY)

find_program(DUO_DROP_GZIP gzip)
if(DUO_DROP_GZIP)
  add_custom_command(OUTPUT "${DUO_DROP_MANPAGE}.gz"
    COMMAND "${DUO_DROP_GZIP}" -9 -n -k -f "${DUO_DROP_MANPAGE}"
    DEPENDS "${DUO_DROP_MANPAGE}" VERBATIM)
  add_custom_target(duo_drop_manpage ALL DEPENDS "${DUO_DROP_MANPAGE}.gz")
  set(DUO_DROP_INSTALLED_MANPAGE "${DUO_DROP_MANPAGE}.gz")
else()
  set(DUO_DROP_INSTALLED_MANPAGE "${DUO_DROP_MANPAGE}")
endif()

install(TARGETS duo-drop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${DUO_DROP_INSTALLED_MANPAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/doc/copyright"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The desktop entry starts the window front, under the XDG paths that menus read.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(DUO_DROP_ICON_PNG "${PROJECT_BINARY_DIR}/data/duo-drop.png")
add_custom_command(OUTPUT "${DUO_DROP_ICON_PNG}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/data"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/cmake/icon_png.py" "${DUO_DROP_ICON_PNG}"
  DEPENDS "${PROJECT_SOURCE_DIR}/cmake/icon_png.py" VERBATIM)
add_custom_target(duo_drop_icon ALL DEPENDS "${DUO_DROP_ICON_PNG}")
install(FILES "${PROJECT_SOURCE_DIR}/data/duo-drop.desktop"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/data/duo-drop.svg"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps")
install(FILES "${DUO_DROP_ICON_PNG}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/48x48/apps")

set(DUO_DROP_PACKAGE_MAINTAINER "DUO-DROP developers <duo-drop@localhost>" CACHE STRING
  "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME duo-drop)
set(CPACK_PACKAGE_VENDOR "DUO-DROP developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${DUO_DROP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solitaire card game of even pairs for the terminal or a window")
set(CPACK_PACKAGE_DESCRIPTION [[
DUO-DROP deals the forty cards from ace to ten, one at a time, into a row
of eight places. Whenever the last two cards on the table add up to an even
number, the player takes both away. Clear the table by the fortieth card to
win. It plays in a terminal of 80 by 25 characters, with colours, suit
symbols and short tones, each of which can be switched off, or in a window
of its own that shows the same screen in a VGA text font.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DUO_DROP_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# dpkg-shlibdeps reads the libraries the built program really needs, with their lowest versions
# and their package names on the building release; SDL2 is needed only when the build found it.
# Without dpkg-dev the list is written out by hand for the current Debian release.
find_program(DUO_DROP_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DUO_DROP_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6")
  if(SDL2_FOUND)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsdl2-2.0-0")
  endif()
endif()

include(CPack)
