# The game's subsystems as libraries that name what they build on, and the
# check that the code keeps to it.
#
#   salon_subsystem(NAME [PUBLIC uses...] [PRIVATE uses...])
#
# builds every .cpp under src/NAME/ into salon_NAME. A use is an engine
# library (engine_ui) or a subsystem declared before this one (common): a
# subsystem can only build on those below it, so the declared graph has no
# cycle. PUBLIC is for what the subsystem's headers include, PRIVATE for what
# only its sources do.
#
# salon_check_layers() then checks, on every build, that each file includes
# only what its subsystem declared (see CheckLayers.cmake), and that the
# top-level folders keep their order: app on content on src on engine.

set_property(GLOBAL PROPERTY SALON_SUBSYSTEMS "")

function(salon_subsystem name)
  cmake_parse_arguments(S "" "" "PUBLIC;PRIVATE" ${ARGN})
  get_property(declared GLOBAL PROPERTY SALON_SUBSYSTEMS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_library(salon_${name} STATIC ${sources})
  target_link_libraries(salon_${name} PUBLIC salon_base)
  foreach(scope PUBLIC PRIVATE)
    set(folders "")
    foreach(use ${S_${scope}})
      if(use MATCHES "^engine_(.+)$")
        set(lib ${use})
        list(APPEND folders engine/${CMAKE_MATCH_1})
      elseif(use IN_LIST declared)
        set(lib salon_${use})
        list(APPEND folders src/${use})
      else()
        message(FATAL_ERROR "salon_${name} builds on '${use}', which is neither an engine library nor a subsystem "
                            "declared before it (declared so far: ${declared})")
      endif()
      target_link_libraries(salon_${name} ${scope} ${lib})
    endforeach()
    set_property(GLOBAL PROPERTY SALON_LAYER_${name}_${scope} "${folders}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SALON_SUBSYSTEMS ${name})
endfunction()

function(salon_check_layers)
  get_property(units GLOBAL PROPERTY SALON_SUBSYSTEMS)
  set(rules "# Written by cmake/Layers.cmake: what each part of the tree may include.\n")
  string(APPEND rules "set(LAYER_UNITS \"${units}\")\n")
  foreach(name ${units})
    get_property(pub GLOBAL PROPERTY SALON_LAYER_${name}_PUBLIC)
    get_property(priv GLOBAL PROPERTY SALON_LAYER_${name}_PRIVATE)
    string(APPEND rules "set(LAYER_${name}_PUBLIC \"${pub}\")\n" "set(LAYER_${name}_PRIVATE \"${priv}\")\n")
  endforeach()
  # Arrows point down only.
  string(APPEND rules
    "set(LAYER_FORBID_engine \"src;content;app;tests;bench\")\n"
    "set(LAYER_FORBID_src \"content;app;tests;bench\")\n"
    "set(LAYER_FORBID_content \"app;tests;bench\")\n"
    "set(LAYER_FORBID_app \"tests;bench\")\n")
  set(rules_file ${CMAKE_BINARY_DIR}/layers.cmake)
  file(CONFIGURE OUTPUT ${rules_file} CONTENT "${rules}")

  set(checked "")
  foreach(top engine src content app)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${top}/*.h ${PROJECT_SOURCE_DIR}/${top}/*.cpp
         ${PROJECT_SOURCE_DIR}/${top}/*.inl)
    list(APPEND checked ${found})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/layers.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DRULES=${rules_file} -P
            ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked} ${rules_file} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that includes follow the layers"
    VERBATIM)
  add_custom_target(salon_layers ALL DEPENDS ${stamp})
  # Building any part of the game checks the layers first.
  foreach(name ${units})
    add_dependencies(salon_${name} salon_layers)
  endforeach()
endfunction()
