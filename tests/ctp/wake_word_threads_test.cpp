// The word the client thread sleeps on, used as the client uses it: the
// sleeper looks for work and arms the word under the lock its wakers queue
// work under, then sleeps; a waker queues under the lock and wakes after it.
// A wake lost between the sleeper's look and its sleep would leave work
// queued and the sleeper asleep for good (the test would never end).
#include "spin_wait.h"
#include "wake_word.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using nuvtrade::WakeWord;

struct Case {
    const char* name;
    int items;
    int spinsBetween;  // how long the waker waits between items: 0 queues them back to back
    int64_t sleepMs;   // the sleeper's time limit (-1: none)
};

TEST(WakeWord, EveryItemReachesTheSleeperInOrder) {
    static const Case cases[] = {
        {"back to back", 20000, 0, -1},
        {"spaced", 2000, 2000, -1},
        {"spaced, sleeps with a time limit", 2000, 2000, 1},
    };
    for (const Case& c : cases) {
        WakeWord word;
        std::mutex mutex;
        std::deque<int> queue;
        bool sleeping = false;  // under mutex
        std::vector<int> taken;
        std::thread sleeper([&] {
            while (int(taken.size()) < c.items) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    sleeping = false;
                    while (!queue.empty()) {
                        taken.push_back(queue.front());
                        queue.pop_front();
                    }
                    if (int(taken.size()) == c.items) break;
                    sleeping = true;
                    word.arm();
                }
                word.sleep(c.sleepMs);
            }
        });
        for (int i = 0; i < c.items; ++i) {
            for (int spin = 0; spin < c.spinsBetween; ++spin) nuvtrade::cpuRelax();
            bool wake;
            {
                std::lock_guard<std::mutex> lock(mutex);
                queue.push_back(i);
                wake = sleeping;
                sleeping = false;
            }
            if (wake) word.wake();
        }
        sleeper.join();
        ASSERT_EQ(taken.size(), size_t(c.items)) << c.name;
        for (int i = 0; i < c.items; ++i) ASSERT_EQ(taken[size_t(i)], i) << c.name;
    }
}

}  // namespace
