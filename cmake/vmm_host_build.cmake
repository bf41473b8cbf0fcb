# Builds the twin of vmm_add_host_check(): cmake -DVMM_TWIN_SETTINGS=<file> -P vmm_host_build.cmake
# The settings file (written by vmm_add_host_check()) names the compiler, the sources and the
# program's definitions and options.

include("${VMM_TWIN_SETTINGS}")

# The target's own options (-mcpu, -mthumb, -mfloat-abi, -specs=...) mean nothing on the host.
separate_arguments(flags UNIX_COMMAND "${VMM_TWIN_FLAGS}")
set(options)
foreach(option ${flags} ${VMM_TWIN_OPTIONS})
  if(NOT option MATCHES "^(-m|-specs|--specs)")
    list(APPEND options "${option}")
  endif()
endforeach()
set(common -m32 -funsigned-char -fsanitize=address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer -g)
foreach(directory ${VMM_TWIN_INCLUDES})
  list(APPEND common "-I${directory}")
endforeach()
foreach(definition ${VMM_TWIN_DEFINITIONS})
  list(APPEND common "-D${definition}")
endforeach()

# Inline assembly is the target's instructions: the host cannot run it, and a twin without it
# would test another program. Scanned: the program's sources and the headers they include from
# outside the system's directories (the compiler's -MM list), but not the generated files.
get_filename_component(generated "${VMM_TWIN_MAPPING_HEADER}" DIRECTORY)
set(scanned ${VMM_TWIN_SOURCE} ${VMM_TWIN_SOURCES})
foreach(source "${VMM_TWIN_BUILD_SOURCE}" ${VMM_TWIN_SOURCES})
  execute_process(
    COMMAND "${VMM_TWIN_CXX}" ${options} ${common} -MM -MG "${source}"
    OUTPUT_VARIABLE dependencies RESULT_VARIABLE result ERROR_QUIET)
  if(result EQUAL 0)
    string(REPLACE "\\\n" " " dependencies "${dependencies}")
    string(REGEX REPLACE "^[^:]*:" "" dependencies "${dependencies}")
    separate_arguments(dependencies UNIX_COMMAND "${dependencies}")
    foreach(file ${dependencies})
      get_filename_component(file "${file}" ABSOLUTE)
      string(FIND "${file}" "${generated}/" inside)
      if(NOT inside EQUAL 0 AND EXISTS "${file}")
        list(APPEND scanned "${file}")
      endif()
    endforeach()
  endif()
endforeach()
list(REMOVE_DUPLICATES scanned)
foreach(file ${scanned})
  file(STRINGS "${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "(^|[^A-Za-z0-9_])(asm|__asm|__asm__)[ \t]*(volatile|__volatile__|goto)?[ \t]*\\(")
      message("${file}:${number}: error: inline assembly runs on the target alone: the host "
        "check cannot build this program")
      message(FATAL_ERROR "no host build of ${file}")
    endif()
  endforeach()
endforeach()

file(MAKE_DIRECTORY "${VMM_TWIN_WORK_DIR}")
function(compile source object)
  execute_process(
    COMMAND "${VMM_TWIN_CXX}" ${options} ${common} -c "${source}" -o "${object}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the host build of ${source} failed")
  endif()
endfunction()

set(objects)
compile("${VMM_TWIN_BUILD_SOURCE}" "${VMM_TWIN_WORK_DIR}/program.o")
# The entry function keeps its name in the program; the harness has main.
execute_process(
  COMMAND "${VMM_TWIN_OBJCOPY}" "--redefine-sym=${VMM_TWIN_ENTRY}=vmmTwinEntry"
          "${VMM_TWIN_WORK_DIR}/program.o"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objcopy cannot rename ${VMM_TWIN_ENTRY} in the host build")
endif()
list(APPEND objects "${VMM_TWIN_WORK_DIR}/program.o")
compile("${VMM_TWIN_MAPPING_SOURCE}" "${VMM_TWIN_WORK_DIR}/mapping.o")
list(APPEND objects "${VMM_TWIN_WORK_DIR}/mapping.o")
set(index 0)
foreach(source ${VMM_TWIN_SOURCES})
  compile("${source}" "${VMM_TWIN_WORK_DIR}/source_${index}.o")
  list(APPEND objects "${VMM_TWIN_WORK_DIR}/source_${index}.o")
  math(EXPR index "${index} + 1")
endforeach()
# mapping.h declares only the structures that have members; the harness exchanges the others as
# no bytes.
file(READ "${VMM_TWIN_MAPPING_HEADER}" header)
foreach(structure in out inOut)
  string(TOUPPER "${structure}" upper)
  if(header MATCHES "extern ${structure}_type ")
    list(APPEND common "-DVMM_TWIN_HAS_${upper}=1")
  endif()
endforeach()
compile("${VMM_TWIN_HARNESS}" "${VMM_TWIN_WORK_DIR}/harness.o")
list(APPEND objects "${VMM_TWIN_WORK_DIR}/harness.o")
execute_process(
  COMMAND "${VMM_TWIN_CXX}" ${options} ${common} ${objects} -o "${VMM_TWIN_OUTPUT}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the host build's link failed")
endif()
