# Standalone Asio (header-only, Debian: libasio-dev) as a target of its own, so
# that each target that uses it says so and nothing gets its flags by accident.
find_path(NUVTRADE_ASIO_INCLUDE_DIR asio.hpp REQUIRED DOC "standalone Asio (Debian: libasio-dev)")
add_library(nuvtrade_asio INTERFACE)
target_include_directories(nuvtrade_asio SYSTEM INTERFACE ${NUVTRADE_ASIO_INCLUDE_DIR})
target_compile_definitions(nuvtrade_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
