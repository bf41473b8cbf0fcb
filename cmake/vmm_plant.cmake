# vmm_add_plant(): an FMI 2.0 Co-Simulation unit (.fmu) built from C++ sources with the host's
# compiler, for vmm_add_simulation_test(... PLANT <name>). Brought in by find_package(VmmTools).
#
#   vmm_add_plant(<name>
#     SOURCES <file.cpp>...          the model: a class derived from vmm::Plant (vmm/plant.h)
#                                    and VMM_PLANT(<class>) once
#     [INCLUDE_DIRECTORIES <dir>...] further directories for the sources' #include
#     [OPTIONS <option>...])         further compiler options, e.g. -Wall
#
# <name> is the unit's model identifier, so it must be a C identifier. The target <name> builds
# ${CMAKE_CURRENT_BINARY_DIR}/<name>.fmu: binaries/linux64/<name>.so, which holds the sources
# and the toolchain's fmi2... functions (vmm_plant_unit.cpp), and modelDescription.xml, which a
# program built from the same objects writes from the model's declarations. Sources are relative
# to CMAKE_CURRENT_SOURCE_DIR. The unit is for the machine that runs vmmsim, whatever the project
# compiles for; the compiler is VMM_HOST_CXX (default: g++ on PATH), as for the host check.

include_guard(GLOBAL)

set(_VMM_PLANT_DIR "${CMAKE_CURRENT_LIST_DIR}")
# The FMI declarations are installed beside this file; in the tools' sources they are fmi/'s.
if(EXISTS "${_VMM_PLANT_DIR}/fmi2_api.h")
  set(_VMM_PLANT_FMI_DIR "${_VMM_PLANT_DIR}")
else()
  set(_VMM_PLANT_FMI_DIR "${_VMM_PLANT_DIR}/../fmi")
endif()

function(vmm_add_plant name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDE_DIRECTORIES;OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vmm_add_plant(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  # The name is the library's and the one the importers look the functions up under.
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "vmm_add_plant(${name}): the name is the unit's model identifier and "
      "must be a C identifier (letters, digits and '_', not starting with a digit)")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "vmm_add_plant(${name}): SOURCES is required")
  endif()
  find_program(VMM_HOST_CXX NAMES g++ c++ DOC "The host's C++ compiler")
  if(NOT VMM_HOST_CXX)
    message(FATAL_ERROR "vmm_add_plant(${name}): no host C++ compiler; install the Debian "
      "package g++ or set VMM_HOST_CXX")
  endif()
  set(sources)
  foreach(source ${arg_SOURCES})
    get_filename_component(file "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "vmm_add_plant(${name}): ${file} does not exist")
    endif()
    list(APPEND sources "${file}")
  endforeach()
  set(includes)
  foreach(directory ${arg_INCLUDE_DIRECTORIES})
    get_filename_component(directory "${directory}" ABSOLUTE
      BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND includes "${directory}")
  endforeach()

  set(unit "${CMAKE_CURRENT_BINARY_DIR}/${name}.fmu")
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}_plant.dir")
  set(settings "${work}/settings.cmake")
  file(MAKE_DIRECTORY "${work}")
  file(WRITE "${settings}.in" "\
set(VMM_PLANT_NAME [=[${name}]=])
set(VMM_PLANT_CXX [=[${VMM_HOST_CXX}]=])
set(VMM_PLANT_SOURCES [=[${sources}]=])
set(VMM_PLANT_INCLUDES [=[${includes};${_VMM_PLANT_DIR}/include;${_VMM_PLANT_FMI_DIR}]=])
set(VMM_PLANT_OPTIONS [=[${arg_OPTIONS}]=])
set(VMM_PLANT_UNIT_SOURCE [=[${_VMM_PLANT_DIR}/vmm_plant_unit.cpp]=])
set(VMM_PLANT_DESCRIBE_SOURCE [=[${_VMM_PLANT_DIR}/vmm_plant_describe.cpp]=])
set(VMM_PLANT_WORK_DIR [=[${work}]=])
set(VMM_PLANT_OUTPUT [=[${unit}]=])
")
  # Rewritten only when it changes, so that a new configuration alone rebuilds nothing.
  configure_file("${settings}.in" "${settings}" COPYONLY)
  # The compiler's list of the headers each source read, so that editing one rebuilds the unit.
  set(depfile)
  if(CMAKE_GENERATOR MATCHES "Ninja" OR NOT CMAKE_VERSION VERSION_LESS 3.20)
    set(depfile DEPFILE "${work}/unit.d")
  endif()
  add_custom_command(
    OUTPUT "${unit}"
    COMMAND "${CMAKE_COMMAND}" "-DVMM_PLANT_SETTINGS=${settings}"
            -P "${_VMM_PLANT_DIR}/vmm_plant_build.cmake"
    DEPENDS ${sources} "${settings}" "${_VMM_PLANT_DIR}/vmm_plant_build.cmake"
            "${_VMM_PLANT_DIR}/vmm_plant_unit.cpp" "${_VMM_PLANT_DIR}/vmm_plant_describe.cpp"
            "${_VMM_PLANT_DIR}/include/vmm/plant.h"
    ${depfile}
    COMMENT "plant: ${name}.fmu for the host"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS "${unit}")
  set_target_properties(${name} PROPERTIES VMM_PLANT_FILE "${unit}")
endfunction()

# The test <plant>_build: it builds the unit for the scenario tests that run it, as
# <program>_build builds the program.
function(_vmm_add_plant_fixture plant)
  _vmm_add_build_test(${plant}_build ${plant} vmm_plant_${plant})
endfunction()
