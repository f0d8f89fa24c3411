# Warnings for every target. Warnings as errors are the checks' choice, not
# the user's: CI and scripts/test pass -DCMAKE_COMPILE_WARNING_AS_ERROR=ON.
add_compile_options(-Wall -Wextra)
# g++ 12 at -O3 (Release) warns of an overlapping memcpy inside
# std::string's operator+ where none can be (GCC bug 105651, mended in 13):
# every "text" + std::string would be a finding, so 12 does without it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND
   CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

# clang's thread-safety analysis of the lock annotations, every finding an
# error. The annotations expand to nothing for other compilers, so the
# analysis needs clang.
option(NUVTRADE_THREAD_SAFETY_ANALYSIS "Check the lock annotations with clang's -Wthread-safety, as errors" OFF)
if(NUVTRADE_THREAD_SAFETY_ANALYSIS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "NUVTRADE_THREAD_SAFETY_ANALYSIS needs clang: configure with CXX=clang++")
  endif()
  # -beta adds the lock order: a lock taken while one declared
  # ACQUIRED_AFTER it is held is a finding too.
  add_compile_options(-Wthread-safety -Wthread-safety-beta -Werror)
endif()
