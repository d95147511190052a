# Included by CTest, not by the configure step: lists the test program's
# cases and makes them CTest tests. A test program that starts costs about
# as much as a small test under the sanitizers, and the cases of a suite
# share what the program keeps once made (the application object, fonts,
# the drawings an independent library wrote), so by default each suite,
# or a few small ones together, runs in one process.
# With KOVRA_TEST_EACH_CASE set, each case is a test of its own, for
# picking single cases with -R.
#
# Expects KOVRA_TEST_EXE, KOVRA_TEST_DIR and KOVRA_TEST_LIST to be set.

if(NOT EXISTS "${KOVRA_TEST_EXE}")
  get_filename_component(program "${KOVRA_TEST_EXE}" NAME)
  add_test("${program}_NOT_BUILT" "${program}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${KOVRA_TEST_LIST}" OR NOT "${KOVRA_TEST_LIST}" IS_NEWER_THAN "${KOVRA_TEST_EXE}")
  execute_process(COMMAND "${KOVRA_TEST_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${KOVRA_TEST_DIR}" TIMEOUT 300
    OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${KOVRA_TEST_EXE} could not list its tests (${listed}):\n${listing}")
  endif()
  file(WRITE "${KOVRA_TEST_LIST}" "${listing}")
endif()

file(STRINGS "${KOVRA_TEST_LIST}" lines)
set(suite "")
set(suites)
foreach(line IN LISTS lines)
  # A parameterised case or suite names its parameter after a '#'.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("cases_${suite}" 0)
  elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
    set(case "${CMAKE_MATCH_1}")
    math(EXPR "cases_${suite}" "${cases_${suite}} + 1")
    if(NOT "$ENV{KOVRA_TEST_EACH_CASE}" STREQUAL "" AND NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
      add_test("${suite}.${case}" "${KOVRA_TEST_EXE}" "--gtest_filter=${suite}.${case}")
      set_tests_properties("${suite}.${case}" PROPERTIES
        WORKING_DIRECTORY "${KOVRA_TEST_DIR}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
  endif()
endforeach()

if(NOT "$ENV{KOVRA_TEST_EACH_CASE}" STREQUAL "")
  return()
endif()

# Small suites neighbouring in the program run together, up to about
# kovra_batch_cases cases a process. A batch is named by its first and last
# suite and labelled with all of them, so "ctest -L Suite" finds it.
set(kovra_batch_cases 20)
set(batch)
set(batch_cases 0)
set(batches)
foreach(suite IN LISTS suites)
  if(suite MATCHES "^DISABLED_")
    continue()
  endif()
  list(APPEND batch "${suite}")
  math(EXPR batch_cases "${batch_cases} + ${cases_${suite}}")
  if(batch_cases GREATER_EQUAL kovra_batch_cases)
    list(JOIN batch "," name)
    list(APPEND batches "${name}")
    set("cases_${name}" ${batch_cases})
    set(batch)
    set(batch_cases 0)
  endif()
endforeach()
if(batch)
  list(JOIN batch "," name)
  list(APPEND batches "${name}")
  set("cases_${name}" ${batch_cases})
endif()

foreach(suites_of_batch IN LISTS batches)
  string(REPLACE "," ".*:" filter "${suites_of_batch}.*")
  string(REPLACE "," ";" labels "${suites_of_batch}")
  list(GET labels 0 first)
  list(GET labels -1 last)
  set(name "${first}")
  if(NOT first STREQUAL last)
    set(name "${first}..${last}")
  endif()
  # The batches with most cases start first, so that none is left to run
  # alone at the end. A busy machine may take minutes over one case, yet a
  # hang still ends within the hour.
  math(EXPR timeout "600 + 30 * ${cases_${suites_of_batch}}")
  add_test("${name}" "${KOVRA_TEST_EXE}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${KOVRA_TEST_DIR}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS "${labels}" COST "${cases_${suites_of_batch}}" TIMEOUT "${timeout}")
endforeach()
