/*
 * Computes growing, randomised reconnect waits from a count of failures in a row, which nextWaitMs
 * raises and a long enough link clears.
 */
#include "reconnect_backoff.h"

#include <algorithm>

namespace nuvtrade {

int64_t ReconnectBackoff::nextWaitMs(int64_t intervalMs) {
    int64_t interval = std::max<int64_t>(intervalMs, 1);
    int64_t cap = std::max(interval, kMaxReconnectWaitMs);
    int64_t wait = interval;
    for (int i = 0; i < failures_ && wait < cap; ++i) wait *= 2;
    wait = std::min(wait, cap);
    if (failures_ < 64) ++failures_;
    // From three quarters of the wait to all of it.
    int64_t spread = wait / 4;
    // With an interval of 1000 and three earlier failures, wait is 8000 and spread 2000, so the
    // result lies from 6000 to 8000.
    int64_t jitter = spread > 0 ? int64_t(random_() % uint64_t(spread + 1)) : 0;
    return wait - spread + jitter;
}

void ReconnectBackoff::linkHeld(int64_t openedMs, int64_t lostMs) {
    if (lostMs - openedMs >= kStableLinkMs) failures_ = 0;
}

}  // namespace nuvtrade
