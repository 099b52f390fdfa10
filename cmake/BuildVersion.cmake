# Run at every build (cmake -P): writes the version the binary reports, the
# project's version and, in a git checkout, the commit it was built from. The
# file is rewritten only when its text changes, so an unchanged tree relinks
# nothing.
#   -DVERSION=<x.y.z> -DSOURCE_DIR=<tree> -DOUTPUT=<file.cpp>

set(text "${VERSION}")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit ERROR_QUIET RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed AND commit)
    # Tracked files that differ from the commit make the build not quite it.
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} --no-optional-locks status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(changes)
      set(text "${text} (commit ${commit}, with local changes)")
    else()
      set(text "${text} (commit ${commit})")
    endif()
  endif()
endif()

set(content "// Made by the build (cmake/BuildVersion.cmake).\n#include \"app/Version.h\"\n\n"
            "const char* salon::VersionText() { return \"${text}\"; }\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
