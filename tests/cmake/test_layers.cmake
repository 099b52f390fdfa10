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
  "engine/backend/Draw.cpp: includes engine/core/Component.h, which declares components, but engine/backend draws only plain records"
  "engine/backend/Draw.cpp: includes engine/render/Shape.h, which declares components, but engine/backend draws only plain records"
  "engine/backend/Draw.h: a header includes engine/core/Core.h, so engine/backend uses engine/core PUBLIC, not PRIVATE"
  "engine/core/Core.h: includes src/low/Low.h, but engine/ must not include from src/"
  "engine/render/Piece.h: includes engine/backend/Draw.h, but engine/render does not build on engine/backend"
  "engine/render/Shape.cpp: includes <SDL.h>, which only engine/backend may include"
  "engine/stray/Stray.h: engine/stray is not an engine module listed in SALON_ENGINE_SERVICES, so it is not built"
  "src/high/High.cpp: includes engine/render/Mesh.h, but src/high does not build on engine/render"
  "src/high/High.cpp: includes content/Content.h, but src/ must not include from content/"
  "src/high/High.h: a header includes src/low/Low.h, so src/high uses src/low PUBLIC, not PRIVATE"
  "src/low/Low.cpp: includes src/high/High.h, but src/low does not build on src/high"
  "src/stray/Stray.cpp: src/stray is not a subsystem declared in src/CMakeLists.txt, so it is not built")
string(REGEX MATCHALL "(engine|src)/[^\n]*: [^\n]*" reported "${out}")
list(SORT expected)
list(SORT reported)
if(NOT reported STREQUAL expected)
  list(JOIN expected "\n  " want)
  list(JOIN reported "\n  " got)
  message(FATAL_ERROR "expected these breaks:\n  ${want}\nthe check reported:\n  ${got}\n\nits output:\n${out}")
endif()
