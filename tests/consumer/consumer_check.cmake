# The package check runs on a plain build only: a sanitized library would need
# the sanitizer runtime in the consumer too; and on Linux only: it configures
# and builds a host with the host's own toolchain.
if(NOT NUVTRADE_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME consumer_check
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/consumer/run_consumer_check.sh ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/consumer)
  set_tests_properties(consumer_check PROPERTIES LABELS consumer TIMEOUT 300)
endif()
