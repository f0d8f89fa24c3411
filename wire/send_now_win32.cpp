#include "wire/send_now.h"

namespace wire {

std::size_t sendNow(asio::ip::tcp::socket&, const void*, std::size_t) { return 0; }

}  // namespace wire
