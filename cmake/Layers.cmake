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
# The engine's modules say the same with target_link_libraries in
# engine/NAME/CMakeLists.txt: engine_NAME links the modules it builds on,
# each listed before it in SALON_ENGINE_SERVICES.
#
# salon_check_layers() then checks, on every build, that each file includes
# only what its subsystem or module declared (see CheckLayers.cmake), and
# that the top-level folders keep their order: app on content on src on
# engine.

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
  get_property(subsystems GLOBAL PROPERTY SALON_SUBSYSTEMS)
  set(units "")
  set(rules "# Written by cmake/Layers.cmake: what each part of the tree may include.\n")
  foreach(name ${subsystems})
    get_property(pub GLOBAL PROPERTY SALON_LAYER_${name}_PUBLIC)
    get_property(priv GLOBAL PROPERTY SALON_LAYER_${name}_PRIVATE)
    list(APPEND units src/${name})
    string(APPEND rules "set(LAYER_src/${name}_PUBLIC \"${pub}\")\n" "set(LAYER_src/${name}_PRIVATE \"${priv}\")\n")
  endforeach()
  # An engine module's uses are the engine libraries it links: those of its
  # interface are PUBLIC, the others PRIVATE.
  set(listed_before "")
  foreach(name ${SALON_ENGINE_SERVICES})
    get_target_property(linked engine_${name} LINK_LIBRARIES)
    get_target_property(interface engine_${name} INTERFACE_LINK_LIBRARIES)
    set(pub "")
    set(priv "")
    foreach(lib ${linked})
      if(NOT lib MATCHES "^engine_(.+)$")
        continue()
      elseif(NOT CMAKE_MATCH_1 IN_LIST listed_before)
        message(FATAL_ERROR "engine_${name} builds on ${lib}, which SALON_ENGINE_SERVICES does not list before it "
                            "(listed before it: ${listed_before})")
      elseif(lib IN_LIST interface)
        list(APPEND pub engine/${CMAKE_MATCH_1})
      else()
        list(APPEND priv engine/${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(APPEND listed_before ${name})
    list(APPEND units engine/${name})
    string(APPEND rules "set(LAYER_engine/${name}_PUBLIC \"${pub}\")\n" "set(LAYER_engine/${name}_PRIVATE \"${priv}\")\n")
  endforeach()
  string(APPEND rules "set(LAYER_UNITS \"${units}\")\n")
  # Arrows point down only.
  string(APPEND rules
    "set(LAYER_FORBID_engine \"src;content;app;tests;bench\")\n"
    "set(LAYER_FORBID_src \"content;app;tests;bench\")\n"
    "set(LAYER_FORBID_content \"app;tests;bench\")\n"
    "set(LAYER_FORBID_app \"tests;bench\")\n")
  # The libraries under the engine, each included by the module that wraps
  # it alone: SDL, OpenGL and FFmpeg are the backend's.
  string(APPEND rules
    "set(LAYER_LIBRARY_OWNERS \"engine/backend;engine/physics;engine/storage;engine/ui\")\n"
    "set(LAYER_LIBRARY_engine/backend \"^(SDL|GL/|GLES[0-9]*/|EGL/|KHR/|libav|libsw)\")\n"
    "set(LAYER_LIBRARY_engine/physics \"^(bt[A-Z]|BulletCollision/|BulletDynamics/|LinearMath/|bullet/)\")\n"
    "set(LAYER_LIBRARY_engine/storage \"^(sqlite3|png|zlib)\\\\.h$\")\n"
    "set(LAYER_LIBRARY_engine/ui \"^(ft2build\\\\.h$|freetype)\")\n")
  # The backend draws the frame's plain records (engine/render/RenderFrame.h)
  # and knows nothing of the scene's components.
  string(APPEND rules
    "set(LAYER_COMPONENT_BASE Component)\n"
    "set(LAYER_NO_COMPONENTS \"engine/backend\")\n")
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
  # Building any part of the engine or the game checks the layers first.
  foreach(name ${SALON_ENGINE_SERVICES})
    add_dependencies(engine_${name} salon_layers)
  endforeach()
  foreach(name ${subsystems})
    add_dependencies(salon_${name} salon_layers)
  endforeach()
endfunction()
