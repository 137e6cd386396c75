# Cross build for 64-bit Windows with Debian's mingw-w64, posix threads
# variant: cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVANDEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVANDEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVANDEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVANDEL_MINGW_TRIPLE}-windres)

# Libraries and headers come from the cross sysroot only; build tools from
# the machine that runs the build.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVANDEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
