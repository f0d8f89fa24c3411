# The win-x64 cross build on Linux with Debian's MinGW-w64 toolchain
# (g++-mingw-w64-x86-64-posix: the posix thread model, which std::thread and
# std::mutex need). cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(NUVTRADE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NUVTRADE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NUVTRADE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NUVTRADE_MINGW_TRIPLE}-windres)

# Libraries come from the toolchain's root only; the header-only libraries
# (Asio, CLI11, toml++) and their CMake packages are the host's, which serve
# any target.
set(CMAKE_FIND_ROOT_PATH /usr/${NUVTRADE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The C++ runtime, libgcc and winpthreads are linked in statically, so the
# DLLs and programs need nothing beyond what every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# ctest runs the cross-built programs under Wine (scripts/wine-run keeps a
# prefix in the build folder).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
