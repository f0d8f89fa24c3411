# CLI11 (header-only) for the win-x64 cross build, from the build tree's link
# to its headers (cmake/windows.cmake): its own package would put
# /usr/include on the cross compiler's path.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${NUVTRADE_HOST_HEADERS})
endif()
set(CLI11_FOUND TRUE)
