# The two Debian packages that `cpack -G DEB` makes from the install rules (cmake/install.cmake):
#   - duo-drop (component "game"): the program and its manual page; it plays in a terminal,
#     silently, with no SDL;
#   - duo-drop-sdl (component "sdl"): the SDL module, the desktop entry, the icons and the
#     AppStream metadata.
# Each gets what Debian wants in every package and no other distribution does: the compressed
# README (duo-drop), the machine-readable copyright file, the changelog in Debian's format and
# (duo-drop-sdl) a lintian override. Those rules are EXCLUDE_FROM_ALL, so that a plain
# `cmake --install` leaves them out; CPack installs the packages' components by name.
# cmake/cpack_project.cmake runs as CPack starts: it refuses a build not set up for Debian, makes
# the packages' time the commit's and turns the source package over to tools/release;
# cmake/deb_member_modes.cmake runs after, for the modes of the archives' own members.

duo_drop_gzip("${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_BINARY_DIR}/doc/README.md.gz"
  duo_drop_readme)
# A native package's Debian changelog is changelog.gz.
duo_drop_gzip("${PROJECT_SOURCE_DIR}/doc/changelog" "${PROJECT_BINARY_DIR}/doc/changelog.gz"
  duo_drop_changelog)

set(duo_drop_debian_docs "${PROJECT_SOURCE_DIR}/doc/copyright" "${PROJECT_BINARY_DIR}/doc/changelog.gz")
install(FILES "${PROJECT_BINARY_DIR}/doc/README.md.gz" ${duo_drop_debian_docs}
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/duo-drop" COMPONENT game EXCLUDE_FROM_ALL)
if(TARGET duo_drop_sdl)
  install(FILES ${duo_drop_debian_docs} DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/duo-drop-sdl"
    COMPONENT sdl EXCLUDE_FROM_ALL)
  install(FILES "${PROJECT_SOURCE_DIR}/data/duo-drop-sdl.lintian-overrides"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME duo-drop-sdl
    COMPONENT sdl EXCLUDE_FROM_ALL)
endif()

# Folders 0755 whatever the umask of the build (files get their modes from install()).
set(duo_drop_directory_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${duo_drop_directory_permissions})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${duo_drop_directory_permissions})

# The example.org address is the project's until it has a domain; a distribution sets its own.
set(duo_drop_maintainer "DUO-DROP developers <duo-drop@example.org>")
set(DUO_DROP_PACKAGE_MAINTAINER "${duo_drop_maintainer}" CACHE STRING
  "The Maintainer field of the Debian packages")
# Build directories from before kept a local address, which Debian refuses.
if(DUO_DROP_PACKAGE_MAINTAINER MATCHES "@localhost>$")
  set(DUO_DROP_PACKAGE_MAINTAINER "${duo_drop_maintainer}" CACHE STRING
    "The Maintainer field of the Debian packages" FORCE)
endif()

set(CPACK_PACKAGE_NAME duo-drop)
set(CPACK_PACKAGE_VENDOR "DUO-DROP developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${DUO_DROP_PACKAGE_MAINTAINER}")
# Each package's synopsis is the first line of its component's description: CPack puts the
# summary before it unless the summary is CPack's own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_COMPONENTS_ALL game)
if(TARGET duo_drop_sdl)
  list(APPEND CPACK_COMPONENTS_ALL sdl)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DUO_DROP_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://duo-drop.example.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The packages are laid out as the build is configured, so that the paths compiled into the
# program are the packages' own.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake")
set(CPACK_DUO_DROP_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DUO_DROP_BINDIR "${CMAKE_INSTALL_BINDIR}")
set(CPACK_DUO_DROP_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_GENERATOR TXZ)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_DUO_DROP_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/deb_member_modes.cmake")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME duo-drop)
set(CPACK_COMPONENT_GAME_DESCRIPTION [[
solitaire card game of even pairs for the terminal or a window
DUO-DROP deals the forty cards from ace to ten, one at a time, into a row
of eight places. Whenever the last two cards on the table add up to an even
number, the player takes both away. Clear the table by the fortieth card to
win. It plays in a terminal of 80 by 25 characters, with colours and suit
symbols, each of which can be switched off.
.
This package plays in the terminal, silently. Install duo-drop-sdl for the
short tones and for a window of its own that shows the same screen in a VGA
text font.]])

set(CPACK_DEBIAN_SDL_PACKAGE_NAME duo-drop-sdl)
set(CPACK_COMPONENT_SDL_DESCRIPTION [[
window and sound for the DUO-DROP solitaire card game
DUO-DROP is a solitaire card game of even pairs for the terminal. This
package holds its SDL module, which the program loads for the tones in the
terminal and for a window of its own that shows the game's 80 by 25 text
screen in a VGA font, with the desktop entry that starts the window, the
game's icons and its AppStream metadata.]])
set(CPACK_DEBIAN_SDL_PACKAGE_DEPENDS "duo-drop (= ${PROJECT_VERSION})")
if(TARGET duo_drop_sdl)
  set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS duo-drop-sdl)
endif()

# dpkg-shlibdeps reads the libraries each package's files really need, with their lowest
# versions and their package names on the building release: SDL only for duo-drop-sdl. Without
# dpkg-dev the lists are written out by hand for the current Debian release.
find_program(DUO_DROP_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DUO_DROP_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(duo_drop_runtime "libc6, libstdc++6, libgcc-s1")
  set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${duo_drop_runtime}, libncursesw6, libtinfo6")
  string(APPEND CPACK_DEBIAN_SDL_PACKAGE_DEPENDS ", ${duo_drop_runtime}, libsdl2-2.0-0")
endif()

include(CPack)
