# Cross-building the Windows program with Debian's mingw-w64 (posix threads,
# for std::thread and std::mutex):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The tests run under Wine (CMAKE_CROSSCOMPILING_EMULATOR), which ctest puts
# in front of every test program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CALC_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${CALC_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CALC_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${CALC_MINGW_TRIPLET}-windres)

# Only the cross toolchain's own headers and libraries: the build machine's
# would be found first otherwise, and are for another system.
set(CMAKE_FIND_ROOT_PATH /usr/${CALC_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime (libgcc, libstdc++, winpthread) linked in: the
# program needs nothing but the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine's 64-bit loader itself: Debian's "wine" script in front of it looks
# for the 32-bit one on every start, half a second each time.
find_program(CALC_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(CALC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CALC_WINE})
endif()
