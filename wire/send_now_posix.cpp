/*
 * Makes one send attempt; a full buffer or an error gives 0, and MSG_NOSIGNAL prevents SIGPIPE.
 */
#include <sys/socket.h>

#include "wire/send_now.h"

namespace wire {

std::size_t sendNow(asio::ip::tcp::socket& socket, const void* data, std::size_t size) {
    const ssize_t n = ::send(socket.native_handle(), data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    return n > 0 ? std::size_t(n) : 0;
}

}  // namespace wire
