# Every GoogleTest suite of a test program runs as one CTest test, in one process. Starting a test
# program (about a hundred shared libraries, an image of some 90 MB to relocate) costs about 0.3 s of
# CPU; one process per test case made that a third of the whole test time.
set(KAVEL_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KavelTestSuitesAdd.cmake)
# Each suite runs through this script: an X server of its own without a display, and "skipped"
# rather than "passed" when every case skipped itself.
set(KAVEL_SUITES_RUNNER ${CMAKE_CURRENT_LIST_DIR}/KavelRunSuite.sh)

# The suites are listed when ctest starts (the program may not exist when CMake configures) and
# listed again only when the program is newer than the last list.
function(kavel_add_test_suites target timeout)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_list.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(KAVEL_SUITE_TARGET \"${target}\")
set(KAVEL_SUITE_EXE \"$<TARGET_FILE:${target}>\")
set(KAVEL_SUITE_LIST \"${list_file}\")
set(KAVEL_SUITE_TIMEOUT ${timeout})
set(KAVEL_SUITE_CMAKE \"${CMAKE_COMMAND}\")
set(KAVEL_SUITE_RUNNER \"${KAVEL_SUITES_RUNNER}\")
include(\"${KAVEL_SUITES_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
