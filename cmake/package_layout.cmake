# Run by CPack before it makes the packages: Debian's layout needs the build configured for it.
# With the prefix /usr the SDL module lands in the multiarch library directory, where the module
# needs no ldconfig run, and the program in /usr/games, where Debian keeps games.
if(NOT CPACK_DUO_DROP_PREFIX STREQUAL "/usr" OR NOT CPACK_DUO_DROP_BINDIR STREQUAL "games")
  message(FATAL_ERROR "Debian packages come from a build configured with "
    "-DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games; this one has the prefix "
    "${CPACK_DUO_DROP_PREFIX} and the binary directory ${CPACK_DUO_DROP_BINDIR}")
endif()
