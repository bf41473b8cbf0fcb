# Installation, the VmmTools package that firmware projects find, and the Debian package.
#
# Installed layout (below the prefix):
#   bin/                      bindscan, imgpack, imginfo, mapcheck, vmmsim (not on Windows)
#   libexec/vmm_tools/        sourcecopy, which only vmm_add_program() runs
#   share/cmake/VmmTools/     the package config, vmm_program.cmake and its linker script, the
#                             arm-none-eabi toolchain file, vmm_add_plant()'s sources and
#                             include/vmm/plant.h
#   share/vmm_tools/skeletons/ the default skeletons, for vmm_add_program() without ENV_DIR
#   share/vmm_tools/examples/ the example firmware project with its skeletons in env/
#   share/vmm_tools/vmmsim.gdb the debugger's commands for vmmsim --gdb

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VMM_TOOLS_PROGRAMS bindscan imgpack)
if(TARGET imginfo)
  list(APPEND VMM_TOOLS_PROGRAMS imginfo)
endif()
if(TARGET mapcheck)
  list(APPEND VMM_TOOLS_PROGRAMS mapcheck)
endif()
# vmmsim is a Linux program: the Windows build and its ZIP have none.
if(TARGET vmmsim)
  list(APPEND VMM_TOOLS_PROGRAMS vmmsim)
  set(VMM_CONFIG_HAS_VMMSIM TRUE)
else()
  set(VMM_CONFIG_HAS_VMMSIM FALSE)
endif()
set(VMM_TOOLS_CMAKE_DIR "${CMAKE_INSTALL_DATADIR}/cmake/VmmTools")
set(VMM_TOOLS_EXAMPLES_DIR "${CMAKE_INSTALL_DATADIR}/vmm_tools/examples")
set(VMM_TOOLS_SKELETONS_DIR "${CMAKE_INSTALL_DATADIR}/vmm_tools/skeletons")
set(VMM_TOOLS_HELPER_DIR "${CMAKE_INSTALL_LIBEXECDIR}/vmm_tools")
set(VMM_TOOLS_MODULE_FILES
  "${PROJECT_SOURCE_DIR}/cmake/vmm_program.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_simulation_test.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_coverage_report.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_program.ld.in"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_link.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_runtime.cpp"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_host_check.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_host_build.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_twin_harness.cpp"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_plant.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_plant_build.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_plant_unit.cpp"
  "${PROJECT_SOURCE_DIR}/cmake/vmm_plant_describe.cpp"
  "${PROJECT_SOURCE_DIR}/fmi/fmi2_api.h"
  "${PROJECT_SOURCE_DIR}/cmake/arm_none_eabi_toolchain.cmake")

