# The layers of the program, bottom to top. A source file may include headers
# of its own library and of the libraries listed before it, never of one
# listed after it; the layers test holds every file to that.
#
# Each subsystem folder has a display-free library named after the folder and,
# where it has windows, a widget library <folder>_widgets. The display-free
# libraries and their tests build without Qt Widgets (TOVAN_DISPLAY_FREE_ONLY).
set(TOVAN_LAYERS
  platform            # files, settings files, text, paths, the MediaInfo binding
  display             # window arithmetic
  display_widgets     # X11 window access, region, docking, placement, mover, keep-awake
  common              # code both programs carry: associations, HTTP, version stamps
  engine              # the player process, its protocol, records, subtitles, captures
  mediainfo           # texts of the playback information
  settings            # the settings file, shipped texts, applying settings
  controls            # skins, control arithmetic
  playlist            # the list, its files, the order of play
  update              # the update check and the updater
  reporter            # Pindle
  shell               # the menu commands' values
  controls_widgets    # the skinned controls
  mediainfo_widgets   # the playback information window
  settings_widgets    # the settings dialog and the information window
  playlist_widgets    # the playlist window
  update_widgets      # the update windows
  shell_widgets)      # the main and player windows that wire it all

# tovan_library(<layer> SOURCES <files> [HEADERS <header-only files>] [LINKS <link args>])
# Makes the static library tovan_<layer> from the sources of the current
# folder; a source's header of the same name joins it. Widget libraries are
# left out of a display-free build.
function(tovan_library layer)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;HEADERS;LINKS")
  list(FIND TOVAN_LAYERS ${layer} rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "tovan_library: ${layer} is not a layer (cmake/Layers.cmake)")
  endif()
  set(files ${ARG_SOURCES} ${ARG_HEADERS})
  foreach(source ${ARG_SOURCES})
    get_filename_component(stem ${source} NAME_WE)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.h)
      list(APPEND files ${stem}.h)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  tovan_layer_files(${layer} ${files})
  if(TOVAN_DISPLAY_FREE_ONLY AND layer MATCHES "_widgets$")
    return()
  endif()
  add_library(tovan_${layer} STATIC ${files})
  target_include_directories(tovan_${layer} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(tovan_${layer} ${ARG_LINKS})
endfunction()

# Records files that belong to a layer without being a library of it
# (the programs' entry points).
function(tovan_layer_files layer)
  foreach(file ${ARGN})
    get_filename_component(path ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY TOVAN_LAYER_FILES "${layer} ${path}")
  endforeach()
endfunction()

# Writes the file-to-layer list the layers test reads.
function(tovan_write_layer_list)
  get_property(entries GLOBAL PROPERTY TOVAN_LAYER_FILES)
  string(REPLACE ";" "\n" layers "${TOVAN_LAYERS}")
  string(REPLACE ";" "\n" entries "${entries}")
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${layers}\n--\n${entries}\n")
endfunction()
