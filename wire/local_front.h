// A front in the client's own process (sim://), as the client sees it: the
// same requests and notices a socket would carry, handed over in calls.
#ifndef NUVTRADE_WIRE_LOCAL_FRONT_H
#define NUVTRADE_WIRE_LOCAL_FRONT_H

#include "wire/messages.h"

namespace wire {

// What a front tells its clients in its hello: how fast they may ask and how
// long they wait before connecting again.
struct FrontLimits {
    int queryRate = 1;       // queries per second
    int orderRate = 6;       // order requests per second
    int reconnectMs = 3000;  // wait before the next connection attempt
};

class LocalFront {
public:
    virtual ~LocalFront() = default;
    virtual FrontLimits limits() const = 0;
    // A new connection whose notices go to `sink`, which must outlive it.
    virtual int connect(NoticeSink* sink) = 0;
    // After it returns, nothing more is delivered to the connection's sink.
    virtual void disconnect(int connectionId) = 0;
    // Answers and notices reach the sinks before it returns.
    virtual void handle(int connectionId, const Request& request) = 0;
};

}  // namespace wire

#endif