install(TARGETS ${VMM_TOOLS_PROGRAMS} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS sourcecopy RUNTIME DESTINATION "${VMM_TOOLS_HELPER_DIR}")
install(FILES ${VMM_TOOLS_MODULE_FILES} DESTINATION "${VMM_TOOLS_CMAKE_DIR}")
# vmm/plant.h, for the models of vmm_add_plant().
install(DIRECTORY "${PROJECT_SOURCE_DIR}/cmake/include" DESTINATION "${VMM_TOOLS_CMAKE_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/" DESTINATION "${VMM_TOOLS_EXAMPLES_DIR}")
# The debugger's commands for vmmsim --gdb, which the example's launch configurations load.
if(TARGET vmmsim)
  install(FILES "${PROJECT_SOURCE_DIR}/vmmsim/vmmsim.gdb"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/vmm_tools")
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/skeletons/" DESTINATION "${VMM_TOOLS_SKELETONS_DIR}")

# The firmware is built for another processor than the tools: the package must not be turned
# down for a different pointer size.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/VmmToolsConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion ARCH_INDEPENDENT)

# Sets <prefix>BINDSCAN, <prefix>IMGPACK, ... <prefix>VMMSIM, the program paths that the package
# config is made from, in the caller's scope: form with <tool> replaced by the program's name, or
# empty where this build has no such program.
function(vmm_tools_program_variables prefix form)
  foreach(tool bindscan imgpack imginfo mapcheck vmmsim)
    string(TOUPPER ${tool} upper)
    set(value "")
    if(tool IN_LIST VMM_TOOLS_PROGRAMS)
      string(REPLACE "<tool>" "${tool}" value "${form}")
    endif()
    set(${prefix}${upper} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()

# The installed config finds everything relative to its own place, so the tree can move (staging
# prefixes, DESTDIR, the .deb).
function(vmm_tools_installed_config)
  set(VMM_CONFIG_MODULE_DIR "${VMM_TOOLS_CMAKE_DIR}")
  set(VMM_CONFIG_ENV_DIR "${VMM_TOOLS_SKELETONS_DIR}")
  vmm_tools_program_variables(VMM_CONFIG_
    "${CMAKE_INSTALL_BINDIR}/<tool>${CMAKE_EXECUTABLE_SUFFIX}")
  set(VMM_CONFIG_SOURCECOPY "${VMM_TOOLS_HELPER_DIR}/sourcecopy${CMAKE_EXECUTABLE_SUFFIX}")
  configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/VmmToolsConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/install/VmmToolsConfig.cmake"
    INSTALL_DESTINATION "${VMM_TOOLS_CMAKE_DIR}"
    PATH_VARS VMM_CONFIG_MODULE_DIR VMM_CONFIG_ENV_DIR
              VMM_CONFIG_BINDSCAN VMM_CONFIG_IMGPACK VMM_CONFIG_IMGINFO VMM_CONFIG_MAPCHECK
              VMM_CONFIG_VMMSIM VMM_CONFIG_SOURCECOPY)
endfunction()
vmm_tools_installed_config()
install(FILES
  "${PROJECT_BINARY_DIR}/install/VmmToolsConfig.cmake"
  "${PROJECT_BINARY_DIR}/VmmToolsConfigVersion.cmake"
  DESTINATION "${VMM_TOOLS_CMAKE_DIR}")

# The same package for this build tree: find_package(VmmTools) with VmmTools_DIR set to the
# build directory gives the programs just built and the module and skeletons of the sources.
function(vmm_tools_build_tree_config)
  set(PACKAGE_INIT "")
  set(PACKAGE_VMM_CONFIG_MODULE_DIR "${PROJECT_SOURCE_DIR}/cmake")
  set(PACKAGE_VMM_CONFIG_ENV_DIR "${PROJECT_SOURCE_DIR}/skeletons")
  vmm_tools_program_variables(PACKAGE_VMM_CONFIG_ "$<TARGET_FILE:<tool>>")
  set(PACKAGE_VMM_CONFIG_SOURCECOPY "$<TARGET_FILE:sourcecopy>")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/VmmToolsConfig.cmake.in"
    "${PROJECT_BINARY_DIR}/build_tree/VmmToolsConfig.cmake.in" @ONLY)
  file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/VmmToolsConfig.cmake"
    INPUT "${PROJECT_BINARY_DIR}/build_tree/VmmToolsConfig.cmake.in")
endfunction()
vmm_tools_build_tree_config()

# A .deb for Linux; a ZIP for Windows, to unpack anywhere (packaging/README-windows.txt).
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "vmm-tools-${PROJECT_VERSION}-windows-x64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
# cpack stages the package through the install rules of the default component. That way its
# manifest is install_manifest_Unspecified.txt, and install_manifest.txt keeps listing what
# `cmake --install` put into the user's prefix, for uninstalling.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_PACKAGE_NAME vmm-tools)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "tools that build user programs for a motor controller's VMM into packed images")
# No real address yet: .invalid is reserved for names that must not resolve.
set(CPACK_PACKAGE_CONTACT "VMM toolchain maintainers <maintainers@vmm-tools.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The dependencies come from the programs' shared libraries: the C and C++ runtimes, and vmmsim's
# emulator, ELF, disassembler and CSV libraries (Boost.Regex is linked statically,
# statement/CMakeLists.txt).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What vmm_add_program() needs to build the example, and gnuplot for vmmsim --plot.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "cmake, gcc-arm-none-eabi, libnewlib-arm-none-eabi, libstdc++-arm-none-eabi-newlib, gnuplot-nox")
include("${CMAKE_CURRENT_LIST_DIR}/documentation.cmake")
include(CPack)
