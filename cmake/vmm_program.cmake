# vmm_add_program(): builds a VMM user program into a packed image inside a firmware project
# that uses a cross toolchain file. Brought in by find_package(VmmTools), which also defines the
# host programs VmmTools::mapcheck, VmmTools::bindscan and VmmTools::imgpack that it runs.
#
#   vmm_add_program(<name>
#     SOURCE <file.cpp>          the user program with its map statements
#     [EDS <file.eds>]           the drive's device description (EDS or DCF): mapcheck checks
#                                each statement against its object dictionary
#     [ENV_DIR <dir>]            holds mapping.h.skel and mapping.cpp.skel
#                                (default: the skeletons installed with the tools)
#     [SOURCES <file>...]        further sources of the program; they may include "mapping.h"
#     [VMM_VERSION <digit>]      stamps the VMM version byte of the image
#     [ENTRY <symbol>]           the program's entry point (default: main)
#     [LINKER_SCRIPT <file>])    replaces the layout made from vmm_program.ld.in, and with it
#                                its checks (no global constructors, no unplaced sections)
#
# The program is compiled with -g always (debug information never reaches the image) and with
# byte columns, as editors count them; when the project sets no build type, it is optimised for
# size (-Os, NDEBUG) on its own, without touching the project's other targets. A link that fails on
# the layout's checks says which file and line of the program caused it (vmm_link.cmake).
#
# Before bindscan, mapcheck checks the map statements (against EDS when given) and prints its
# findings into the build output; an error fails the build. Cache options:
#   VMM_DIAGNOSTICS_FORMAT   gcc (default) or msvc: the form of mapcheck's diagnostics
#   VMM_WARNINGS_AS_ERRORS   mapcheck's warnings fail the build as well (--werror)
#
# Products, in the current binary directory:
#   <name>.elf  the target <name>, an ordinary executable target (link libraries to it as usual)
#   <name>.ld   its linker script, unless LINKER_SCRIPT is given
#   <name>.bin  its raw binary
#   <name>.usr  the packed image, built by the target <name>_image, part of "all"
#   <name>_mapping/  what bindscan writes: build.cpp, mapping.h, mapping.cpp, mapping.txt; and
#               build_source.cpp, the build copy behind a #line directive naming the source and
#               with each line's indentation put back (sourcecopy), which is compiled in place of
#               build.cpp
# The target <name> carries the paths in its properties VMM_IMAGE_FILE, VMM_BINARY_FILE and
# VMM_MAPPING_DIR.
#
# <name> may hold ASCII letters, digits, '_', '.', '+' and '-'; the build directory no '#'.
# -flto works: In, Out and InOut count as used from outside, as the controller uses them.

include_guard(GLOBAL)

set(_VMM_PROGRAM_DIR "${CMAKE_CURRENT_LIST_DIR}")

set(VMM_DIAGNOSTICS_FORMAT gcc CACHE STRING
  "Form of mapcheck's diagnostics in the build output: gcc or msvc")
set_property(CACHE VMM_DIAGNOSTICS_FORMAT PROPERTY STRINGS gcc msvc)
option(VMM_WARNINGS_AS_ERRORS "mapcheck's warnings fail the build" OFF)

# One argument of the link launcher as the generator's link rule must hold it. Ninja reads '$'
# first, then a shell runs the rule: single quotes keep the shell from reading anything but the
# quote itself. The Makefile generators' link script is split into arguments without a shell.
function(_vmm_launcher_argument argument out)
  if(CMAKE_GENERATOR MATCHES "Ninja" AND NOT CMAKE_HOST_WIN32)
    string(REPLACE "'" "'\\''" argument "${argument}")
    set(argument "'${argument}'")
  else()
    set(argument "\"${argument}\"")
  endif()
  if(CMAKE_GENERATOR MATCHES "Ninja")
    string(REPLACE "$" "$$" argument "${argument}")
  endif()
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()

