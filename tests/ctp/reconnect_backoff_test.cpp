// The waits between attempts to reach a front: doubling from the front's
// interval up to a cap, each drawn from the upper quarter of its step, and
// back to the interval after a link that held.
#include "reconnect_backoff.h"

#include <gtest/gtest.h>

#include <set>

using nuvtrade::kStableLinkMs;
using nuvtrade::ReconnectBackoff;

TEST(ReconnectBackoff, WaitsDoubleUpToTheCapWithinTheUpperQuarterOfEachStep) {
    const struct {
        int64_t intervalMs;
        std::vector<int64_t> steps;  // the full wait of each failure in a row
    } cases[] = {
        {500, {500, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}},
        {3000, {3000, 6000, 12000, 24000, 30000, 30000}},
        {45000, {45000, 45000, 45000}},  // a front asking for more than the cap gets its own interval
        {1, {1, 2, 4, 8}},
    };
    for (const auto& c : cases) {
        for (uint32_t seed : {1u, 7u, 12345u}) {
            ReconnectBackoff backoff(seed);
            for (int64_t step : c.steps) {
                int64_t wait = backoff.nextWaitMs(c.intervalMs);
                EXPECT_LE(wait, step) << c.intervalMs << " seed " << seed;
                EXPECT_GE(wait, step - step / 4) << c.intervalMs << " seed " << seed;
            }
        }
    }
}

TEST(ReconnectBackoff, ManyClientsDoNotComeBackTogether) {
    std::set<int64_t> firstWaits, laterWaits;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        ReconnectBackoff backoff(seed);
        firstWaits.insert(backoff.nextWaitMs(3000));
        for (int i = 0; i < 5; ++i) backoff.nextWaitMs(3000);
        laterWaits.insert(backoff.nextWaitMs(3000));
    }
    EXPECT_GE(firstWaits.size(), 10u);
    EXPECT_GE(laterWaits.size(), 10u);
}

TEST(ReconnectBackoff, OnlyALinkThatHeldOrLoggedInStartsAgainFromTheInterval) {
    const struct {
        const char* what;
        int64_t upForMs;
        bool loggedIn;
        int64_t nextStep;
    } cases[] = {
        {"dropped at once", 0, false, 4000},
        {"dropped just short of holding", kStableLinkMs - 1, false, 4000},
        {"held", kStableLinkMs, false, 500},
        {"dropped at once after an accepted login", 0, true, 500},
    };
    for (const auto& c : cases) {
        ReconnectBackoff backoff(3);
        backoff.nextWaitMs(500);
        backoff.nextWaitMs(500);
        backoff.nextWaitMs(500);  // three failures in a row: the next step is 4000
        if (c.loggedIn) backoff.loggedIn();
        backoff.linkHeld(1000, 1000 + c.upForMs);
        int64_t wait = backoff.nextWaitMs(500);
        EXPECT_LE(wait, c.nextStep) << c.what;
        EXPECT_GE(wait, c.nextStep - c.nextStep / 4) << c.what;
    }
}
