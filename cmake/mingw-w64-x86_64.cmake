# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 and runs what it builds under Wine.
#
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVX_WINDOWS_PREFIX="DIR;DIR..."
#
# VX_WINDOWS_PREFIX (a cache variable, or the environment variable of the same name with the
# folders separated by ';' or ':') lists the install prefixes of the cross-built libraries:
# scripts/build-windows.sh builds SDL2, FreeType, libjpeg-turbo, FLTK and GoogleTest each into
# a folder of its own in its cache and passes them here. Headers, libraries, CMake packages and
# pkg-config files are searched for in those prefixes and MinGW's own root only, never on the
# build machine, so a Linux library can never slip into a Windows link.
#
# The posix-thread compilers: the win32 thread model has no std::mutex or std::thread.
#
# CMake reads a toolchain file again for every try_compile, in a fresh project that sees only
# the environment and CMAKE_TRY_COMPILE_PLATFORM_VARIABLES; the prefix list is passed both
# ways so the checks find the same libraries as the build.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_vx_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER /usr/bin/${_vx_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${_vx_triple}-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/${_vx_triple}-windres)
set(CMAKE_ASM_NASM_COMPILER /usr/bin/nasm)

if(NOT DEFINED VX_WINDOWS_PREFIX AND DEFINED ENV{VX_WINDOWS_PREFIX})
  string(REPLACE ":" ";" _vx_prefix "$ENV{VX_WINDOWS_PREFIX}")
  set(VX_WINDOWS_PREFIX "${_vx_prefix}" CACHE STRING
    "Install prefixes of the cross-built Windows libraries")
endif()
if(DEFINED VX_WINDOWS_PREFIX)
  string(REPLACE ";" ":" _vx_prefix "${VX_WINDOWS_PREFIX}")
  set(ENV{VX_WINDOWS_PREFIX} "${_vx_prefix}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VX_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_vx_triple} ${VX_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefixes' .pc files (LIBDIR replaces the host's default folders).
set(_vx_pc "")
foreach(_vx_dir IN LISTS VX_WINDOWS_PREFIX)
  list(APPEND _vx_pc ${_vx_dir}/lib/pkgconfig ${_vx_dir}/share/pkgconfig)
endforeach()
string(REPLACE ";" ":" _vx_pc "${_vx_pc}")
set(ENV{PKG_CONFIG_LIBDIR} "${_vx_pc}")
set(ENV{PKG_CONFIG_PATH} "")
# Static libraries carry their dependencies in Libs.private.
set(PKG_CONFIG_ARGN --static CACHE STRING "Extra arguments to pkg-config")

# Every program stands alone: the C and C++ runtimes and winpthread linked in, so an exe
# imports only Windows' own DLLs and runs from any folder, a zip or Program Files.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs and build-time tools run under Wine's 64-bit loader, through a script that keeps
# Wine's lingering services off the build's output pipes (scripts/wine_run.sh).
get_filename_component(_vx_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_vx_wine_run})
