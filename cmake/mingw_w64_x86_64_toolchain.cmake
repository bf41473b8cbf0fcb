# Cross-builds the programs as 64-bit Windows executables with Debian's MinGW-w64 compiler
# (package g++-mingw-w64-x86-64):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw_w64_x86_64_toolchain.cmake -DVMM_BUILD_TESTS=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VMM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VMM_MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VMM_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${VMM_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW tree only; helper programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VMM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked, so that the executables run without the MinGW runtime DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
