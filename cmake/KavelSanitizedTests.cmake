# CI's sanitizer run (scripts/run-sanitizers.sh with KAVEL_SANITIZE_REUSE): in a fuzzing build made
# from an ordinary one (KAVEL_FUZZ_REUSE), the ordinary build's test programs named in
# KAVEL_SANITIZE_PROGRAMS (test_<name>) are linked again, from their own objects and the ordinary
# test kit, against this build's libraries, whose batches that the fuzz targets feed carry
# AddressSanitizer and UndefinedBehaviorSanitizer. No test source is compiled a second time. The
# client program is linked here too, so that the real-client tests (KAVEL_TEST_CLIENT) walk the road
# on the sanitized libraries. The test kit's paths (game folders, data tools, the launcher's library)
# stay those of the ordinary build.
set(KAVEL_SANITIZE_PROGRAMS "" CACHE STRING "Test programs (test_<name>) of KAVEL_FUZZ_REUSE linked against the sanitized libraries")

add_executable(KavelClient ${KAVEL_SRC}/app/main.cpp)
# The screens' and the model's archives are taken whole, ahead of the libraries, whose later mentions
# then add nothing.
target_link_libraries(KavelClient PRIVATE KavelGame)
target_link_options(KavelClient PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:KavelGame>" "$<TARGET_FILE:KavelModel>"
  "LINKER:--no-whole-archive")
set_target_properties(KavelClient PROPERTIES EXCLUDE_FROM_ALL ON)
if(NOT KAVEL_SANITIZE_PROGRAMS)
  return()
endif()

find_package(GTest REQUIRED)
find_package(X11 REQUIRED)
find_program(KAVEL_NINJA ninja REQUIRED)
enable_testing()
include(${CMAKE_SOURCE_DIR}/cmake/KavelTestSuites.cmake)
set(testkit ${KAVEL_FUZZ_REUSE}/tests/libKavelTestKit.a)
foreach(name ${KAVEL_SANITIZE_PROGRAMS})
  set(target test_${name})
  # The program's own objects, as the ordinary build links them (its explicit inputs).
  execute_process(COMMAND ${KAVEL_NINJA} -C ${KAVEL_FUZZ_REUSE} -t query tests/${target}
    OUTPUT_VARIABLE query RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "KAVEL_SANITIZE_PROGRAMS: ${KAVEL_FUZZ_REUSE} has no program ${target}")
  endif()
  string(REGEX REPLACE "outputs:.*" "" query "${query}")
  string(REGEX MATCHALL "\n    [^ |\n][^\n]*\\.o" lines "${query}")
  set(objects "")
  foreach(line ${lines})
    string(STRIP "${line}" object)
    # The game's start-up seams are compiled into every program here as well.
    if(NOT object MATCHES "/GameSeams\\.cpp\\.o$")
      list(APPEND objects ${KAVEL_FUZZ_REUSE}/${object})
    endif()
  endforeach()
  if(NOT objects)
    message(FATAL_ERROR "KAVEL_SANITIZE_PROGRAMS: no objects of ${target} in ${KAVEL_FUZZ_REUSE}")
  endif()
  add_executable(${target} ${objects})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  if(name STREQUAL "transport")
    target_link_libraries(${target} PRIVATE KavelTransport GTest::gtest_main)
  elseif(name STREQUAL "model")
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,KavelModel>" GTest::gtest_main)
  else()
    target_link_libraries(${target} PRIVATE ${testkit} KavelGame GTest::gtest GTest::gmock GTest::gtest_main
      OpenSSL::SSL X11::X11 X11::Xext X11::Xfixes ${SQUISH_LIBRARY})
    if(name STREQUAL "Launcher")
      target_link_libraries(${target} PRIVATE KavelLauncher)
    endif()
  endif()
  kavel_add_test_suites(${target} 900)
endforeach()
