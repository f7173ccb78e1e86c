# Cross build for 32-bit Windows with MinGW-w64, POSIX thread model: the
# 32-bit test tree (build/win32-tests). Its tests use std::thread, which the
# win32 thread model of this compiler lacks; the assistant they run is the
# release's own LumoOriel.exe, built by the win32 toolchain. Everything else
# is the release's toolchain.
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
