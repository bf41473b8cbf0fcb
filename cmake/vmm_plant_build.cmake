# Builds a unit of vmm_add_plant(): cmake -DVMM_PLANT_SETTINGS=<file> -P vmm_plant_build.cmake
# The settings file (written by vmm_add_plant()) names the compiler, the sources and the output.

include("${VMM_PLANT_SETTINGS}")

set(work "${VMM_PLANT_WORK_DIR}")
set(common -std=c++17 -fPIC -O2 -fvisibility=hidden -fvisibility-inlines-hidden)
foreach(directory ${VMM_PLANT_INCLUDES})
  list(APPEND common "-I${directory}")
endforeach()
# Every compiler run has a time limit: a build never hangs on one.
set(limit 600)

set(dependencies "")
function(compile source object)
  execute_process(
    COMMAND "${VMM_PLANT_CXX}" ${common} ${VMM_PLANT_OPTIONS} ${ARGN} -MD -MF "${object}.d"
            -c "${source}" -o "${object}"
    RESULT_VARIABLE result TIMEOUT ${limit})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "vmm_add_plant(${VMM_PLANT_NAME}): the build of ${source} failed")
  endif()
  # The compiler's rule names the object; the unit's depends on the same files.
  file(READ "${object}.d" rule)
  string(REGEX REPLACE "^[^:]*:" "" rule "${rule}")
  string(REPLACE "\\\n" " " rule "${rule}")
  string(STRIP "${rule}" rule)
  set(dependencies "${dependencies} ${rule}" PARENT_SCOPE)
endfunction()

set(objects)
set(index 0)
foreach(source ${VMM_PLANT_SOURCES})
  compile("${source}" "${work}/source_${index}.o")
  list(APPEND objects "${work}/source_${index}.o")
  math(EXPR index "${index} + 1")
endforeach()
compile("${VMM_PLANT_UNIT_SOURCE}" "${work}/unit.o" "-DVMM_PLANT_IDENTIFIER=\"${VMM_PLANT_NAME}\"")
compile("${VMM_PLANT_DESCRIBE_SOURCE}" "${work}/describe.o")

set(stage "${work}/unit")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}/binaries/linux64")
# -z defs: a model without VMM_PLANT fails here, not when vmmsim loads it.
execute_process(
  COMMAND "${VMM_PLANT_CXX}" -shared -Wl,-z,defs ${VMM_PLANT_OPTIONS} ${objects} "${work}/unit.o"
          -o "${stage}/binaries/linux64/${VMM_PLANT_NAME}.so"
  RESULT_VARIABLE result TIMEOUT ${limit})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vmm_add_plant(${VMM_PLANT_NAME}): the unit's link failed; does a "
    "source name the model with VMM_PLANT(<class>)?")
endif()
execute_process(
  COMMAND "${VMM_PLANT_CXX}" ${VMM_PLANT_OPTIONS} ${objects} "${work}/unit.o" "${work}/describe.o"
          -o "${work}/describe"
  RESULT_VARIABLE result TIMEOUT ${limit})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vmm_add_plant(${VMM_PLANT_NAME}): the description program's link failed")
endif()
# The model's constructor runs here: a bound, in case it never returns.
execute_process(
  COMMAND "${work}/describe" "${stage}/modelDescription.xml"
  RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vmm_add_plant(${VMM_PLANT_NAME}): the model's declarations make no unit")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${work}/unit.fmu" --format=zip
          modelDescription.xml binaries
  WORKING_DIRECTORY "${stage}" RESULT_VARIABLE result TIMEOUT ${limit})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vmm_add_plant(${VMM_PLANT_NAME}): the zip of the unit failed")
endif()
file(RENAME "${work}/unit.fmu" "${VMM_PLANT_OUTPUT}")

string(REPLACE " " "\\ " target "${VMM_PLANT_OUTPUT}")
file(WRITE "${work}/unit.d" "${target}:${dependencies}\n")