function(vmm_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg
    "" "SOURCE;EDS;ENV_DIR;VMM_VERSION;ENTRY;LINKER_SCRIPT" "SOURCES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vmm_add_program(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCE)
    message(FATAL_ERROR "vmm_add_program(${name}): SOURCE is required")
  endif()
  # The name becomes targets (<name>_mapcheck, <name>_image), files and a ctest fixture: outside
  # these characters a build tool or ctest splits or misreads it.
  if(NOT name MATCHES "^[A-Za-z0-9_.+-]+$")
    message(FATAL_ERROR "vmm_add_program(${name}): a program's name may hold only ASCII "
      "letters, digits, '_', '.', '+' and '-', since its targets and files are named after it")
  endif()
  # CMake refuses a '#' in a file that a build rule makes, and every product lands here.
  if(CMAKE_CURRENT_BINARY_DIR MATCHES "#")
    message(FATAL_ERROR "vmm_add_program(${name}): the build directory "
      "'${CMAKE_CURRENT_BINARY_DIR}' holds a hash sign ('#'), which CMake cannot take in the "
      "name of a file that the build makes; choose another build directory")
  endif()
  if(NOT TARGET VmmTools::mapcheck OR NOT TARGET VmmTools::bindscan
     OR NOT TARGET VmmTools::imgpack OR NOT TARGET VmmTools::sourcecopy)
    message(FATAL_ERROR "vmm_add_program(${name}): call find_package(VmmTools) first")
  endif()
  if(NOT VMM_DIAGNOSTICS_FORMAT MATCHES "^(gcc|msvc)$")
    message(FATAL_ERROR
      "VMM_DIAGNOSTICS_FORMAT must be gcc or msvc, not '${VMM_DIAGNOSTICS_FORMAT}'")
  endif()
  if(NOT arg_ENV_DIR)
    set(arg_ENV_DIR "${VMM_TOOLS_ENV_DIR}")
  endif()
  if(NOT arg_ENTRY)
    set(arg_ENTRY main)
  endif()
  # bindscan's version mode would take any single character (a non-digit as 0); a typo here
  # should stop the configuration instead.
  if(DEFINED arg_VMM_VERSION AND NOT arg_VMM_VERSION MATCHES "^[0-9]$")
    message(FATAL_ERROR
      "vmm_add_program(${name}): VMM_VERSION must be one digit, not '${arg_VMM_VERSION}'")
  endif()
  if(NOT arg_ENTRY MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "vmm_add_program(${name}): ENTRY '${arg_ENTRY}' is no symbol name")
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "vmm_add_program(${name}): the toolchain has no objcopy")
  endif()

  # A path that the build cannot take fails here rather than later with a lexing error of the
  # build tool: a ';' splits it in CMake's lists, a newline ends a build rule, and outside Windows
  # a backslash is a character of the name that CMake's normalisation turns into a separator.
  # Only the raw arguments still show all three.
  math(EXPR last_argument "${ARGC} - 1")
  foreach(i RANGE 1 ${last_argument})
    set(path "${ARGV${i}}")
    if(path MATCHES ";")
      set(character "a semicolon (';')")
    elseif(path MATCHES "\n")
      set(character "a newline")
    elseif(NOT CMAKE_HOST_WIN32 AND path MATCHES "\\\\")
      set(character "a backslash ('\\')")
    else()
      continue()
    endif()
    message(FATAL_ERROR "vmm_add_program(${name}): the path '${path}' holds ${character}, which "
      "the build cannot take; rename the file or directory")
  endforeach()

  get_filename_component(source "${arg_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(source_dir "${source}" DIRECTORY)
  get_filename_component(env_dir "${arg_ENV_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(eds)
  if(arg_EDS)
    get_filename_component(eds "${arg_EDS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(layout_options)
  if(arg_LINKER_SCRIPT)
    get_filename_component(linker_script "${arg_LINKER_SCRIPT}" ABSOLUTE
      BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  else()
    # The layout names every section a program may hold; any other one is a mistake.
    set(layout_options "LINKER:--orphan-handling=error")
    # Compiled with -ffunction-sections, the entry function has a section of its own, which the
    # layout puts first.
    set(linker_script "${CMAKE_CURRENT_BINARY_DIR}/${name}.ld")
    set(VMM_ENTRY "${arg_ENTRY}")
    configure_file("${_VMM_PROGRAM_DIR}/vmm_program.ld.in" "${linker_script}" @ONLY)
  endif()
  foreach(file "${source}" "${env_dir}/mapping.h.skel" "${env_dir}/mapping.cpp.skel"
               "${linker_script}" ${eds})
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "vmm_add_program(${name}): ${file} does not exist")
    endif()
  endforeach()

  set(mapping_dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_mapping")
  # A source among the generated files would be overwritten by the build that reads it (an
  # in-source build that names its own build_source.cpp piles up #line directives).
  get_filename_component(real_mapping_dir "${mapping_dir}" REALPATH)
  foreach(file "${arg_SOURCE}" ${arg_SOURCES})
    get_filename_component(real_file "${file}" REALPATH BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(FIND "${real_file}/" "${real_mapping_dir}/" position)
    if(position EQUAL 0)
      message(FATAL_ERROR "vmm_add_program(${name}): the source ${file} lies in "
        "${mapping_dir}, where the build writes the program's generated files; name the "
        "program's own source")
    endif()
  endforeach()
  set(bin "${CMAKE_CURRENT_BINARY_DIR}/${name}.bin")
  set(usr "${CMAKE_CURRENT_BINARY_DIR}/${name}.usr")
  # bindscan writes mapping.txt last, and not at all when it fails; listed first, it is the file
  # the build tool checks, so a failed run (which may leave build.cpp behind) is repeated.
  # The compiler gets build_source.cpp instead of build.cpp: the same text, but its messages and
  # the debug information name the user's source.
  set(build_source "${mapping_dir}/build_source.cpp")
  set(generated
    "${mapping_dir}/mapping.txt" "${mapping_dir}/build.cpp"
    "${mapping_dir}/mapping.h" "${mapping_dir}/mapping.cpp" "${build_source}")

  # mapcheck runs before bindscan, as a target of its own: a change of the EDS alone checks the
  # statements again without regenerating and recompiling the program. The stamp is written only
  # when mapcheck passes, so a failed check is repeated by the next build. The options file
  # changes with the cache options, so that switching them runs mapcheck again.
  set(mapcheck_arguments --format "${VMM_DIAGNOSTICS_FORMAT}")
  if(VMM_WARNINGS_AS_ERRORS)
    list(APPEND mapcheck_arguments --werror)
  endif()
  if(eds)
    list(APPEND mapcheck_arguments --eds "${eds}")
  endif()
  set(mapcheck_options "${CMAKE_CURRENT_BINARY_DIR}/${name}_mapcheck.options")
  set(mapcheck_stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}_mapcheck.stamp")
  set(previous_options "")
  if(EXISTS "${mapcheck_options}")
    file(READ "${mapcheck_options}" previous_options)
  endif()
  if(NOT previous_options STREQUAL "${mapcheck_arguments}\n")
    file(WRITE "${mapcheck_options}" "${mapcheck_arguments}\n")
  endif()
  add_custom_command(
    OUTPUT "${mapcheck_stamp}"
    COMMAND VmmTools::mapcheck ${mapcheck_arguments} "${source}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${mapcheck_stamp}"
    DEPENDS "${source}" ${eds} "${mapcheck_options}" "$<TARGET_FILE:VmmTools::mapcheck>"
    COMMENT "mapcheck: map statements of ${arg_SOURCE}"
    VERBATIM)
  add_custom_target(${name}_mapcheck DEPENDS "${mapcheck_stamp}")

  add_custom_command(
    OUTPUT ${generated}
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${mapping_dir}"
    COMMAND VmmTools::bindscan "${env_dir}" "${source}" "${mapping_dir}"
    COMMAND VmmTools::sourcecopy "${mapping_dir}/build.cpp" "${source}" "${build_source}"
    DEPENDS "${source}" "${env_dir}/mapping.h.skel" "${env_dir}/mapping.cpp.skel"
            "$<TARGET_FILE:VmmTools::bindscan>" "$<TARGET_FILE:VmmTools::sourcecopy>"
    COMMENT "bindscan: map statements of ${arg_SOURCE}"
    VERBATIM)

  add_executable(${name} ${generated} ${arg_SOURCES} "${_VMM_PROGRAM_DIR}/vmm_runtime.cpp")
  add_dependencies(${name} ${name}_mapcheck)
  set_source_files_properties("${mapping_dir}/build.cpp" PROPERTIES HEADER_FILE_ONLY ON)
  set_target_properties(${name} PROPERTIES
    SUFFIX ".elf"
    LINK_DEPENDS "${linker_script}"
    VMM_IMAGE_FILE "${usr}"
    VMM_BINARY_FILE "${bin}"
    VMM_MAPPING_DIR "${mapping_dir}"
    VMM_SOURCE "${source}"
    VMM_ENTRY "${arg_ENTRY}")
  # build.cpp lives apart from the source, so the source's own directory must stay searchable;
  # the generated mapping.h comes first.
  target_include_directories(${name} PRIVATE "${mapping_dir}" "${source_dir}")
  # Debug information for debuggers and addr2line, and for the link's own explanations; it never
  # reaches the image. Columns in bytes, as editors count them (GCC counts a tab up to the next
  # multiple of 8 otherwise).
  target_compile_options(${name} PRIVATE -ffunction-sections -fdata-sections -g
                         $<$<COMPILE_LANGUAGE:C,CXX>:-fdiagnostics-column-unit=byte>)
  # Without a build type CMake adds no optimisation at all, which nearly doubles a small image:
  # then the program is built as MinSizeRel would build it.
  if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    target_compile_options(${name} PRIVATE -Os)
    target_compile_definitions(${name} PRIVATE NDEBUG)
  endif()
  # No startup code: the program starts at its entry symbol, which must therefore exist; the
  # linker script keeps the mapped variables however little the code uses them.
  # CMake escapes a '$' of a link option once too often, for Ninja and the Makefile generators
  # alike: the linker script is named relative to the directory that the link runs in (the
  # current binary directory for Makefiles, the top one for Ninja), below which the build
  # directory's own name plays no part.
  set(linker_script_option "${linker_script}")
  set(link_directory "")
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(link_directory "${CMAKE_CURRENT_BINARY_DIR}")
  elseif(CMAKE_GENERATOR MATCHES "Ninja")
    set(link_directory "${CMAKE_BINARY_DIR}")
  endif()
  if(NOT link_directory STREQUAL "")
    file(RELATIVE_PATH linker_script_option "${link_directory}" "${linker_script}")
  endif()
  if(linker_script_option MATCHES "[$]")
    message(FATAL_ERROR "vmm_add_program(${name}): the path '${linker_script_option}' holds a "
      "dollar sign ('$'), which CMake cannot pass to the linker; rename the file or directory")
  endif()
  # The controller reads Out and InOut and writes In, which no code of the program shows: named
  # as undefined on the command line, the structures count as used from outside, so that link
  # time optimisation (-flto) keeps them and every store into them.
  target_link_options(${name} PRIVATE
    -nostartfiles
    "-T${linker_script_option}"
    "LINKER:--entry=${arg_ENTRY}"
    "LINKER:--require-defined=${arg_ENTRY}"
    "LINKER:--undefined=In"
    "LINKER:--undefined=Out"
    "LINKER:--undefined=InOut"
    "LINKER:--gc-sections"
    ${layout_options})

  # A failed link is explained in the user's terms: which call reaches a system hook, which global
  # needs a constructor, which function sits in an unplaced section (vmm_link.cmake). Makefile and
  # Ninja generators run the link through the launcher; the others show the linker's own lines.
  set(sources_for_link "${source}")
  foreach(other ${arg_SOURCES})
    get_filename_component(other "${other}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND sources_for_link "${other}")
  endforeach()
  list(REMOVE_AT sources_for_link 0)
  set_target_properties(${name} PROPERTIES VMM_SOURCES "${sources_for_link}")
  list(INSERT sources_for_link 0 "${source}")
  string(REGEX REPLACE "objdump(\\.exe|)$" "c++filt\\1" cxxfilt "${CMAKE_OBJDUMP}")
  string(REGEX REPLACE "objdump(\\.exe|)$" "addr2line\\1" addr2line "${CMAKE_OBJDUMP}")
  set(link_settings "${CMAKE_CURRENT_BINARY_DIR}/${name}_link.cmake")
  file(CONFIGURE OUTPUT "${link_settings}" CONTENT [==[
# Written by vmm_add_program() for the link launcher of @name@.
set(VMM_LINK_SOURCE [=[@source@]=])
set(VMM_LINK_BUILD_SOURCE [=[@build_source@]=])
set(VMM_LINK_SOURCES [=[@sources_for_link@]=])
set(VMM_LINK_SOURCE_DIR [=[@CMAKE_CURRENT_SOURCE_DIR@]=])
set(VMM_LINK_TOP_SOURCE_DIR [=[@CMAKE_SOURCE_DIR@]=])
set(VMM_LINK_BINARY_DIR [=[@CMAKE_CURRENT_BINARY_DIR@]=])
set(VMM_LINK_OBJDUMP [=[@CMAKE_OBJDUMP@]=])
set(VMM_LINK_ADDR2LINE [=[@addr2line@]=])
set(VMM_LINK_CXXFILT [=[@cxxfilt@]=])
set(VMM_LINK_MAP [=[@CMAKE_CURRENT_BINARY_DIR@/@name@_link_failure.map]=])
]==] @ONLY)
  # The launcher goes into the build files as written, unlike the link command behind it: each
  # argument is quoted here for what reads it (_vmm_launcher_argument).
  set(launcher)
  foreach(argument "${CMAKE_COMMAND}" "-DVMM_LINK_SETTINGS=${link_settings}" -P
                   "${_VMM_PROGRAM_DIR}/vmm_link.cmake" --)
    _vmm_launcher_argument("${argument}" quoted)
    string(APPEND launcher "${quoted} ")
  endforeach()
  string(STRIP "${launcher}" launcher)
  set_target_properties(${name} PROPERTIES RULE_LAUNCH_LINK "${launcher}")

  add_custom_command(
    OUTPUT "${bin}"
    COMMAND "${CMAKE_OBJCOPY}" -O binary "$<TARGET_FILE:${name}>" "${bin}"
    DEPENDS ${name}
    COMMENT "objcopy: raw binary ${name}.bin"
    VERBATIM)

  # imgpack leaves an empty file behind when it fails; packing under a temporary name keeps a
  # failed image from passing for a finished one.
  set(partial "${usr}.part")
  set(stamp_command)
  set(stamp_depends)
  if(DEFINED arg_VMM_VERSION)
    set(stamp_command COMMAND VmmTools::bindscan "${partial}" "${arg_VMM_VERSION}")
    set(stamp_depends "$<TARGET_FILE:VmmTools::bindscan>")
  endif()
  add_custom_command(
    OUTPUT "${usr}"
    COMMAND VmmTools::imgpack "${bin}" "${mapping_dir}/mapping.txt" "${partial}"
    ${stamp_command}
    COMMAND "${CMAKE_COMMAND}" -E rename "${partial}" "${usr}"
    DEPENDS "${bin}" "${mapping_dir}/mapping.txt" "$<TARGET_FILE:VmmTools::imgpack>"
            ${stamp_depends}
    COMMENT "imgpack: packed image ${name}.usr"
    VERBATIM)
  add_custom_target(${name}_image ALL DEPENDS "${usr}")
endfunction()
