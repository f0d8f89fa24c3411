// A client's connection to a front: requests out, notices in. The simulated
// front is reached in process; a networked front would carry the same
// messages over a socket.
#ifndef NUVTRADE_CTP_FRONT_LINK_H
#define NUVTRADE_CTP_FRONT_LINK_H

#include "simfront/clock.h"
#include "simfront/messages.h"

#include <memory>
#include <string>

namespace nuvtrade {

struct FlowLimits
{
    int queryRate = 1;     // queries per second
    int orderRate = 6;     // order requests per second
    int reconnectMs = 3000; // wait before the next connection attempt
};

class FrontLink
{
public:
    virtual ~FrontLink() = default;
    // Connects; notices go to `sink` until close(). On failure returns false
    // and says why in `why`.
    virtual bool open(simfront::NoticeSink &sink, std::string &why) = 0;
    // Only between a successful open() and close().
    virtual void send(const simfront::Request &request) = 0;
    // After it returns no notice reaches the sink. Harmless when not open.
    virtual void close() = 0;
    virtual FlowLimits limits() const = 0;
};

// The link for a front address: "sim://..." the in-process simulated front;
// anything else a link that cannot connect yet.
std::unique_ptr<FrontLink> makeFrontLink(const std::string &address, std::shared_ptr<simfront::Clock> clock);

} // namespace nuvtrade

#endif
