# Checks that every include of the tree follows the layers:
#
#   cmake -DROOT=<source tree> -DRULES=<rules written by Layers.cmake> -P CheckLayers.cmake
#
# - engine/, src/, content/ and app/ never include from a folder above them;
# - a file of src/NAME/ includes from another subsystem or an engine library
#   only when NAME declared it, and from a header only when it declared it
#   PUBLIC, since whoever includes that header includes the other too;
# - every folder of src/ is a declared subsystem, so none falls out of the
#   build.
#
# Since a subsystem can only declare those before it, an include cycle
# between subsystems always breaks one of these rules. Every offending line
# is listed before the check fails.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT RULES)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DRULES=<rules> -P CheckLayers.cmake")
endif()
include(${RULES})

set(problems "")

foreach(top engine src content app)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.inl)
  list(SORT files)
  foreach(file ${files})
    set(unit "")
    if(top STREQUAL "src")
      string(REGEX MATCH "^src/([^/]+)/" in_folder "${file}")
      set(unit "${CMAKE_MATCH_1}")
      if(NOT in_folder)
        list(APPEND problems "${file}: src/ holds only the subsystems' folders")
        continue()
      elseif(NOT unit IN_LIST LAYER_UNITS)
        list(APPEND problems "${file}: src/${unit} is not a subsystem declared in src/CMakeLists.txt, so it is not built")
        continue()
      endif()
    endif()
    set(is_header FALSE)
    if(file MATCHES "\\.h$")
      set(is_header TRUE)
    endif()

    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
      string(REGEX MATCH "^([^/]+)/([^/]+)/" two_levels "${included}")
      set(first "${CMAKE_MATCH_1}")
      set(second "${CMAKE_MATCH_2}")
      if(NOT two_levels)
        string(REGEX MATCH "^([^/]+)/" one_level "${included}")
        set(first "${CMAKE_MATCH_1}")
        set(second "")
      endif()

      if(first IN_LIST LAYER_FORBID_${top})
        list(APPEND problems "${file}: includes ${included}, but ${top}/ must not include from ${first}/")
        continue()
      endif()
      if(NOT unit OR NOT second)
        continue()
      endif()
      # From here on: a file of subsystem `unit` including src/X/... or engine/X/...
      if(first STREQUAL "src")
        if(second STREQUAL unit OR NOT second IN_LIST LAYER_UNITS)
          # Its own folder; or a folder that is no subsystem, whose headers
          # the compiler will not find either.
          continue()
        endif()
      elseif(NOT first STREQUAL "engine")
        continue()
      endif()
      set(used "${first}/${second}")
      if(used IN_LIST LAYER_${unit}_PUBLIC)
        continue()
      elseif(used IN_LIST LAYER_${unit}_PRIVATE)
        if(is_header)
          list(APPEND problems "${file}: a header includes ${included}, so ${unit} uses ${used} PUBLIC, not PRIVATE")
        endif()
      else()
        list(APPEND problems "${file}: includes ${included}, but ${unit} does not build on ${used}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "The tree breaks the layers declared in src/CMakeLists.txt:\n  ${listed}\n")
endif()
