# Cross toolchain for VMM programs: an arm-none-eabi GCC with newlib and its libstdc++, found on
# PATH: Debian's (packages gcc-arm-none-eabi, libnewlib-arm-none-eabi,
# libstdc++-arm-none-eabi-newlib) or the Arm GNU toolchain on Windows.
#
#   cmake -S firmware -B build -DCMAKE_TOOLCHAIN_FILE=<this file> [-DVMM_ARM_CPU=cortex-m3]

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(VMM_ARM_CPU "cortex-m4" CACHE STRING "Value of -mcpu for the controller's core")
# try_compile runs in projects of its own; hand the choice on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VMM_ARM_CPU)

find_program(CMAKE_C_COMPILER arm-none-eabi-gcc)
find_program(CMAKE_CXX_COMPILER arm-none-eabi-g++)
find_program(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
if(NOT CMAKE_C_COMPILER OR NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "arm-none-eabi-gcc and arm-none-eabi-g++ are not on PATH: install the "
    "cross compiler (Debian: gcc-arm-none-eabi libnewlib-arm-none-eabi "
    "libstdc++-arm-none-eabi-newlib; Windows: the Arm GNU toolchain, added to PATH)")
endif()

# Without startup code a test executable cannot link; a static library proves the compiler works.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(_vmm_arm_flags "-mcpu=${VMM_ARM_CPU} -mthumb")
set(CMAKE_C_FLAGS_INIT "${_vmm_arm_flags}")
set(CMAKE_ASM_FLAGS_INIT "${_vmm_arm_flags}")
# No unwinder and no type information on the controller: both would only add tables to the image.
set(CMAKE_CXX_FLAGS_INIT "${_vmm_arm_flags} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
# newlib-nano keeps whatever the program takes from the C library small. Its system hooks come
# from vmm_add_program()'s runtime, which fails the link of a program that would need one.
set(CMAKE_EXE_LINKER_FLAGS_INIT "--specs=nano.specs")
unset(_vmm_arm_flags)

# Headers and libraries come from the cross toolchain only; programs (and host packages such as
# the VMM tools) from the host.
# Debian keeps them in /usr/lib/arm-none-eabi, the Arm GNU toolchain in arm-none-eabi/ beside its
# bin/.
if(IS_DIRECTORY /usr/lib/arm-none-eabi)
  set(CMAKE_FIND_ROOT_PATH /usr/lib/arm-none-eabi)
else()
  get_filename_component(_vmm_arm_bin "${CMAKE_C_COMPILER}" DIRECTORY)
  get_filename_component(CMAKE_FIND_ROOT_PATH "${_vmm_arm_bin}/../arm-none-eabi" ABSOLUTE)
  unset(_vmm_arm_bin)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
