# The coverage report of a program's scenarios, run by the target <program>_coverage that
# vmm_add_simulation_test(... COVERAGE) adds:
#
#   cmake -DLCOV=... -DGENHTML=... [-DCXXFILT=...] -DCTEST=... -DCONFIG=... -DMULTI_CONFIG=...
#         -DPROGRAM=<program> -DREPORT=<build>/<program>_coverage -P vmm_coverage_report.cmake
#
# Runs every scenario test of the program (the program and its plants are built already), merges
# the tracefiles that they wrote into REPORT/<program>.info and renders REPORT/index.html. A
# failed scenario still gets its report, and then fails the target.
cmake_minimum_required(VERSION 3.18)

if(NOT LCOV OR NOT GENHTML OR NOT EXISTS "${LCOV}" OR NOT EXISTS "${GENHTML}")
  message(FATAL_ERROR "${PROGRAM}_coverage needs lcov and genhtml, which are missing: install "
    "Debian's package lcov (apt-get install lcov) and build the target again")
endif()

set(tracefiles "${REPORT}/tracefiles")
file(GLOB stale "${tracefiles}/*.info")
if(stale)
  file(REMOVE ${stale})
endif()

# The label and the fixture are regular expressions to ctest.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" name "${PROGRAM}")
set(config)
if(MULTI_CONFIG)
  set(config -C "${CONFIG}")
endif()
execute_process(
  COMMAND "${CTEST}" ${config} --output-on-failure -L "^vmm_program_${name}$"
          -FS "^(vmm_build_${name}|vmm_plant_.*)$"
  RESULT_VARIABLE tests_result)

file(GLOB written "${tracefiles}/*.info")
list(SORT written)
if(NOT written)
  message(FATAL_ERROR "${PROGRAM}_coverage: no scenario test of ${PROGRAM} wrote a tracefile")
endif()
set(inputs)
foreach(file IN LISTS written)
  list(APPEND inputs --add-tracefile "${file}")
endforeach()
execute_process(
  COMMAND "${LCOV}" --quiet --rc lcov_branch_coverage=1 ${inputs}
          --output-file "${REPORT}/${PROGRAM}.info"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}_coverage: lcov could not merge the tracefiles (${result})")
endif()
set(demangle)
if(CXXFILT)
  set(demangle --demangle-cpp)
endif()
execute_process(
  COMMAND "${GENHTML}" --quiet --branch-coverage ${demangle} --title "${PROGRAM}'s scenarios"
          --output-directory "${REPORT}" "${REPORT}/${PROGRAM}.info"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}_coverage: genhtml could not render the report (${result})")
endif()
message(STATUS "Coverage report: ${REPORT}/index.html")
if(NOT tests_result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}_coverage: a scenario test of ${PROGRAM} failed; the report "
    "covers the runs all the same")
endif()
