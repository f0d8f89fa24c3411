// What the adapter's entry points return besides the front's own results
// (0 sent, -1 not connected, -2 too many requests in flight, -3 over the
// per-second rate).
#ifndef NUVTRADE_BASE_REQUEST_RESULTS_H
#define NUVTRADE_BASE_REQUEST_RESULTS_H

#include <cstdint>

#include "nuvtrade/host_codes.h"

// The adapter refused the request itself: nothing was sent and no request
// number was taken.
inline constexpr int32_t kRefusedByAdapter = NUVTRADE_CALL_REFUSED;

#endif
