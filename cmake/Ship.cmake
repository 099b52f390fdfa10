# What an installed game holds, and the same layout in the build tree.
#
# The salon binary goes to <build>/bin and every file it ships with to the
# path it has under the install prefix (share/salon/levels.txt,
# share/applications/salon.desktop, ...), so the game run from the build
# tree finds its files exactly as an installed one does: relative to its own
# binary (engine/platform/ContentFolder). `cmake --install` and the package
# take the same list.
#
#   salon_ship(<path> SOURCE <file>)
#       a file of the source tree, copied to <path> (copied again whenever
#       it changes)
#   salon_ship(<path> TEMPLATE <file>)
#       the same with @VARIABLES@ filled in from the configuration
#   salon_ship(<path> TARGET <target> OUTPUT <variable>)
#       a file a build step makes: <variable> is set to where in the build
#       tree the step must write it; <target> is the step
#
# <path> is relative to the prefix; the game's own files live under
# ${SALON_CONTENT_DIR} (share/salon), e.g. salon_ship(${SALON_CONTENT_DIR}/levels.txt SOURCE levels.txt).

include(GNUInstallDirs)

foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} is ${CMAKE_INSTALL_${dir}}: the game finds its files relative to "
                        "its own binary, so its install folders must be relative to the prefix")
  endif()
endforeach()

set(SALON_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/salon)
# The way from the binary's folder to its content folder, the same under any prefix.
file(RELATIVE_PATH SALON_CONTENT_FROM_BINARY /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${SALON_CONTENT_DIR})
set(SALON_STAGED_BINDIR ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
set(SALON_STAGED_CONTENT ${CMAKE_BINARY_DIR}/${SALON_CONTENT_DIR})

set_property(GLOBAL PROPERTY SALON_SHIPPED "")
set_property(GLOBAL PROPERTY SALON_SHIPPED_TARGETS "")

function(salon_ship path)
  cmake_parse_arguments(S "" "SOURCE;TEMPLATE;TARGET;OUTPUT" "" ${ARGN})
  if(IS_ABSOLUTE "${path}")
    message(FATAL_ERROR "salon_ship: ${path} must be relative to the install prefix")
  endif()
  get_property(shipped GLOBAL PROPERTY SALON_SHIPPED)
  if(path IN_LIST shipped)
    message(FATAL_ERROR "salon_ship: ${path} is shipped twice")
  endif()
  set(staged ${CMAKE_BINARY_DIR}/${path})
  if(S_SOURCE)
    cmake_path(ABSOLUTE_PATH S_SOURCE BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    configure_file(${S_SOURCE} ${staged} COPYONLY)
  elseif(S_TEMPLATE)
    cmake_path(ABSOLUTE_PATH S_TEMPLATE BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    configure_file(${S_TEMPLATE} ${staged} @ONLY)
  elseif(S_TARGET AND S_OUTPUT)
    set(${S_OUTPUT} ${staged} PARENT_SCOPE)
    set_property(GLOBAL APPEND PROPERTY SALON_SHIPPED_TARGETS ${S_TARGET})
  else()
    message(FATAL_ERROR "salon_ship(${path}): give SOURCE <file>, TEMPLATE <file>, or TARGET <target> OUTPUT <variable>")
  endif()
  set_property(GLOBAL APPEND PROPERTY SALON_SHIPPED ${path})
endfunction()

# Install rules for the binary and everything shipped; called once, after
# every folder has said what it ships.
function(salon_install_shipped)
  install(TARGETS salon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  get_property(shipped GLOBAL PROPERTY SALON_SHIPPED)
  foreach(path ${shipped})
    cmake_path(GET path PARENT_PATH dir)
    install(FILES ${CMAKE_BINARY_DIR}/${path} DESTINATION ${dir})
  endforeach()
  # The game in the build tree is complete only with what the build makes.
  get_property(targets GLOBAL PROPERTY SALON_SHIPPED_TARGETS)
  if(targets)
    add_dependencies(salon ${targets})
  endif()
endfunction()
