# Warnings for every target. Warnings as errors are the checks' choice, not
# the user's: CI and scripts/test pass -DCMAKE_COMPILE_WARNING_AS_ERROR=ON.
add_compile_options(-Wall -Wextra)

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
