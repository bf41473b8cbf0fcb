# vmm_add_host_check(<program>): a host build of a program of vmm_add_program(), its twin, for
# vmm_add_simulation_test(... HOST_CHECK). The twin is built from the same build copy, mapping.cpp
# and further sources with the host compiler, in 32 bits (long and pointers as on the target),
# with unsigned char as on ARM and with the address and undefined-behaviour sanitizers, plus the
# program's own definitions and options that are not the target's (-m..., -specs). A small harness
# (vmm_twin_harness.cpp) runs it cycle by cycle for vmmsim --host-twin.
#
# The twin is the target <program>_twin, outside "all": the test <program>_twin_build builds it
# for the scenario tests that need it, so that a program the twin refuses (inline assembly) fails
# those tests alone. Needs the Debian packages g++-multilib, lib32asan8 and lib32ubsan1; without
# them, the configuration warns and the host tests are added but disabled.
#
# Cache options:
#   VMM_HOST_CXX       the host's C++ compiler (default: g++ on PATH)
#   VMM_HOST_OBJCOPY   its objcopy, which renames the entry function (default: objcopy)

include_guard(GLOBAL)

set(_VMM_HOST_CHECK_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(_VMM_HOST_CHECK_PACKAGES "g++-multilib lib32asan8 lib32ubsan1")

# Whether the host compiler builds and runs a 32-bit sanitized program; asked once per build tree
# while it does, again after each failure, so that installing the packages is enough.
function(_vmm_host_check_works out)
  if(VMM_HOST_CHECK_WORKS)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  find_program(VMM_HOST_CXX NAMES g++ c++ DOC "The host's C++ compiler for vmm_add_host_check()")
  find_program(VMM_HOST_OBJCOPY NAMES objcopy DOC "The host's objcopy for vmm_add_host_check()")
  set(${out} FALSE PARENT_SCOPE)
  if(NOT VMM_HOST_CXX OR NOT VMM_HOST_OBJCOPY)
    return()
  endif()
  set(probe_dir "${CMAKE_BINARY_DIR}/CMakeFiles/vmm_host_check_probe")
  file(MAKE_DIRECTORY "${probe_dir}")
  file(WRITE "${probe_dir}/probe.cpp" "int main(int argc, char**) { return argc - 1; }\n")
  execute_process(
    COMMAND "${VMM_HOST_CXX}" -m32 -fsanitize=address,undefined probe.cpp -o probe
    WORKING_DIRECTORY "${probe_dir}" RESULT_VARIABLE built OUTPUT_QUIET ERROR_QUIET
    TIMEOUT 120)
  if(NOT built EQUAL 0)
    return()
  endif()
  execute_process(COMMAND "${probe_dir}/probe" RESULT_VARIABLE ran OUTPUT_QUIET ERROR_QUIET
    TIMEOUT 60)
  if(ran EQUAL 0)
    set(VMM_HOST_CHECK_WORKS TRUE CACHE INTERNAL "")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(vmm_add_host_check program)
  if(NOT TARGET ${program})
    message(FATAL_ERROR "vmm_add_host_check(${program}): ${program} is no target; "
      "call vmm_add_program(${program} ...) first")
  endif()
  get_property(done GLOBAL PROPERTY VMM_HOST_CHECK_${program} SET)
  if(done)
    return()
  endif()
  _vmm_host_check_works(works)
  if(NOT works)
    message(WARNING "vmm_add_host_check(${program}): the host compiler cannot build a 32-bit "
      "program with the sanitizers, so the host check of ${program} does not run; install the "
      "Debian packages ${_VMM_HOST_CHECK_PACKAGES}")
    set_property(GLOBAL PROPERTY VMM_HOST_CHECK_${program} FALSE)
    return()
  endif()
  set_property(GLOBAL PROPERTY VMM_HOST_CHECK_${program} TRUE)

  get_target_property(mapping_dir ${program} VMM_MAPPING_DIR)
  get_target_property(source ${program} VMM_SOURCE)
  get_target_property(sources ${program} VMM_SOURCES)
  get_target_property(entry ${program} VMM_ENTRY)
  get_target_property(binary_dir ${program} BINARY_DIR)
  if(NOT sources)
    set(sources)
  endif()
  # Not named as the target: the Makefile generators would take the one for the other.
  set(twin "${binary_dir}/${program}.twin")
  set(config_type "${CMAKE_BUILD_TYPE}")
  string(TOUPPER "${config_type}" config_type)
  # What the build script needs, with the program's properties as the generator resolves them.
  set(settings "${binary_dir}/${program}_twin_$<CONFIG>.cmake")
  file(GENERATE OUTPUT "${settings}" CONTENT "\
set(VMM_TWIN_CXX [=[${VMM_HOST_CXX}]=])
set(VMM_TWIN_OBJCOPY [=[${VMM_HOST_OBJCOPY}]=])
set(VMM_TWIN_ENTRY [=[${entry}]=])
set(VMM_TWIN_OUTPUT [=[${twin}]=])
set(VMM_TWIN_WORK_DIR [=[${binary_dir}/${program}_twin.dir]=])
set(VMM_TWIN_SOURCE [=[${source}]=])
set(VMM_TWIN_SOURCES [=[${sources}]=])
set(VMM_TWIN_BUILD_SOURCE [=[${mapping_dir}/build_source.cpp]=])
set(VMM_TWIN_MAPPING_SOURCE [=[${mapping_dir}/mapping.cpp]=])
set(VMM_TWIN_MAPPING_HEADER [=[${mapping_dir}/mapping.h]=])
set(VMM_TWIN_HARNESS [=[${_VMM_HOST_CHECK_DIR}/vmm_twin_harness.cpp]=])
set(VMM_TWIN_INCLUDES [=[$<TARGET_PROPERTY:${program},INCLUDE_DIRECTORIES>]=])
set(VMM_TWIN_DEFINITIONS [=[$<TARGET_PROPERTY:${program},COMPILE_DEFINITIONS>]=])
set(VMM_TWIN_FLAGS [=[${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config_type}}]=])
set(VMM_TWIN_OPTIONS [=[$<TARGET_PROPERTY:${program},COMPILE_OPTIONS>]=])
")
  add_custom_command(
    OUTPUT "${twin}"
    COMMAND "${CMAKE_COMMAND}" "-DVMM_TWIN_SETTINGS=${settings}"
            -P "${_VMM_HOST_CHECK_DIR}/vmm_host_build.cmake"
    DEPENDS ${program} "${settings}" "${_VMM_HOST_CHECK_DIR}/vmm_twin_harness.cpp"
            "${_VMM_HOST_CHECK_DIR}/vmm_host_build.cmake"
    COMMENT "host build: ${program}_twin, sanitized"
    VERBATIM)
  add_custom_target(${program}_twin DEPENDS "${twin}")
  set_target_properties(${program} PROPERTIES VMM_TWIN_FILE "${twin}")

  _vmm_add_build_test(${program}_twin_build ${program}_twin vmm_twin_${program}
    FIXTURES_REQUIRED vmm_build_${program})
endfunction()

# The test <test>_host of vmm_add_simulation_test(... HOST_CHECK): the scenario run on the
# program and its twin side by side. `arguments` are the scenario's options for vmmsim.
function(_vmm_add_host_test test program arguments)
  vmm_add_host_check(${program})
  get_property(works GLOBAL PROPERTY VMM_HOST_CHECK_${program})
  if(NOT works OR NOT TARGET VmmTools::vmmsim)
    add_test(NAME ${test}_host COMMAND "${CMAKE_COMMAND}" -E echo
      "the host check needs vmmsim and the packages ${_VMM_HOST_CHECK_PACKAGES}")
    set_tests_properties(${test}_host PROPERTIES DISABLED TRUE)
    return()
  endif()
  get_target_property(twin ${program} VMM_TWIN_FILE)
  get_target_property(source ${program} VMM_SOURCE)
  add_test(NAME ${test}_host
    COMMAND VmmTools::vmmsim ${arguments} --host-twin "${twin}" --map-source "${source}"
            "$<TARGET_FILE:${program}>"
            "$<TARGET_PROPERTY:${program},VMM_IMAGE_FILE>")
  set_tests_properties(${test}_host PROPERTIES
    FIXTURES_REQUIRED "vmm_build_${program};vmm_twin_${program}")
endfunction()
