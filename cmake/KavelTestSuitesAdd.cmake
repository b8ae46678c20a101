# Run by ctest (see KavelTestSuites.cmake): adds one test per GoogleTest suite of one program.
if(NOT EXISTS "${KAVEL_SUITE_EXE}")
  add_test("${KAVEL_SUITE_TARGET}_NOT_BUILT" "${KAVEL_SUITE_EXE}")
  return()
endif()
if(NOT EXISTS "${KAVEL_SUITE_LIST}" OR "${KAVEL_SUITE_EXE}" IS_NEWER_THAN "${KAVEL_SUITE_LIST}")
  execute_process(
    COMMAND "${KAVEL_SUITE_CMAKE}" -E env KAVEL_TEST=1 KAVEL_NO_BOXES=1 "${KAVEL_SUITE_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
  if(NOT listed EQUAL 0)
    # A program that cannot list its tests fails as one test, so the run shows why.
    add_test("${KAVEL_SUITE_TARGET}_LIST_FAILED" "${KAVEL_SUITE_EXE}" --gtest_list_tests)
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    # Suite lines start at column 0 and end their name with a dot; case lines are indented.
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${KAVEL_SUITE_LIST}" "set(KAVEL_SUITES \"${suites}\")\n")
endif()
include("${KAVEL_SUITE_LIST}")
foreach(suite IN LISTS KAVEL_SUITES)
  set(name "${suite}")
  list(FIND KAVEL_SUITES_ADDED "${name}" seen)
  if(NOT seen EQUAL -1)
    set(name "${suite}@${KAVEL_SUITE_TARGET}")
  endif()
  list(APPEND KAVEL_SUITES_ADDED "${name}")
  add_test("${name}" "${KAVEL_SUITE_RUNNER}" "${KAVEL_SUITE_EXE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${name}" PROPERTIES
    TIMEOUT ${KAVEL_SUITE_TIMEOUT}
    SKIP_RETURN_CODE 77
    ENVIRONMENT "KAVEL_TEST=1"
    ENVIRONMENT_MODIFICATION "KAVEL_NO_BOXES=set:1")
  # The demo server's protocol suite times the server's answers and starts clients one after another
  # on its gates: it runs alone, not beside a machine full of real clients.
  if(suite STREQUAL "DemoServer")
    set_tests_properties("${name}" PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
