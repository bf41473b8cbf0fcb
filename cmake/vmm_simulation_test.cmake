# vmm_add_simulation_test(): a ctest test that runs a program built by vmm_add_program() on the
# host's emulated controller core (vmmsim), cycle by cycle, against a stimulus and expectations
# kept beside its source. Brought in by find_package(VmmTools); the project needs
# enable_testing().
#
#   vmm_add_simulation_test(<test>
#     PROGRAM <program>      a target of vmm_add_program(): its ELF and packed image are run
#     [STIMULUS <file.csv>]  the inputs per cycle (vmmsim --stimulus)
#     [EXPECT <file.csv>]    the values to check after their cycles (vmmsim --expect)
#     [CYCLES <n>]           the cycles to run (default: one past the last the files name)
#     [EDS <file.eds>]       inputs start from the objects' DefaultValue
#     [NODE_ID <n>]          the node-ID for $NODEID in those values (default 1)
#     [BUDGET <n>]           instructions a cycle may take (default 1000000)
#     [STACK <bytes>]        the stack's size (default 8192)
#     [TRACE <file.csv>]     keeps the trace, e.g. to look at a failed run
#     [WATCH <name,...>]     static variables traced after the mapped ones (vmmsim --watch)
#     [PLANT <unit>]         closes the loop with an FMI 2.0 Co-Simulation unit (vmmsim --plant):
#                            a target of vmm_add_plant() or a .fmu file
#     [CONNECT <file.csv>]   with PLANT, its connections to the program (vmmsim --connect)
#     [CYCLE_TIME <s>]       with PLANT, the unit's step per cycle (vmmsim --cycle-time)
#     [HOST_CHECK]           adds the test <test>_host: the same scenario on the program and on
#                            its sanitized host build (vmm_add_host_check()) side by side
#     [COVERAGE])            writes the scenario's lcov tracefile (vmmsim --coverage)
#
# At least one of STIMULUS and EXPECT is required. Input files are relative to
# CMAKE_CURRENT_SOURCE_DIR, the trace to CMAKE_CURRENT_BINARY_DIR. The test shows every mismatch
# in its output and fails on any. Where the tools have no vmmsim (Windows), the test is added
# but disabled, so that the project still configures and ctest reports it as not run.
#
# So that a test never runs a stale ELF, each program's scenario tests share the test
# <program>_build, a ctest fixture that builds the program and its image first
# (cmake --build <project's build tree> --target <program>_image). An edit without a build is
# built by ctest; when that build fails, the fixture fails with the compiler's messages in its
# output, and ctest reports the program's scenario tests as not run, which fails the run.
#
# Every scenario test of a program carries the ctest label vmm_program_<program>. With COVERAGE
# the test writes <build>/<program>_coverage/tracefiles/<test>.info, and the project gains the
# target <program>_coverage: it builds the program, runs every scenario test of it
# (ctest -L vmm_program_<program>), merges their tracefiles with lcov and renders the HTML report
# <build>/<program>_coverage/index.html with genhtml (Debian's package lcov).

include_guard(GLOBAL)
set(_VMM_SIMULATION_TEST_DIR "${CMAKE_CURRENT_LIST_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/vmm_host_check.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/vmm_plant.cmake")

