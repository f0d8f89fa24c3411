// How long the client's thread watches for the next notice, without
// sleeping, once it has dispatched a batch. Watching costs CPU for as long
// as it lasts; sleeping costs a wake-up (the notifier's system call, and the
// scheduler's wake-up of this thread on an idle core), worth tens of
// microseconds on a virtual machine. So the adaptive policy watches only
// while the next batch has come sooner than that: a host sending orders back
// to back gets its notices without a wake-up, a host that sends one now and
// then sleeps at once and burns nothing.
#ifndef NUVTRADE_CTP_BURST_WATCH_H
#define NUVTRADE_CTP_BURST_WATCH_H

#include "client_settings.h"

#include <cstdint>

namespace nuvtrade {

// What a wake-up costs, and so the longest watch worth its CPU.
constexpr int64_t kWakeUpCostNanos = 50'000;

class BurstWatch {
public:
    explicit BurstWatch(WaitPolicy policy) : policy_(policy) {}

    // Nanoseconds to watch after a batch; 0: sleep at once; -1: never sleep.
    int64_t watchNanos() const {
        switch (policy_) {
        case WaitPolicy::Sleep: return 0;
        case WaitPolicy::Spin: return -1;
        case WaitPolicy::Adaptive: return score_ >= kWatchFrom ? kWakeUpCostNanos : 0;
        }
        return 0;
    }
    // The next batch came `gapNanos` after the last one was dispatched
    // (watched for or slept for); a watch that ends without one counts as a
    // gap of its whole length.
    void batchAfter(int64_t gapNanos) {
        if (gapNanos < kWakeUpCostNanos)
            score_ = score_ < kMaxScore ? score_ + 1 : kMaxScore;
        else
            score_ = score_ > kMissCost ? score_ - kMissCost : 0;
    }

private:
    // A quick batch adds one, a slow one takes two: watching goes on while
    // at least two of three batches come quickly, and stops after one slow
    // batch when the quick ones were few.
    static constexpr int kMaxScore = 4;
    static constexpr int kMissCost = 2;
    static constexpr int kWatchFrom = 2;

    WaitPolicy policy_;
    int score_ = kMaxScore;  // a session starts busy: the login's answers come together
};

}  // namespace nuvtrade

#endif
