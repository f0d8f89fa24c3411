# GoogleTest for the win-x64 cross build: Debian ships its sources
# (/usr/src/googletest, package googletest), built here by the cross
# toolchain, since the host's libraries are Linux ones. Its own build defines
# GTest::gtest, GTest::gtest_main, GTest::gmock and GTest::gmock_main.
# Its sources are built with -Wall -Wextra alone: the stricter warnings of
# cmake/warnings.cmake are for our code (hundreds of -Wundef there).
if(NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  get_directory_property(nuvtrade_our_options COMPILE_OPTIONS)
  set(nuvtrade_gtest_options ${nuvtrade_our_options})
  list(REMOVE_ITEM nuvtrade_gtest_options ${NUVTRADE_WARNINGS})
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${nuvtrade_gtest_options};-Wall;-Wextra")
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${nuvtrade_our_options}")
endif()
set(GTest_FOUND TRUE)
