#include "simfront/market_feed.h"

#include <algorithm>
#include <chrono>

namespace simfront {

MarketFeed::MarketFeed(std::vector<RecordedTick> ticks, int speed, std::shared_ptr<wire::Clock> clock, Apply apply)
    : ticks_(std::move(ticks)),
      speed_(std::max(1, speed)),
      clock_(std::move(clock)),
      apply_(std::move(apply)),
      startMs_(clock_->nowMs()) {
    // The clock calls this with its own lock held: it takes ours, so the
    // thread never asks the clock for the time while holding ours.
    wakerHandle_ = clock_->addWaker([this] {
        MutexLock lock(mutex_);
        woken_ = true;
        wake_.notify_all();
    });
    thread_ = std::thread(&MarketFeed::run, this);
}

MarketFeed::~MarketFeed() {
    {
        MutexLock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    clock_->removeWaker(wakerHandle_);
}

bool MarketFeed::waitUntil(int64_t dueMs) {
    for (;;) {
        const int64_t now = clock_->nowMs();  // never under mutex_: see the waker
        UniqueLock lock(mutex_);
        if (stopping_) return false;
        if (now >= dueMs) return true;
        // A manual clock wakes us when it moves; the system clock is looked
        // at again at least every 10 ms.
        if (!woken_)
            lock.waitFor(wake_, std::chrono::milliseconds(std::clamp<int64_t>(dueMs - now, 1, 10)),
                         [&]() REQUIRES(mutex_) { return stopping_ || woken_; });
        woken_ = false;
    }
}

void MarketFeed::run() {
    if (ticks_.empty()) return;
    const int64_t firstMs = ticks_.front().timeMs;
    for (const RecordedTick& tick : ticks_) {
        // From the moment the feed was made, however late the thread starts.
        if (!waitUntil(startMs_ + (tick.timeMs - firstMs) / speed_)) return;
        apply_(tick);
    }
}

}  // namespace simfront