# Whether the decimal number a (digits without leading zeros) is below b, of any length.
function(_vmm_digits_less a b out)
  string(LENGTH "${a}" length_a)
  string(LENGTH "${b}" length_b)
  if(length_a LESS length_b OR (length_a EQUAL length_b AND a STRLESS b))
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(vmm_add_simulation_test test)
  cmake_parse_arguments(PARSE_ARGV 1 arg "HOST_CHECK;COVERAGE"
    "PROGRAM;STIMULUS;EXPECT;CYCLES;EDS;NODE_ID;BUDGET;STACK;TRACE;PLANT;CONNECT;CYCLE_TIME"
    "WATCH")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR
      "vmm_add_simulation_test(${test}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_PROGRAM)
    message(FATAL_ERROR "vmm_add_simulation_test(${test}): PROGRAM is required")
  endif()
  if(NOT TARGET ${arg_PROGRAM})
    message(FATAL_ERROR "vmm_add_simulation_test(${test}): ${arg_PROGRAM} is no target; "
      "call vmm_add_program(${arg_PROGRAM} ...) first")
  endif()
  if(NOT arg_STIMULUS AND NOT arg_EXPECT)
    message(FATAL_ERROR "vmm_add_simulation_test(${test}): give STIMULUS, EXPECT or both")
  endif()
  if(arg_PLANT AND NOT arg_CONNECT)
    message(FATAL_ERROR "vmm_add_simulation_test(${test}): PLANT needs CONNECT, the file that "
      "connects the unit's variables with the program's")
  endif()
  if((arg_CONNECT OR arg_CYCLE_TIME) AND NOT arg_PLANT)
    message(FATAL_ERROR "vmm_add_simulation_test(${test}): CONNECT and CYCLE_TIME need PLANT")
  endif()
  set(seconds "^([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?$")
  if(DEFINED arg_CYCLE_TIME AND NOT arg_CYCLE_TIME MATCHES "${seconds}")
    message(FATAL_ERROR
      "vmm_add_simulation_test(${test}): CYCLE_TIME must be seconds, not '${arg_CYCLE_TIME}'")
  endif()
  # ctest would read a test name with a blank as two words.
  if(NOT test MATCHES "^[A-Za-z0-9_.+-]+$")
    message(FATAL_ERROR "vmm_add_simulation_test(${test}): a test's name may hold only ASCII "
      "letters, digits, '_', '.', '+' and '-'")
  endif()
  foreach(number CYCLES NODE_ID BUDGET STACK)
    if(DEFINED arg_${number} AND NOT arg_${number} MATCHES "^[0-9]+$")
      message(FATAL_ERROR
        "vmm_add_simulation_test(${test}): ${number} must be a number, not '${arg_${number}}'")
    endif()
  endforeach()
  # vmmsim's own bounds, so that a value it refuses stops the configuration, not a ctest run.
  # Compared as digit strings: if() compares numbers as doubles, which cannot tell the largest
  # count from the next one.
  set(range_CYCLES 1 9223372036854775807 "from 1 to 9223372036854775807")
  set(range_NODE_ID 1 127 "from 1 to 127")
  set(range_BUDGET 1 1099511627776 "from 1 to 1099511627776")
  set(range_STACK 8 268435456 "a multiple of 8 from 8 to 268435456")
  foreach(number CYCLES NODE_ID BUDGET STACK)
    if(NOT DEFINED arg_${number})
      continue()
    endif()
    list(GET range_${number} 0 low)
    list(GET range_${number} 1 high)
    list(GET range_${number} 2 wanted)
    string(REGEX REPLACE "^0+([0-9])" "\\1" digits "${arg_${number}}")
    _vmm_digits_less("${digits}" "${low}" below)
    _vmm_digits_less("${high}" "${digits}" above)
    set(fits TRUE)
    if(below OR above)
      set(fits FALSE)
    elseif(number STREQUAL "STACK")
      math(EXPR remainder "${digits} % 8")
      if(NOT remainder EQUAL 0)
        set(fits FALSE)
      endif()
    endif()
    if(NOT fits)
      message(FATAL_ERROR
        "vmm_add_simulation_test(${test}): ${number} must be ${wanted}, not ${arg_${number}}")
    endif()
    # vmmsim would read a leading 0 as the start of an octal number.
    set(arg_${number} "${digits}")
  endforeach()

  set(arguments)
  # A unit of vmm_add_plant() is built by the fixture <plant>_build; a file is taken as it is.
  set(plant_unit)
  if(arg_PLANT)
    if(TARGET ${arg_PLANT})
      get_target_property(plant_unit ${arg_PLANT} VMM_PLANT_FILE)
      if(NOT plant_unit)
        message(FATAL_ERROR "vmm_add_simulation_test(${test}): ${arg_PLANT} is no target of "
          "vmm_add_plant()")
      endif()
    else()
      get_filename_component(plant_unit "${arg_PLANT}" ABSOLUTE
        BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      if(NOT EXISTS "${plant_unit}")
        message(FATAL_ERROR "vmm_add_simulation_test(${test}): ${arg_PLANT} is neither a target "
          "of vmm_add_plant() nor a file (${plant_unit} does not exist)")
      endif()
    endif()
  endif()
  foreach(option STIMULUS EXPECT EDS CONNECT)
    if(arg_${option})
      get_filename_component(file "${arg_${option}}" ABSOLUTE
        BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      if(NOT EXISTS "${file}")
        message(FATAL_ERROR "vmm_add_simulation_test(${test}): ${file} does not exist")
      endif()
      string(TOLOWER "${option}" name)
      list(APPEND arguments "--${name}" "${file}")
    endif()
  endforeach()
  foreach(option CYCLES NODE_ID BUDGET STACK)
    if(DEFINED arg_${option})
      string(TOLOWER "${option}" name)
      string(REPLACE "_" "-" name "${name}")
      list(APPEND arguments "--${name}" "${arg_${option}}")
    endif()
  endforeach()
  if(plant_unit)
    list(APPEND arguments --plant "${plant_unit}")
    if(DEFINED arg_CYCLE_TIME)
      list(APPEND arguments --cycle-time "${arg_CYCLE_TIME}")
    endif()
  endif()
  if(arg_WATCH)
    # "a,b" and the list "a;b" (WATCH a b) alike.
    list(JOIN arg_WATCH "," watch)
    list(APPEND arguments --watch "${watch}")
  endif()
  # The host run keeps no trace: the file is the scenario test's.
  set(host_arguments ${arguments})
  if(arg_TRACE)
    get_filename_component(trace "${arg_TRACE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    list(APPEND arguments --trace "${trace}")
  endif()

  if(NOT TARGET VmmTools::vmmsim)
    add_test(NAME ${test} COMMAND "${CMAKE_COMMAND}" -E echo "vmmsim is not available here")
    set_tests_properties(${test} PROPERTIES DISABLED TRUE)
    return()
  endif()
  # The scenario test alone writes the tracefile, not the host check nor a debugging run.
  set(coverage_arguments)
  if(arg_COVERAGE)
    set(tracefiles "${CMAKE_BINARY_DIR}/${arg_PROGRAM}_coverage/tracefiles")
    file(MAKE_DIRECTORY "${tracefiles}")
    set(coverage_arguments --coverage "${tracefiles}/${test}.info")
    _vmm_add_coverage_target(${arg_PROGRAM})
  endif()
  _vmm_add_build_fixture(${arg_PROGRAM})
  add_test(NAME ${test}
    COMMAND VmmTools::vmmsim ${arguments} ${coverage_arguments}
            "$<TARGET_FILE:${arg_PROGRAM}>"
            "$<TARGET_PROPERTY:${arg_PROGRAM},VMM_IMAGE_FILE>")
  set(fixtures vmm_build_${arg_PROGRAM})
  set(debug_depends ${arg_PROGRAM}_image)
  if(arg_PLANT AND TARGET ${arg_PLANT})
    _vmm_add_plant_fixture(${arg_PLANT})
    list(APPEND fixtures vmm_plant_${arg_PLANT})
    list(APPEND debug_depends ${arg_PLANT})
  endif()
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
  set_property(TEST ${test} APPEND PROPERTY LABELS vmm_program_${arg_PROGRAM})
  # The coverage target builds what the fixtures would, which it leaves out.
  if(arg_COVERAGE)
    add_dependencies(${arg_PROGRAM}_coverage ${debug_depends})
  endif()
  if(arg_HOST_CHECK)
    _vmm_add_host_test(${test} ${arg_PROGRAM} "${host_arguments}")
    if(arg_PLANT AND TARGET ${arg_PLANT})
      set_property(TEST ${test}_host APPEND PROPERTY FIXTURES_REQUIRED vmm_plant_${arg_PLANT})
    endif()
  endif()
  # By hand: the scenario again, served to a debugger at the start of the cycle whose
  # expectations fail first (at the first cycle without expectations), on a free port that
  # vmmsim prints.
  set(debug_options --gdb 0)
  if(arg_EXPECT)
    list(APPEND debug_options --gdb-on-mismatch)
  endif()
  add_custom_target(${test}_debug
    COMMAND VmmTools::vmmsim ${debug_options} ${arguments}
            "$<TARGET_FILE:${arg_PROGRAM}>"
            "$<TARGET_PROPERTY:${arg_PROGRAM},VMM_IMAGE_FILE>"
    DEPENDS ${debug_depends}
    USES_TERMINAL VERBATIM)
endfunction()

# The target <program>_coverage, once per program: the program (and the plants of its COVERAGE
# scenarios) built first, then its scenario tests without the fixtures that would build them again
# from inside this build.
function(_vmm_add_coverage_target program)
  if(TARGET ${program}_coverage)
    return()
  endif()
  find_program(VMM_LCOV lcov)
  find_program(VMM_GENHTML genhtml)
  find_program(VMM_CXXFILT c++filt)
  mark_as_advanced(VMM_LCOV VMM_GENHTML VMM_CXXFILT)
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  add_custom_target(${program}_coverage
    COMMAND "${CMAKE_COMMAND}"
      "-DLCOV=${VMM_LCOV}" "-DGENHTML=${VMM_GENHTML}" "-DCXXFILT=${VMM_CXXFILT}"
      "-DCTEST=${CMAKE_CTEST_COMMAND}" "-DCONFIG=$<CONFIG>" "-DMULTI_CONFIG=${multi_config}"
      "-DPROGRAM=${program}" "-DREPORT=${CMAKE_BINARY_DIR}/${program}_coverage"
      -P "${_VMM_SIMULATION_TEST_DIR}/vmm_coverage_report.cmake"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "Coverage of ${program}'s scenarios: ${CMAKE_BINARY_DIR}/${program}_coverage/index.html"
    USES_TERMINAL
    VERBATIM)
endfunction()

# The test `test`, once, whichever directory asks first: it builds `target` in the project's build
# tree and sets up `fixture` for the tests that need it; further test properties may follow. The
# builds take turns, as two builds at once in one tree would trip over each other's files.
function(_vmm_add_build_test test target fixture)
  get_property(added GLOBAL PROPERTY VMM_BUILD_TEST_${test})
  if(added)
    return()
  endif()
  set_property(GLOBAL PROPERTY VMM_BUILD_TEST_${test} TRUE)
  set(config)
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(multi_config)
    set(config --config "$<CONFIG>")
  endif()
  add_test(NAME ${test}
    COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target ${target} ${config})
  set_tests_properties(${test} PROPERTIES
    FIXTURES_SETUP ${fixture}
    RESOURCE_LOCK vmm_build_tree
    ${ARGN})
endfunction()

# The test <program>_build: the image, and with it the ELF.
function(_vmm_add_build_fixture program)
  _vmm_add_build_test(${program}_build ${program}_image vmm_build_${program})
endfunction()
