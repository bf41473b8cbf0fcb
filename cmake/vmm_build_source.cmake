# Run by vmm_add_program() after each bindscan run (cmake -P):
#
#   cmake -DBUILD_COPY=<build.cpp> -DSOURCE=<user's source> -DOUTPUT=<file> -P vmm_build_source.cmake
#
# Writes OUTPUT: a #line directive that names the user's source, then the text of bindscan's
# build copy. The build copy has one line for each line of the source, so the compiler's
# messages and the debug information name the user's own file at the right line, not a copy that
# the next build overwrites. The build copy itself is left as it is.
cmake_minimum_required(VERSION 3.18)

foreach(variable BUILD_COPY SOURCE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "vmm_build_source.cmake: ${variable} is not set")
  endif()
endforeach()

# The path as a C string literal.
string(REPLACE "\\" "\\\\" quoted "${SOURCE}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")

# A UTF-8 byte order mark is skipped by the compiler only at the very start of a file: it stays
# in front of the directive.
file(READ "${BUILD_COPY}" head LIMIT 3 HEX)
if(head STREQUAL "efbbbf")
  string(ASCII 239 187 191 bom)
  file(READ "${BUILD_COPY}" text OFFSET 3)
else()
  set(bom "")
  file(READ "${BUILD_COPY}" text)
endif()
file(WRITE "${OUTPUT}" "${bom}#line 1 \"${quoted}\"\n${text}")
