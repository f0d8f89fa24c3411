# The build against a trader API SDK folder (NUVTRADE_CTP_SDK_DIR): the
# adapter is compiled against the SDK's three headers, as system headers and
# with ctp/include off its include path, and linked with the SDK's library in
# place of our client. What is written against our own trader API layer (the
# client, the simulated front, the tools and the tests, benchmarks and fuzzers
# that need them) is left out.
foreach(header ThostFtdcTraderApi.h ThostFtdcUserApiStruct.h ThostFtdcUserApiDataType.h)
  if(NOT EXISTS ${NUVTRADE_CTP_SDK_DIR}/${header})
    message(FATAL_ERROR "NUVTRADE_CTP_SDK_DIR=${NUVTRADE_CTP_SDK_DIR} has no ${header}")
  endif()
endforeach()

# The Windows DLL's GetApiVersion text, read by a probe run in the SDK folder:
# natively, or through the cross build's emulator (Wine, in the prefix the
# tests use: WINEPREFIX when set, else the build folder's own). Without a way to run it the identity stays
# unrecorded and start does not compare.
function(nuvtrade_probe_windows_sdk_version)
  set(probe ${CMAKE_BINARY_DIR}/sdk-version-probe/probe.exe)
  try_compile(built ${CMAKE_BINARY_DIR}/sdk-version-probe SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sdk_version_probe_win32.cpp
    CXX_STANDARD 20 COPY_FILE ${probe} OUTPUT_VARIABLE log)
  if(NOT built)
    message(FATAL_ERROR "the Windows version probe did not build: ${log}")
  endif()
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(STATUS "nuvtrade: no emulator to run the version probe: the library's identity is not recorded")
    return()
  endif()
  set(prefix ${CMAKE_BINARY_DIR}/wineprefix)
  if(DEFINED ENV{WINEPREFIX})
    set(prefix $ENV{WINEPREFIX})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${prefix}
                          ${CMAKE_CROSSCOMPILING_EMULATOR} ${probe}
    WORKING_DIRECTORY ${NUVTRADE_CTP_SDK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE literal ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR literal STREQUAL "")
    message(FATAL_ERROR "the version probe against ${NUVTRADE_CTP_SDK_LIBRARY} failed (the library's GetApiVersion "
                        "could not be read): ${status} ${errors}")
  endif()
  if(NUVTRADE_CTP_SDK_EVALUATION)
    set(NUVTRADE_CTP_SDK_FLAVOUR evaluation PARENT_SCOPE)
  else()
    set(NUVTRADE_CTP_SDK_FLAVOUR production PARENT_SCOPE)
  endif()
  set(NUVTRADE_CTP_SDK_VERSION_LITERAL "${literal}" PARENT_SCOPE)
  message(STATUS "nuvtrade: built for the trader API ${literal}")
endfunction()

