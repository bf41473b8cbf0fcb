# The targets every folder of the toolchain builds the same way.

# vmm_tool_program(<name> <library> [WIDE_ARGUMENTS]): the program <name>, a thin main.cpp over its
# <library>. WIDE_ARGUMENTS: main.cpp defines programMain, and host's entry point hands it the
# arguments as UTF-8 (host/program_main.h); on Windows that entry point is wmain, so that the
# arguments arrive as wide strings.
function(vmm_tool_program name library)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WIDE_ARGUMENTS" "" "")
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  if(arg_WIDE_ARGUMENTS)
    target_link_libraries(${name} PRIVATE vmm_host_main)
    if(MINGW)
      target_link_options(${name} PRIVATE -municode)
    endif()
  endif()
endfunction()

# vmm_unit_test(<name> SOURCES <file>... LIBRARIES <library>...): the GoogleTest executable <name>,
# each of its cases a test of its own; nothing without VMM_BUILD_TESTS.
function(vmm_unit_test name)
  if(NOT VMM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  gtest_discover_tests(${name})
endfunction()
