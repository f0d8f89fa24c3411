// Writing to a connected socket on the calling thread without waiting: what
// the socket takes at once goes out, the rest is left to the socket's io
// thread. A non-blocking send on both: MSG_DONTWAIT on Linux
// (send_now_posix.cpp), the socket's non-blocking mode on Windows
// (send_now_win32.cpp). The caller makes sure the io thread is not writing.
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
