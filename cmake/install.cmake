# Installation of the game and the two Debian packages built from the same rules:
#   - component "game" (package duo-drop): the program, its manual page, the README, the
#     changelog and the copyright file; it plays in a terminal, silently, with no SDL;
#   - component "sdl" (package duo-drop-sdl): the SDL module (the window and the sound), the
#     desktop entry that starts the window, the icons and the AppStream metadata, with its own
#     copyright file and changelog as Debian wants in every package.
# No tests, no static library.
include(GNUInstallDirs)

find_program(DUO_DROP_GZIP gzip REQUIRED)
find_program(DUO_DROP_RSVG_CONVERT rsvg-convert)
if(NOT DUO_DROP_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert was not found (install librsvg2-bin): it renders the icons")
endif()

# Compressed as Debian expects, without a time stamp, so that the packages are reproducible.
function(duo_drop_gzip source output target)
  add_custom_command(OUTPUT "${output}"
    COMMAND "${DUO_DROP_GZIP}" -9 -n -c "${source}" > "${output}"
    DEPENDS "${source}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()

# The manual page in the source tree has no version, so that the project version stays the only
# one; the installed copy gets it in its footer.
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
duo_drop_gzip("${DUO_DROP_MANPAGE}" "${DUO_DROP_MANPAGE}.gz" duo_drop_manpage)

# The changelog's newest entry must be this version, or the packages would say two things.
set(DUO_DROP_CHANGELOG "${PROJECT_SOURCE_DIR}/doc/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${DUO_DROP_CHANGELOG}")
file(STRINGS "${DUO_DROP_CHANGELOG}" duo_drop_changelog_head LIMIT_COUNT 1)
if(NOT duo_drop_changelog_head MATCHES "^duo-drop \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "doc/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
# A native package's Debian changelog is changelog.gz.
duo_drop_gzip("${DUO_DROP_CHANGELOG}" "${PROJECT_BINARY_DIR}/doc/changelog.gz" duo_drop_changelog)

# A stripped install (CPack's) also drops the compilers' notes, as Debian's own stripping does.
function(duo_drop_strip_notes file component)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT ${component})
endfunction()

install(TARGETS duo-drop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT game)
duo_drop_strip_notes("${CMAKE_INSTALL_BINDIR}/duo-drop" game)
install(FILES "${DUO_DROP_MANPAGE}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT game)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/doc/copyright"
  "${PROJECT_BINARY_DIR}/doc/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT game)

# The icons at the sizes menus and software centres ask for, all from the one SVG.
set(DUO_DROP_ICON_SIZES 16 32 48 64 128 256)
set(DUO_DROP_ICON_SVG "${PROJECT_SOURCE_DIR}/data/duo-drop.svg")
set(duo_drop_icons "")
foreach(size IN LISTS DUO_DROP_ICON_SIZES)
  set(png "${PROJECT_BINARY_DIR}/data/icons/${size}x${size}/duo-drop.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/data/icons/${size}x${size}"
    COMMAND "${DUO_DROP_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${DUO_DROP_ICON_SVG}"
    DEPENDS "${DUO_DROP_ICON_SVG}" VERBATIM)
  list(APPEND duo_drop_icons "${png}")
endforeach()
add_custom_target(duo_drop_icons ALL DEPENDS ${duo_drop_icons})

set(DUO_DROP_METAINFO_ID org.example.duo_drop)
set(DUO_DROP_COMPONENTS game)
if(TARGET duo_drop_sdl)
  list(APPEND DUO_DROP_COMPONENTS sdl)
  install(TARGETS duo_drop_sdl LIBRARY DESTINATION "${DUO_DROP_MODULE_DIR}" COMPONENT sdl)
  duo_drop_strip_notes("${DUO_DROP_MODULE_DIR}/duo-drop-sdl.so" sdl)
  # The desktop entry starts the window front, under the XDG paths that menus read.
  install(FILES "${PROJECT_SOURCE_DIR}/data/duo-drop.desktop"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications" COMPONENT sdl)
  install(FILES "${DUO_DROP_ICON_SVG}"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps" COMPONENT sdl)
  foreach(size IN LISTS DUO_DROP_ICON_SIZES)
    install(FILES "${PROJECT_BINARY_DIR}/data/icons/${size}x${size}/duo-drop.png"
      DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps" COMPONENT sdl)
  endforeach()
  install(FILES "${PROJECT_SOURCE_DIR}/data/${DUO_DROP_METAINFO_ID}.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo" COMPONENT sdl)
  install(FILES "${PROJECT_SOURCE_DIR}/doc/copyright" "${PROJECT_BINARY_DIR}/doc/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/duo-drop-sdl" COMPONENT sdl)
  install(FILES "${PROJECT_SOURCE_DIR}/data/duo-drop-sdl.lintian-overrides"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME duo-drop-sdl COMPONENT sdl)
endif()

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
set(CPACK_COMPONENTS_ALL ${DUO_DROP_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DUO_DROP_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://duo-drop.example.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The packages are laid out as the build is configured, so that the paths compiled into the
# program are the packages' own; cmake/package_layout.cmake refuses a build not set up for Debian.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/package_layout.cmake")
set(CPACK_DUO_DROP_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DUO_DROP_BINDIR "${CMAKE_INSTALL_BINDIR}")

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
