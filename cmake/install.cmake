# What `cmake --install` lays out, in the project's own layout for any distribution:
#   - component "game": the program and its manual page;
#   - component "sdl": the SDL module (the window and the sound), the desktop entry that starts
#     the window, the icons and the AppStream metadata;
#   - component "doc": the README and LICENSE, in the documentation directory.
# Every destination is a GNUInstallDirs variable, relative or absolute. The Debian packages add
# their own extras (cmake/packaging.cmake); no tests, no static library.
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

# The manual page's .TH line gets the version and the release's date from cmake/version.cmake
# (tools/check-version checks that the source page carries the same date).
set(DUO_DROP_MANPAGE_SOURCE "${PROJECT_SOURCE_DIR}/doc/duo-drop.6")
set(DUO_DROP_MANPAGE "${PROJECT_BINARY_DIR}/doc/duo-drop.6")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${DUO_DROP_MANPAGE_SOURCE}")
file(READ "${DUO_DROP_MANPAGE_SOURCE}" duo_drop_page)
string(REGEX REPLACE "^(\\.TH [^ ]+ [0-9]+ )\"[^\"]*\" \"duo-drop\""
  "\\1\"${DUO_DROP_RELEASE_DATE}\" \"duo-drop ${PROJECT_VERSION}\""
  duo_drop_versioned_page "${duo_drop_page}")
if(duo_drop_versioned_page STREQUAL duo_drop_page)
  message(FATAL_ERROR "doc/duo-drop.6: the .TH line has no date and \"duo-drop\" field to fill")
endif()
file(CONFIGURE OUTPUT "${DUO_DROP_MANPAGE}" CONTENT "${duo_drop_versioned_page}" @ONLY)
duo_drop_gzip("${DUO_DROP_MANPAGE}" "${DUO_DROP_MANPAGE}.gz" duo_drop_manpage)

# The metainfo's newest <release> is this version.
set(DUO_DROP_METAINFO_ID org.example.duo_drop)
set(DUO_DROP_METAINFO "${PROJECT_BINARY_DIR}/data/${DUO_DROP_METAINFO_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/data/${DUO_DROP_METAINFO_ID}.metainfo.xml.in"
  "${DUO_DROP_METAINFO}" @ONLY)

# The full path of an installed file, at install time: a relative directory is under the prefix.
function(duo_drop_installed_path out_var directory name)
  if(IS_ABSOLUTE "${directory}")
    set(${out_var} "\$ENV{DESTDIR}${directory}/${name}" PARENT_SCOPE)
  else()
    set(${out_var} "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${directory}/${name}" PARENT_SCOPE)
  endif()
endfunction()

# A stripped install (CPack's) also drops the compilers' notes, as Debian's own stripping does.
function(duo_drop_strip_notes directory name component)
  duo_drop_installed_path(path "${directory}" "${name}")
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"${path}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT ${component})
endfunction()

install(TARGETS duo-drop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT game)
duo_drop_strip_notes("${CMAKE_INSTALL_BINDIR}" duo-drop game)
install(FILES "${DUO_DROP_MANPAGE}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT game)
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT doc)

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

if(TARGET duo_drop_sdl)
  set(duo_drop_module_destination "${CMAKE_INSTALL_LIBDIR}/duo-drop")
  install(TARGETS duo_drop_sdl LIBRARY DESTINATION "${duo_drop_module_destination}" COMPONENT sdl)
  duo_drop_strip_notes("${duo_drop_module_destination}" duo-drop-sdl.so sdl)
  # The desktop entry starts the window front, under the XDG paths that menus read.
  install(FILES "${PROJECT_SOURCE_DIR}/data/duo-drop.desktop"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications" COMPONENT sdl)
  install(FILES "${DUO_DROP_ICON_SVG}"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps" COMPONENT sdl)
  foreach(size IN LISTS DUO_DROP_ICON_SIZES)
    install(FILES "${PROJECT_BINARY_DIR}/data/icons/${size}x${size}/duo-drop.png"
      DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps" COMPONENT sdl)
  endforeach()
  install(FILES "${DUO_DROP_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo"
    COMPONENT sdl)
endif()
