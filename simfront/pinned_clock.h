// The engine's time: the real clock's, read once per request and held while
// the request is carried out, so that every time a request writes is the
// one the journal keeps for it, and a journal carried out again writes the
// same times.
#ifndef NUVTRADE_SIMFRONT_PINNED_CLOCK_H
#define NUVTRADE_SIMFRONT_PINNED_CLOCK_H

#include "simfront/wire_names.h"

namespace simfront {

class PinnedClock final : public Clock {
public:
    explicit PinnedClock(Clock& real) : real_(real) {}
    // The real time until pin(); the pinned one until unpin(). Changed only
    // with the engine's lock held, as it is read.
    int64_t nowMs() const override { return pinned_ ? pinnedMs_ : real_.nowMs(); }
    void pin(int64_t ms) {
        pinnedMs_ = ms;
        pinned_ = true;
    }
    void unpin() { pinned_ = false; }
    int addWaker(std::function<void()> wake) override { return real_.addWaker(std::move(wake)); }
    void removeWaker(int handle) override { real_.removeWaker(handle); }

private:
    Clock& real_;
    bool pinned_ = false;
    int64_t pinnedMs_ = 0;
};

}  // namespace simfront

#endif
