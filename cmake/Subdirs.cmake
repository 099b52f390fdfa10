# Adds every direct subdirectory of the current source directory that has a
# CMakeLists.txt, in name order, so each service or test folder stands alone.
function(salon_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Links each engine service that exists to a target and defines
# <PREFIX><SERVICE>=1 or 0, so code can leave out what this build lacks.
#   salon_link_engine_services(TARGET t SCOPE PUBLIC PREFIX SALON_HAVE_ SERVICES ui audio)
function(salon_link_engine_services)
  cmake_parse_arguments(L "" "TARGET;SCOPE;PREFIX" "SERVICES" ${ARGN})
  foreach(service ${L_SERVICES})
    string(TOUPPER ${service} flag)
    if(TARGET engine_${service})
      target_link_libraries(${L_TARGET} ${L_SCOPE} engine_${service})
      target_compile_definitions(${L_TARGET} ${L_SCOPE} ${L_PREFIX}${flag}=1)
    else()
      target_compile_definitions(${L_TARGET} ${L_SCOPE} ${L_PREFIX}${flag}=0)
    endif()
  endforeach()
endfunction()
