# Writes the build's mark beside the program (sdl_module/module_loader.h): the program's GNU
# build id in hex, read from its note near the start of the file. Only the build writes it, so
# that a folder becomes a build tree only by building there.
#   cmake -DPROGRAM=path -DMARK=path -P build_mark.cmake
file(READ "${PROGRAM}" head LIMIT 65536 HEX)
# The note's header: a name of 4 bytes, a 20-byte id, type 3 (NT_GNU_BUILD_ID), "GNU\0".
string(REGEX MATCH "040000001400000003000000474e5500([0-9a-f]+)" found "${head}")
if(NOT found)
  message(FATAL_ERROR "${PROGRAM} has no build id (link it with --build-id=sha1)")
endif()
string(SUBSTRING "${CMAKE_MATCH_1}" 0 40 id)
file(WRITE "${MARK}" "${id}\n")
