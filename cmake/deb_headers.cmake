# vmm_deb_headers(<target> <package> <directory>): the interface library <target> with the headers
# of the Debian package <package>, unpacked by scripts/fetch-deb-headers into <directory> below the
# build tree. For the Windows build, whose header-only libraries come from Debian's packages; the
# native build uses the installed packages instead.
function(vmm_deb_headers target package directory)
  set(headers "${CMAKE_BINARY_DIR}/${directory}")
  execute_process(COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/fetch-deb-headers" ${package} "${headers}"
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "The headers of ${package} could not be fetched into ${headers}")
  endif()
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE "${headers}/include")
endfunction()

# vmm_header_library(<target> <package> <directory> <imported> <find_package arguments>...): the
# interface library <target> with a header-only library from Debian: for the Windows build the
# headers of <package>, unpacked into <directory> (vmm_deb_headers); natively the installed
# package, found with find_package(<find_package arguments>), whose target is <imported>.
function(vmm_header_library target package directory imported)
  if(WIN32)
    vmm_deb_headers(${target} ${package} ${directory})
  else()
    find_package(${ARGN})
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${imported})
  endif()
endfunction()
