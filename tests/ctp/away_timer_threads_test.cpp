// The timer a tcp:// link's own thread sleeps on while the client's thread
// reads the link: it fires when armed and left so, a firing voided by a
// disarm is never seen (the link's thread would take the link from a thread
// that came back), and stop() ends the wait for good until restart().
#include "away_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using nuvtrade::AwayTimer;
using namespace std::chrono_literals;

// waitForFiring's answer, with stop() called after `stopAfter` from another
// thread so that a wait for a firing that never comes ends.
bool firesBeforeStop(AwayTimer& timer, std::chrono::milliseconds stopAfter) {
    std::thread stopper([&] {
        std::this_thread::sleep_for(stopAfter);
        timer.stop();
    });
    bool fired = timer.waitForFiring();
    stopper.join();
    timer.restart();
    return fired;
}

TEST(AwayTimer, FiresOnlyWhenLeftArmed) {
    AwayTimer timer;
    if (!timer.available()) GTEST_SKIP() << "no such timer here";
    const struct {
        const char* name;
        void (*before)(AwayTimer&);
        bool fires;
    } cases[] = {
        {"armed", [](AwayTimer& t) { t.arm(1000); }, true},
        {"armed for no time", [](AwayTimer& t) { t.arm(0); }, true},
        {"armed, then disarmed",
         [](AwayTimer& t) {
             t.arm(50'000);
             t.disarm();
         },
         false},
        {"fired, then disarmed before the wait",
         [](AwayTimer& t) {
             t.arm(1000);
             std::this_thread::sleep_for(30ms);
             t.disarm();
         },
         false},
        {"fired, then armed again for later",
         [](AwayTimer& t) {
             t.arm(1000);
             std::this_thread::sleep_for(30ms);
             t.arm(10'000'000);
         },
         false},
        {"never armed", [](AwayTimer&) {}, false},
    };
    for (const auto& c : cases) {
        c.before(timer);
        EXPECT_EQ(firesBeforeStop(timer, 300ms), c.fires) << c.name;
        timer.disarm();
    }
}

TEST(AwayTimer, AStopEndsEveryWaitUntilRestart) {
    AwayTimer timer;
    if (!timer.available()) GTEST_SKIP() << "no such timer here";
    timer.stop();
    EXPECT_FALSE(timer.waitForFiring());
    EXPECT_FALSE(timer.waitForFiring()) << "still stopped";
    timer.restart();
    timer.arm(1000);
    EXPECT_TRUE(timer.waitForFiring()) << "restarted";
}

}  // namespace
