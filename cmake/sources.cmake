# The rooms of src/ as library targets, read by the native build (CMakeLists.txt) and the web
# build (src/web/CMakeLists.txt) alike. Each room is its folders (or some files of them), and the
# rooms it may use, and no others: a room's sources see on their include path only the folders
# of the rooms it uses (a directory of links in the build tree for each room), so a file that
# includes a header of a room it may not use fails to compile, and one that calls into it fails
# to link. Adding a room is one duo_drop_room() line here and its name in the build that wants it.
#
#   duo_drop_room(NAME FOLDERS folder... [FILES file...] [EXCEPT file...] [USES room...])
#     FOLDERS: the folders of src/ whose headers the room gives its users;
#     FILES:   the room's sources, relative to src/ (default: every .cpp of its FOLDERS);
#     EXCEPT:  sources of its FOLDERS that are not the room's (a program's entry);
#     USES:    the rooms it may include and link.
#   duo_drop_add_rooms(room...): makes the library target duo_drop_<room> of each room named,
#     which must come after the rooms it uses.

set(DUO_DROP_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../src")
get_filename_component(DUO_DROP_SOURCE_ROOT "${DUO_DROP_SOURCE_ROOT}" ABSOLUTE)

macro(duo_drop_room name)
  cmake_parse_arguments(DUO_DROP_ROOM_ARG "" "" "FOLDERS;FILES;EXCEPT;USES" ${ARGN})
  set(DUO_DROP_ROOM_${name}_FOLDERS ${DUO_DROP_ROOM_ARG_FOLDERS})
  set(DUO_DROP_ROOM_${name}_FILES ${DUO_DROP_ROOM_ARG_FILES})
  set(DUO_DROP_ROOM_${name}_EXCEPT ${DUO_DROP_ROOM_ARG_EXCEPT})
  set(DUO_DROP_ROOM_${name}_USES ${DUO_DROP_ROOM_ARG_USES})
endmacro()

# The game: it reaches the outside only through the Console's ports, and uses no other room.
duo_drop_room(game FOLDERS console flow cards table play)
# Rooms the fronts share.
duo_drop_room(charset FOLDERS charset)
duo_drop_room(raster FOLDERS raster USES game)
duo_drop_room(system FOLDERS system USES game)
duo_drop_room(cli FOLDERS cli USES game)
duo_drop_room(session FOLDERS session USES game cli)
# The game told in words, for the plain front and the page's live region.
duo_drop_room(narrator FOLDERS narrator USES game charset)
# The record's lines and statistics, with no file in them (the page's too); the state file and
# --stats.
duo_drop_room(record FOLDERS record
  FILES record/record_line.cpp record/statistics.cpp record/utc_time.cpp record/outcome_chart.cpp
  USES game)
duo_drop_room(record_file FOLDERS record
  FILES record/history_file.cpp record/history_recorder.cpp record/stats_command.cpp
  USES game record system)
# The program's side of the SDL module: its plain table and its loading.
duo_drop_room(sdl_loader FOLDERS sdl_module
  FILES sdl_module/module_loader.cpp sdl_module/trusted_file.cpp)
# The tones as samples and the bell (any front); the speakers on the system's audio device.
duo_drop_room(sound FOLDERS sound FILES sound/bell.cpp sound/tone_renderer.cpp USES game)
duo_drop_room(sound_device FOLDERS sound
  FILES sound/device_speaker.cpp sound/tone_feed.cpp sound/module_audio_device.cpp
    sound/open_speaker.cpp
  USES game sound sdl_loader system)
# The native fronts, side by side: none uses another.
duo_drop_room(terminal FOLDERS terminal USES game charset system cli session)
duo_drop_room(plain FOLDERS plain USES game system cli session narrator)
duo_drop_room(window FOLDERS window
  USES game raster system cli session sound sound_device sdl_loader)
# The page (src/web/, its own CMake project compiled with Emscripten), the third front; its entry
# is the page's program.
duo_drop_room(web FOLDERS web EXCEPT web/main.cpp
  USES game raster charset cli session record sound narrator)
# The SDL module's own code (the device library): SDL and the picture's scaling, nothing of the
# game's running.
duo_drop_room(sdl_device FOLDERS sdl_module
  FILES sdl_module/module_entry.cpp sdl_module/sdl_audio.cpp sdl_module/sdl_quiet.cpp
    sdl_module/sdl_video.cpp sdl_module/sdl_window.cpp sdl_module/x11_bands.cpp
    sdl_module/x11_link.cpp
    sdl_module/quiet_libraries.cpp
  USES raster)

function(duo_drop_add_rooms)
  foreach(room IN LISTS ARGN)
    set(sources "")
    if(DUO_DROP_ROOM_${room}_FILES)
      foreach(file IN LISTS DUO_DROP_ROOM_${room}_FILES)
        list(APPEND sources "${DUO_DROP_SOURCE_ROOT}/${file}")
      endforeach()
    else()
      foreach(folder IN LISTS DUO_DROP_ROOM_${room}_FOLDERS)
        file(GLOB found CONFIGURE_DEPENDS "${DUO_DROP_SOURCE_ROOT}/${folder}/*.cpp")
        list(APPEND sources ${found})
      endforeach()
      foreach(file IN LISTS DUO_DROP_ROOM_${room}_EXCEPT)
        list(REMOVE_ITEM sources "${DUO_DROP_SOURCE_ROOT}/${file}")
      endforeach()
    endif()
    # The room's headers, as its users include them ("folder/file.h"), and nothing else of src/.
    set(headers "${CMAKE_BINARY_DIR}/rooms/${room}")
    foreach(folder IN LISTS DUO_DROP_ROOM_${room}_FOLDERS)
      if(NOT EXISTS "${headers}/${folder}")
        file(MAKE_DIRECTORY "${headers}")
        file(CREATE_LINK "${DUO_DROP_SOURCE_ROOT}/${folder}" "${headers}/${folder}" SYMBOLIC)
      endif()
    endforeach()
    set(target duo_drop_${room})
    add_library(${target} STATIC ${sources})
    # Position-independent, so that the SDL module can link the rooms it uses.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${target} PUBLIC "${headers}")
    foreach(used IN LISTS DUO_DROP_ROOM_${room}_USES)
      if(NOT TARGET duo_drop_${used})
        message(FATAL_ERROR "room ${room} uses ${used}, which must be added before it")
      endif()
      target_link_libraries(${target} PUBLIC duo_drop_${used})
    endforeach()
  endforeach()
endfunction()
