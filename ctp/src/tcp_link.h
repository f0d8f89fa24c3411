// The link to a front server (nuvfront) at tcp://HOST:PORT. open() connects
// and exchanges hellos on the caller's thread, within kOpenTimeoutMs; the
// open link then reads, writes and keeps heartbeats on a helper thread of
// its own, which hands notices and the loss of the link to the sink (which
// only queues them for the client's thread). Silence is measured on the
// client's clock, so a manual clock drives heartbeat timeouts in tests.
#ifndef NUVTRADE_CTP_TCP_LINK_H
#define NUVTRADE_CTP_TCP_LINK_H

#include "front_link.h"

#include <memory>
#include <string>

namespace nuvtrade {

// The longest open() waits for the connection and the front's hello.
constexpr int kOpenTimeoutMs = 3000;

struct TcpAddress {
    std::string host;
    std::string port;
};

// "tcp://HOST:PORT" (HOST may be "[v6 address]"); false with the reason when
// the address is not one.
bool parseTcpAddress(const std::string& address, TcpAddress& out, std::string& why);

std::unique_ptr<FrontLink> makeTcpLink(const TcpAddress& address, std::shared_ptr<wire::Clock> clock);

}  // namespace nuvtrade

#endif
