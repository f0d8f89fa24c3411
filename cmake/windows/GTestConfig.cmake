# GoogleTest for the win-x64 cross build: Debian ships its sources
# (/usr/src/googletest, package googletest), built here by the cross
# toolchain, since the host's libraries are Linux ones. Its own build defines
# GTest::gtest, GTest::gtest_main, GTest::gmock and GTest::gmock_main.
if(NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
set(GTest_FOUND TRUE)
