# Installs the build into a scratch prefix and checks that the programs, the desktop entry
# and the icon land where a desktop finds them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(expected bin/ei-calc bin/ei-library)
if(WITH_UI)
  list(APPEND expected bin/ei-transformer share/applications/ei-transformer.desktop
       share/icons/hicolor/scalable/apps/ei-transformer.svg)
endif()
if(WITH_PDF)
  list(APPEND expected libexec/ei-transformer/ei-calc-pdf)
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The installed ei-calc finds its PDF writer where it was installed.
if(WITH_PDF)
  file(WRITE "${PREFIX}/case.json" "{\"options\": [\"opt12\"]}")
  execute_process(COMMAND "${PREFIX}/bin/ei-calc" --date D --report-pdf "${PREFIX}/r.pdf" "${PREFIX}/case.json"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${PREFIX}/r.pdf")
    message(FATAL_ERROR "the installed ei-calc wrote no report PDF (${rc}): ${err}")
  endif()
endif()
