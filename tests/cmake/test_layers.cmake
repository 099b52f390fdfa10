# Runs the layer check on a small tree that breaks every rule once, and
# expects exactly those breaks to be reported:
#   cmake -DCHECKER=<CheckLayers.cmake> -DFIXTURE=<tree> -P test_layers.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DRULES=${FIXTURE}/rules.cmake -P ${CHECKER}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the layers:\n${out}")
endif()

set(expected
  "engine/core/Core.h: includes src/low/Low.h, but engine/ must not include from src/"
  "src/high/High.cpp: includes engine/render/Mesh.h, but high does not build on engine/render"
  "src/high/High.cpp: includes content/Content.h, but src/ must not include from content/"
  "src/high/High.h: a header includes src/low/Low.h, so high uses src/low PUBLIC, not PRIVATE"
  "src/low/Low.cpp: includes src/high/High.h, but low does not build on src/high"
  "src/stray/Stray.cpp: src/stray is not a subsystem declared in src/CMakeLists.txt, so it is not built")
string(REGEX MATCHALL "(engine|src)/[^\n]*: [^\n]*" reported "${out}")
list(SORT expected)
list(SORT reported)
if(NOT reported STREQUAL expected)
  list(JOIN expected "\n  " want)
  list(JOIN reported "\n  " got)
  message(FATAL_ERROR "expected these breaks:\n  ${want}\nthe check reported:\n  ${got}\n\nits output:\n${out}")
endif()
