// How long the client waits before it tries a front again. The front's
// reconnect interval is the first wait; each further failure in a row
// doubles it up to kMaxReconnectWaitMs, and every wait is drawn from its
// upper quarter, so that many clients losing one front do not all come back
// at the same moment. A link that carried an accepted login, or stayed up
// kStableLinkMs, starts again from the front's interval. A front that accepts
// and drops at once, refuses the login and drops, or a link that fails on
// every attempt, therefore meets waits that grow, never a tight loop of
// connections.
#ifndef NUVTRADE_CTP_RECONNECT_BACKOFF_H
#define NUVTRADE_CTP_RECONNECT_BACKOFF_H

#include <cstdint>
#include <random>

namespace nuvtrade {

constexpr int64_t kMaxReconnectWaitMs = 30000;
constexpr int64_t kStableLinkMs = 10000;

class ReconnectBackoff {
public:
    explicit ReconnectBackoff(uint32_t seed) : random_(seed) {}
    // The wait after an attempt that failed or a link that was lost, for a
    // front whose own interval is `intervalMs`.
    int64_t nextWaitMs(int64_t intervalMs);
    // A link was up from `openedMs` until `lostMs`: long enough, and the
    // failures before it are forgotten.
    void linkHeld(int64_t openedMs, int64_t lostMs);
    // The front accepted a login on the link now open.
    void loggedIn() { failures_ = 0; }
    int failuresInARow() const { return failures_; }

private:
    int failures_ = 0;
    std::minstd_rand random_;
};

}  // namespace nuvtrade

#endif
