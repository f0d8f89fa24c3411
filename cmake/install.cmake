# Installs the libraries, the host headers (<nuvtrade/...>), the trader API
# headers at the include root, and a CMake package: find_package(nuvtrade)
# gives nuvtrade::adapter and nuvtrade::traderapi.
include(CMakePackageConfigHelpers)

set(NUVTRADE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/nuvtrade)

# Built against an SDK folder, the package holds the adapter and the SDK's
# library beside it (the adapter's rpath is $ORIGIN), and none of our trader
# API headers: the host sees the same facade headers and nuvtrade::adapter.
if(NUVTRADE_CTP_SDK_DIR)
  install(TARGETS nuvtrade_adapter
    EXPORT nuvtradeTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  if(WIN32)  # beside the adapter's DLL, which Windows installs with the programs
    install(FILES ${NUVTRADE_CTP_SDK_LIBRARY} DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    install(FILES ${NUVTRADE_CTP_SDK_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
else()
  install(TARGETS nuvtrade_adapter nuvtrade_traderapi nuvtrade_ctp_headers
    EXPORT nuvtradeTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/ctp/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  if(TARGET nuvtrade_mdapi)  # nuvtrade::mdapi, the market-data API
    install(TARGETS nuvtrade_mdapi EXPORT nuvtradeTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/adapter/include/nuvtrade DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT nuvtradeTargets NAMESPACE nuvtrade:: DESTINATION ${NUVTRADE_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/nuvtradeConfig.cmake.in
  ${PROJECT_BINARY_DIR}/nuvtradeConfig.cmake INSTALL_DESTINATION ${NUVTRADE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/nuvtradeConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/nuvtradeConfig.cmake ${PROJECT_BINARY_DIR}/nuvtradeConfigVersion.cmake
  DESTINATION ${NUVTRADE_CMAKE_DIR})
