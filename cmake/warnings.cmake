# Warnings for every target of ours. Warnings as errors are the checks' choice,
# not the user's: CI and scripts/test pass -DCMAKE_COMPILE_WARNING_AS_ERROR=ON.
# Third-party headers (Asio, GoogleTest, Google Benchmark, CLI11, toml++) come
# in as system headers, which the compilers do not warn about. The README's
# "Warnings" note says why each warning is on and why the others are off.
set(NUVTRADE_WARNINGS
  -Wall -Wextra -Wpedantic
  -Wshadow -Wcast-qual -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wundef -Wunused
  -Wconversion -Wsign-conversion
  # C++ only: the C interface header is C too, where casts are C casts.
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++'s plain -Wcast-align says nothing on x86, where a misaligned read
  # still works; =strict checks the casts as on every other target.
  # -Wmissing-declarations: a function with external linkage and no
  # declaration in a header is either dead or belongs in a nameless namespace.
  list(APPEND NUVTRADE_WARNINGS -Wcast-align=strict -Wmissing-declarations -Wduplicated-cond -Wduplicated-branches
    -Wlogical-op)
  # g++ 12 at -O3 (Release) warns of an overlapping memcpy inside
  # std::string's operator+ where none can be (GCC bug 105651, mended in 13):
  # every "text" + std::string would be a finding, so 12 does without it.
  if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND NUVTRADE_WARNINGS -Wno-restrict)
  endif()
else()
  # -Wshadow-all adds the shadows g++'s -Wshadow finds (constructor
  # parameters, fields) and clang's does not. clang's -Wcast-align checks
  # every target.
  list(APPEND NUVTRADE_WARNINGS -Wcast-align -Wshadow-all)
endif()
add_compile_options(${NUVTRADE_WARNINGS})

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
