# Read by CPack as it starts, for each generator (CPACK_PROJECT_CONFIG_FILE).

# The source tarball is tools/release's: a git archive of the commit with fixed owners, modes
# and times, the same bytes each time; CPack's would take whatever lies in the source folder.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "The source tarball is made by tools/release (see the README's Releases)")
endif()

# Debian's layout needs the build configured for it. With the prefix /usr the SDL module lands
# in the multiarch library directory, where it needs no ldconfig run, and the program in
# /usr/games, where Debian keeps games.
if(NOT CPACK_DUO_DROP_PREFIX STREQUAL "/usr" OR NOT CPACK_DUO_DROP_BINDIR STREQUAL "games")
  message(FATAL_ERROR "Debian packages come from a build configured with "
    "-DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games; this one has the prefix "
    "${CPACK_DUO_DROP_PREFIX} and the binary directory ${CPACK_DUO_DROP_BINDIR}")
endif()

# The packages' files carry the time of the commit they are built from, unless the builder sets
# SOURCE_DATE_EPOCH: the last commit's time in a git tree, in a release tarball the time
# tools/release wrote into cmake/commit-time.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(duo_drop_epoch "")
  find_program(duo_drop_git git)
  if(duo_drop_git AND EXISTS "${CPACK_DUO_DROP_SOURCE_DIR}/.git")
    execute_process(COMMAND "${duo_drop_git}" -C "${CPACK_DUO_DROP_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE duo_drop_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT duo_drop_epoch MATCHES "^[0-9]+$")
    file(STRINGS "${CPACK_DUO_DROP_SOURCE_DIR}/cmake/commit-time" duo_drop_epoch LIMIT_COUNT 1)
  endif()
  if(NOT duo_drop_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No commit time for the packages' files: set SOURCE_DATE_EPOCH")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${duo_drop_epoch}")
endif()