if(WIN32)
  # The vendor's Windows DLL, built with MSVC: the adapter loads it itself
  # and finds its factory by the decorated name, so nothing is linked.
  unset(NUVTRADE_CTP_SDK_LIBRARY CACHE)
  find_file(NUVTRADE_CTP_SDK_LIBRARY thosttraderapi_se.dll PATHS ${NUVTRADE_CTP_SDK_DIR} NO_DEFAULT_PATH NO_CACHE)
  if(NOT NUVTRADE_CTP_SDK_LIBRARY)
    message(FATAL_ERROR "NUVTRADE_CTP_SDK_DIR=${NUVTRADE_CTP_SDK_DIR} has no thosttraderapi_se.dll")
  endif()
  message(STATUS "nuvtrade: trader API loaded from ${NUVTRADE_CTP_SDK_LIBRARY} at run time")
  add_library(nuvtrade_ctp_headers INTERFACE)
  target_include_directories(nuvtrade_ctp_headers SYSTEM INTERFACE ${NUVTRADE_CTP_SDK_DIR})
  set(NUVTRADE_CTP_SDK_LIBRARY_NAME thosttraderapi_se.dll)
  add_library(nuvtrade_traderapi INTERFACE)
  # Beside the programs of the build, where the adapter looks for it.
  file(COPY ${NUVTRADE_CTP_SDK_LIBRARY} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  nuvtrade_probe_windows_sdk_version()
  return()
endif()

# The SDK's library under either of its names; the cached result is dropped so
# that a changed folder is searched again.
unset(NUVTRADE_CTP_SDK_LIBRARY CACHE)
find_library(NUVTRADE_CTP_SDK_LIBRARY NAMES thosttraderapi_se.so libthosttraderapi_se.so
  PATHS ${NUVTRADE_CTP_SDK_DIR} NO_DEFAULT_PATH NO_CACHE)
if(NOT NUVTRADE_CTP_SDK_LIBRARY)
  message(FATAL_ERROR "NUVTRADE_CTP_SDK_DIR=${NUVTRADE_CTP_SDK_DIR} has neither thosttraderapi_se.so "
                      "nor libthosttraderapi_se.so")
endif()
message(STATUS "nuvtrade: trader API from ${NUVTRADE_CTP_SDK_LIBRARY}")

add_library(nuvtrade_ctp_headers INTERFACE)
target_include_directories(nuvtrade_ctp_headers SYSTEM INTERFACE ${NUVTRADE_CTP_SDK_DIR})

# The vendor's library may have no soname: it is linked by folder and file
# name (-l:NAME), never by path, so that the adapter needs it by name alone and
# finds it in the SDK folder while built and beside itself once installed.
get_filename_component(NUVTRADE_CTP_SDK_LIBRARY_NAME ${NUVTRADE_CTP_SDK_LIBRARY} NAME)
add_library(nuvtrade_traderapi INTERFACE)
target_link_directories(nuvtrade_traderapi INTERFACE ${NUVTRADE_CTP_SDK_DIR})
target_link_libraries(nuvtrade_traderapi INTERFACE -l:${NUVTRADE_CTP_SDK_LIBRARY_NAME})

# The identity of the library the adapter is built for: its GetApiVersion
# text, read by running a probe against the SDK, and the flavour the build
# uses. At start the adapter compares it with the library it finds.
try_run(NUVTRADE_CTP_SDK_PROBE_RUN NUVTRADE_CTP_SDK_PROBE_BUILT ${CMAKE_BINARY_DIR}/sdk-version-probe
  ${CMAKE_CURRENT_LIST_DIR}/sdk_version_probe.cpp
  CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${NUVTRADE_CTP_SDK_DIR}"
  LINK_LIBRARIES -L${NUVTRADE_CTP_SDK_DIR} -l:${NUVTRADE_CTP_SDK_LIBRARY_NAME}
  LINK_OPTIONS -Wl,-rpath,${NUVTRADE_CTP_SDK_DIR}
  CXX_STANDARD 20
  COMPILE_OUTPUT_VARIABLE NUVTRADE_CTP_SDK_PROBE_LOG
  RUN_OUTPUT_VARIABLE NUVTRADE_CTP_SDK_VERSION_LITERAL)
if(NOT NUVTRADE_CTP_SDK_PROBE_BUILT OR NOT NUVTRADE_CTP_SDK_PROBE_RUN EQUAL 0)
  message(FATAL_ERROR "the version probe against ${NUVTRADE_CTP_SDK_LIBRARY} failed (the library's GetApiVersion "
                      "could not be read): ${NUVTRADE_CTP_SDK_PROBE_LOG}")
endif()
if(NUVTRADE_CTP_SDK_EVALUATION)
  set(NUVTRADE_CTP_SDK_FLAVOUR evaluation)
else()
  set(NUVTRADE_CTP_SDK_FLAVOUR production)
endif()
message(STATUS "nuvtrade: built for the trader API ${NUVTRADE_CTP_SDK_VERSION_LITERAL} (${NUVTRADE_CTP_SDK_FLAVOUR})")
