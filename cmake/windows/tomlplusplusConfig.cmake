# toml++ for the win-x64 cross build: Debian's package holds a Linux library,
# so its headers are used alone, as the header-only library they also are
# (linked into the build tree by cmake/windows.cmake).
if(NOT TARGET tomlplusplus::tomlplusplus)
  add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
  target_include_directories(tomlplusplus::tomlplusplus SYSTEM INTERFACE ${NUVTRADE_HOST_HEADERS})
  target_compile_definitions(tomlplusplus::tomlplusplus INTERFACE TOML_HEADER_ONLY=1)
endif()
set(tomlplusplus_FOUND TRUE)
