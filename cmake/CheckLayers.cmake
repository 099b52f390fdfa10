# Checks that every include of the tree follows the layers:
#
#   cmake -DROOT=<source tree> -DRULES=<rules written by Layers.cmake> -P CheckLayers.cmake
#
# - engine/, src/, content/ and app/ never include from a folder above them;
# - a file of a unit (a subsystem src/NAME/ or an engine module engine/NAME/)
#   includes from another unit only when its unit declared it, and from a
#   header only when it declared it PUBLIC, since whoever includes that
#   header includes the other too;
# - every folder of src/ and of engine/ is a declared unit, so none falls out
#   of the build or out of this check;
# - a library under the engine (SDL, OpenGL, Bullet, ...) is included only by
#   the engine module that wraps it;
# - a unit that draws only plain records (the backend) includes no header
#   that declares a component, a class built on Component.
#
# Since a unit can only declare those before it, an include cycle between
# units always breaks one of these rules. Every offending line is listed
# before the check fails.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT RULES)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DRULES=<rules> -P CheckLayers.cmake")
endif()
include(${RULES})

set(problems "")
set(name_re "[A-Za-z_][A-Za-z0-9_]*")

# The component headers: those of engine/ that declare a class built on
# LAYER_COMPONENT_BASE, directly or through other classes.
file(GLOB_RECURSE engine_headers RELATIVE ${ROOT} ${ROOT}/engine/*.h)
set(class_names "")
foreach(header ${engine_headers})
  file(STRINGS ${ROOT}/${header} declarations
       REGEX "^[ \t]*(class|struct)[ \t]+${name_re}([ \t]+final)?[ \t]*(:[^:]|{|$)")
  foreach(declaration ${declarations})
    string(REGEX REPLACE "^[ \t]*(class|struct)[ \t]+(${name_re}).*$" "\\2" class "${declaration}")
    set(bases "")
    if(declaration MATCHES "^[^:]*:([^{]*)")
      string(REGEX REPLACE "(public|protected|private|virtual|[A-Za-z0-9_]+::|<[^>]*>|[ \t])" "" bases
                           "${CMAKE_MATCH_1}")
      string(REPLACE "," ";" bases "${bases}")
    endif()
    list(APPEND class_names ${class})
    set(class_${class}_bases "${bases}")
    set(class_${class}_header "${header}")
  endforeach()
endforeach()
set(component_classes "${LAYER_COMPONENT_BASE}")
set(grown TRUE)
while(grown)
  set(grown FALSE)
  foreach(class ${class_names})
    if(NOT class IN_LIST component_classes)
      foreach(base ${class_${class}_bases})
        if(base IN_LIST component_classes)
          list(APPEND component_classes ${class})
          set(grown TRUE)
          break()
        endif()
      endforeach()
    endif()
  endforeach()
endwhile()
set(component_headers "")
foreach(class ${component_classes})
  if(DEFINED class_${class}_header)
    list(APPEND component_headers ${class_${class}_header})
  endif()
endforeach()

foreach(top engine src content app)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.inl)
  list(SORT files)
  foreach(file ${files})
    set(unit "")
    if(top STREQUAL "src" OR top STREQUAL "engine")
      string(REGEX MATCH "^${top}/([^/]+)/" in_folder "${file}")
      set(unit "${top}/${CMAKE_MATCH_1}")
      if(NOT in_folder)
        list(APPEND problems "${file}: ${top}/ holds only the folders of its units")
        continue()
      elseif(NOT unit IN_LIST LAYER_UNITS)
        if(top STREQUAL "src")
          list(APPEND problems "${file}: ${unit} is not a subsystem declared in src/CMakeLists.txt, so it is not built")
        else()
          list(APPEND problems "${file}: ${unit} is not an engine module listed in SALON_ENGINE_SERVICES, so it is not built")
        endif()
        continue()
      endif()
    endif()
    set(is_header FALSE)
    if(file MATCHES "\\.h$")
      set(is_header TRUE)
    endif()

    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>")
        # A library's header: only its module may include it.
        set(included "${CMAKE_MATCH_1}")
        foreach(owner ${LAYER_LIBRARY_OWNERS})
          if(included MATCHES "${LAYER_LIBRARY_${owner}}" AND NOT file MATCHES "^${owner}/")
            list(APPEND problems "${file}: includes <${included}>, which only ${owner} may include")
          endif()
        endforeach()
        continue()
      endif()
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
      if(unit IN_LIST LAYER_NO_COMPONENTS AND included IN_LIST component_headers)
        list(APPEND problems "${file}: includes ${included}, which declares components, but ${unit} draws only plain records")
      endif()
      if(NOT unit OR NOT second OR NOT (first STREQUAL "src" OR first STREQUAL "engine"))
        continue()
      endif()
      # From here on: a file of `unit` including src/X/... or engine/X/...
      set(used "${first}/${second}")
      if(used STREQUAL unit OR NOT used IN_LIST LAYER_UNITS)
        # Its own folder; or a folder that is no unit, whose headers the
        # compiler will not find either.
        continue()
      endif()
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
  message(FATAL_ERROR "The tree breaks the layers declared in src/CMakeLists.txt and engine/*/CMakeLists.txt:\n"
                      "  ${listed}\n")
endif()
