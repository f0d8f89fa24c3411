// Writing to a connected socket on the calling thread without waiting: what
// the socket takes at once goes out, the rest is left to the socket's io
// thread. On Linux a non-blocking send (send_now_posix.cpp); on Windows
// nothing is written here (send_now_win32.cpp): Asio's sockets there are
// driven by completion ports, and a send of the caller's own would race
// their writes, so every frame takes the io thread's path.
#ifndef NUVTRADE_WIRE_SEND_NOW_H
#define NUVTRADE_WIRE_SEND_NOW_H

#include <asio/ip/tcp.hpp>
#include <cstddef>

namespace wire {

// The bytes written, 0 when none could be (the io thread's write then sees a
// failure too).
std::size_t sendNow(asio::ip::tcp::socket& socket, const void* data, std::size_t size);

}  // namespace wire

#endif
