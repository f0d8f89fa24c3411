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
    wakerHandle_ = clock_->addWaker([this] {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_all();
    });
    thread_ = std::thread(&MarketFeed::run, this);
}

MarketFeed::~MarketFeed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    clock_->removeWaker(wakerHandle_);
}

void MarketFeed::run() {
    if (ticks_.empty()) return;
    const int64_t startMs = startMs_;  // taken when made, however late the thread starts
    const int64_t firstMs = ticks_.front().timeMs;
    for (const RecordedTick& tick : ticks_) {
        const int64_t dueMs = startMs + (tick.timeMs - firstMs) / speed_;
        std::unique_lock<std::mutex> lock(mutex_);
        // A manual clock wakes us when it moves; the system clock is looked
        // at again at least every 10 ms.
        while (!stopping_ && clock_->nowMs() < dueMs)
            wake_.wait_for(lock, std::chrono::milliseconds(std::clamp<int64_t>(dueMs - clock_->nowMs(), 1, 10)));
        if (stopping_) return;
        lock.unlock();
        apply_(tick);
    }
}

}  // namespace simfront
