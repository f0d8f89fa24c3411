#include <winsock2.h>

#include "wire/send_now.h"

namespace wire {

// The socket is put in non-blocking mode for the call (overlapped writes of
// the io thread do not depend on the mode), so that a full send buffer
// leaves the rest to the io thread instead of blocking the caller.
std::size_t sendNow(asio::ip::tcp::socket& socket, const void* data, std::size_t size) {
    const SOCKET s = socket.native_handle();
    u_long nonBlocking = 1;
    // Winsock's command codes are 32-bit patterns with the top bit set, taken
    // bit for bit by its signed long parameter.
    if (ioctlsocket(s, static_cast<long>(FIONBIO), &nonBlocking) != 0) return 0;
    const int n = ::send(s, static_cast<const char*>(data), size > 0x7FFFFFFF ? 0x7FFFFFFF : int(size), 0);
    return n > 0 ? std::size_t(n) : 0;
}

}  // namespace wire
