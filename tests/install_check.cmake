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
foreach(f IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
