# The text-mode font embedded in the program: code page 437 glyphs taken at build time from the
# VGA 8 x 16 console fonts of Debian's console-setup-linux and written as a C++ table, so that the
# installed program needs no font file. The conversion is a python3 script, not a program built
# for the host, so that a cross build (Emscripten) runs it as well.
#
#   include(cmake/font.cmake)
#   duo_drop_font_source(font_cpp)          # the generated .cpp, in the current build directory
#   target_sources(some_target PRIVATE ${font_cpp})
#
# The .cpp includes "raster/font_table.h", so the target needs src/ on its include path.

set(DUO_DROP_FONT_DIR "/usr/share/consolefonts" CACHE PATH
    "Where the console fonts of console-setup-linux are")
# FullGreek-VGA16 has the suit symbols and the half blocks; Uni2-VGA16 the Latin letters it lacks.
set(DUO_DROP_FONTS FullGreek-VGA16.psf.gz Uni2-VGA16.psf.gz)
set(DUO_DROP_FONT_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/cp437_font.py")

function(duo_drop_font_source out_var)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(fonts "")
  foreach(name IN LISTS DUO_DROP_FONTS)
    set(path "${DUO_DROP_FONT_DIR}/${name}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${path} is missing: install console-setup-linux (tools/install-deps)")
    endif()
    list(APPEND fonts "${path}")
  endforeach()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/generated/cp437_font.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/generated"
    COMMAND Python3::Interpreter "${DUO_DROP_FONT_SCRIPT}" "${output}" ${fonts}
    DEPENDS "${DUO_DROP_FONT_SCRIPT}" ${fonts}
    COMMENT "Converting the code page 437 font"
    VERBATIM)
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()
