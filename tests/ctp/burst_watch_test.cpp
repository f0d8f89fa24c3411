// How long the client's thread watches for the next batch, by policy and by
// how soon the batches before came.
#include "burst_watch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuvtrade::BurstWatch;
using nuvtrade::kWakeUpCostNanos;
using nuvtrade::WaitPolicy;

constexpr int64_t kQuick = kWakeUpCostNanos / 10, kSlow = kWakeUpCostNanos * 20;

TEST(BurstWatch, SleepNeverWatchesAndSpinNeverSleeps) {
    BurstWatch sleeping(WaitPolicy::Sleep), spinning(WaitPolicy::Spin);
    for (int64_t gap : {kQuick, kQuick, kSlow, kQuick}) {
        sleeping.batchAfter(gap);
        spinning.batchAfter(gap);
        EXPECT_EQ(sleeping.watchNanos(), 0);
        EXPECT_EQ(spinning.watchNanos(), -1);
    }
}

// Each case: the gaps before successive batches ('q' quick, 's' slow, 'w'
// exactly a wake-up) and, after each, whether the adaptive watch watches.
TEST(BurstWatch, AdaptiveWatchesOnlyWhileBatchesComeSoonerThanAWakeUp) {
    static const struct {
        const char* what;
        const char *gaps, *watches;
    } cases[] = {
        {"back to back", "qqqqqq", "yyyyyy"},
        {"paced: stops after two slow batches", "ssss", "ynnn"},
        {"a pause in a busy flow", "qqqsqq", "yyyyyy"},
        {"paced, then busy again after two quick batches", "sssqqq", "ynnnyy"},
        {"one quick batch in a paced flow is not enough", "sssqsq", "ynnnnn"},
        {"two batches per order, paced: settles on sleeping", "qsqsqsqs", "yyynynnn"},
        {"a gap of exactly a wake-up counts as slow", "ww", "yn"},
    };
    for (const auto& c : cases) {
        BurstWatch watch(WaitPolicy::Adaptive);
        std::string watched;
        for (const char* g = c.gaps; *g; ++g) {
            watch.batchAfter(*g == 'q' ? kQuick : *g == 'w' ? kWakeUpCostNanos : kSlow);
            int64_t nanos = watch.watchNanos();
            EXPECT_TRUE(nanos == 0 || nanos == kWakeUpCostNanos) << c.what;
            watched += nanos > 0 ? 'y' : 'n';
        }
        EXPECT_EQ(watched, c.watches) << c.what;
    }
}

}  // namespace
