// One client connection to the simulated front.
#ifndef NUVTRADE_SIMFRONT_SESSION_H
#define NUVTRADE_SIMFRONT_SESSION_H

#include "simfront/wire_names.h"

#include <cstdint>
#include <string>
#include <vector>

namespace simfront {

struct Investor;
struct Market;

struct Session {
    int connectionId = 0;
    NoticeSink* sink = nullptr;
    int frontId = 0;
    int sessionId = 0;              // as real fronts, may be negative
    Investor* investor = nullptr;   // set by an accepted login
    std::string authenticatedUser;  // set by an accepted authentication
    int64_t maxOrderRef = 0;        // OrderRefs of this session must rise above it
    // Why the session's last login was refused, for the server's log (never
    // a password); empty after an accepted one.
    std::string loginRefusal;
    // A market-data session: logged in by the market-data API, and the
    // markets whose ticks it takes.
    bool marketData = false;
    std::vector<Market*> subscriptions;
};

}  // namespace simfront

#endif
