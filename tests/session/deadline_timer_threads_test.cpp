// The deadline timer behind the authentication wait: what it runs and when it
// does not, and that shutdown() is safe from any thread, the timer's own
// action included.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "session/deadline_timer.h"

namespace {

using std::chrono::milliseconds;

// The tokens the timer's action was called with, waited on without sleeping.
class Fired {
public:
    void add(int token) {
        std::lock_guard<std::mutex> lock(mutex_);
        tokens_.push_back(token);
        changed_.notify_all();
    }
    // True once count actions have run (waiting up to ten seconds).
    bool waitCount(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return tokens_.size() >= count; });
    }
    std::vector<int> tokens() {
        std::lock_guard<std::mutex> lock(mutex_);
        return tokens_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> tokens_;
};

TEST(DeadlineTimer, RunsTheActionOnceWithTheTokenOfTheLastArm) {
    Fired fired;
    DeadlineTimer timer([&](int token) { fired.add(token); });
    timer.arm(1, milliseconds(600000));
    timer.arm(2, milliseconds(1));  // replaces the first deadline
    ASSERT_TRUE(fired.waitCount(1));
    timer.arm(3, milliseconds(1));  // armed again after it passed
    ASSERT_TRUE(fired.waitCount(2));
    timer.shutdown();
    EXPECT_EQ((std::vector<int>{2, 3}), fired.tokens());
}

TEST(DeadlineTimer, CancelTakesBackOnlyTheDeadlineOfItsToken) {
    Fired fired;
    DeadlineTimer timer([&](int token) { fired.add(token); });
    timer.arm(1, milliseconds(1));
    timer.cancel(7);  // another token: the deadline stays
    ASSERT_TRUE(fired.waitCount(1));
    timer.arm(2, milliseconds(20));
    timer.cancel(2);
    // Three times its delay: a deadline that stayed would have passed.
    std::this_thread::sleep_for(milliseconds(60));
    timer.shutdown();
    EXPECT_EQ((std::vector<int>{1}), fired.tokens());
}

// A deadline far ahead does not hold shutdown up, and nothing runs after it.
TEST(DeadlineTimer, ShutdownEndsAWaitingTimerAndLaterArmsDoNothing) {
    Fired fired;
    DeadlineTimer timer([&](int token) { fired.add(token); });
    timer.arm(1, milliseconds(600000));
    timer.shutdown();
    timer.arm(2, milliseconds(1));
    timer.shutdown();  // a second call returns too
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_TRUE(fired.tokens().empty());
}

// An action may end the timer itself (a host that stops the adapter from its
// callback): shutdown() returns at once there, and the destructor, on another
// thread, joins the thread once the action has returned.
TEST(DeadlineTimer, ShutdownFromWithinTheActionReturns) {
    Fired fired;
    std::unique_ptr<DeadlineTimer> timer;
    timer = std::make_unique<DeadlineTimer>([&](int token) {
        timer->shutdown();
        timer->arm(token + 1, milliseconds(1));  // refused: shut down
        fired.add(token);
    });
    timer->arm(1, milliseconds(1));
    ASSERT_TRUE(fired.waitCount(1));
    timer.reset();
    EXPECT_EQ((std::vector<int>{1}), fired.tokens());
}

// shutdown() on another thread waits for an action in progress, so that no
// action runs into a released adapter.
TEST(DeadlineTimer, ShutdownWaitsForTheActionInProgress) {
    Fired fired;
    std::atomic<bool> release{false};
    std::atomic<bool> inside{false};
    DeadlineTimer timer([&](int token) {
        inside = true;
        while (!release) std::this_thread::yield();
        fired.add(token);
    });
    timer.arm(1, milliseconds(1));
    while (!inside) std::this_thread::yield();
    std::atomic<bool> shutDown{false};
    std::thread stopper([&] {
        timer.shutdown();
        shutDown = true;
    });
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_FALSE(shutDown) << "returned while the action was still running";
    release = true;
    stopper.join();
    EXPECT_TRUE(shutDown);
    EXPECT_EQ((std::vector<int>{1}), fired.tokens());
}

}  // namespace
