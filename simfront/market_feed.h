// Plays recorded ticks into an engine on a thread of its own: each tick is
// applied when the engine's clock has moved as far past the start as the
// recording had moved past its first tick, divided by the speed.
#ifndef NUVTRADE_SIMFRONT_MARKET_FEED_H
#define NUVTRADE_SIMFRONT_MARKET_FEED_H

#include "simfront/recorded_ticks.h"
#include "sync/annotated_mutex.h"
#include "wire/clock.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace simfront {

class MarketFeed {
public:
    using Apply = std::function<void(const RecordedTick&)>;
    // Starts at once: the first tick is applied right away.
    MarketFeed(std::vector<RecordedTick> ticks, int speed, std::shared_ptr<wire::Clock> clock, Apply apply);
    // Stops the thread; no tick is applied after it returns.
    ~MarketFeed();
    MarketFeed(const MarketFeed&) = delete;
    MarketFeed& operator=(const MarketFeed&) = delete;

private:
    void run();
    // False when the feed stops first.
    bool waitUntil(int64_t dueMs) EXCLUDES(mutex_);

    const std::vector<RecordedTick> ticks_;
    const int speed_;
    const std::shared_ptr<wire::Clock> clock_;
    const Apply apply_;
    const int64_t startMs_;
    int wakerHandle_ = 0;
    // Taken after the clock's lock (the waker runs under it), and a leaf.
    Mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ GUARDED_BY(mutex_) = false;
    bool woken_ GUARDED_BY(mutex_) = false;  // the clock moved
    std::thread thread_;
};

}  // namespace simfront

#endif
