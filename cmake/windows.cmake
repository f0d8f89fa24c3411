# What the win-x64 build (cmake/mingw-w64-x86_64.cmake) does differently.
# Programs and DLLs go to one folder, where Windows looks for a program's
# DLLs; GoogleTest, CLI11 and toml++ come from cmake/windows/; the benchmarks
# and fuzzers are Linux tools and are not built.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(NUVTRADE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(NUVTRADE_BUILD_FUZZ OFF CACHE BOOL "" FORCE)

# The header-only libraries (Debian: libasio-dev, libcli11-dev,
# libtomlplusplus-dev) sit in /usr/include, which must not reach the cross
# compiler's path (its C library headers would shadow MinGW's): each is
# linked into a folder of its own in the build tree.
set(NUVTRADE_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
foreach(entry asio asio.hpp CLI toml++)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing (scripts/bootstrap installs it)")
  endif()
  file(MAKE_DIRECTORY ${NUVTRADE_HOST_HEADERS})
  file(CREATE_LINK /usr/include/${entry} ${NUVTRADE_HOST_HEADERS}/${entry} SYMBOLIC)
endforeach()
set(NUVTRADE_ASIO_INCLUDE_DIR ${NUVTRADE_HOST_HEADERS} CACHE PATH "standalone Asio" FORCE)
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/windows CACHE PATH "" FORCE)
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/windows CACHE PATH "" FORCE)
set(tomlplusplus_DIR ${CMAKE_CURRENT_LIST_DIR}/windows CACHE PATH "" FORCE)

# Windows 10 and later; the Win32 calls used are all older than that.
# The C99 printf family of MinGW (%zu, two-digit exponents as on Linux) in
# place of msvcrt's.
add_compile_definitions(_WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX __USE_MINGW_ANSI_STDIO=1)
