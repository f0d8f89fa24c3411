// The time source of the simulated front and of the trader API client. Tests
// inject a ManualClock and move time forward instead of sleeping.
#ifndef NUVTRADE_WIRE_CLOCK_H
#define NUVTRADE_WIRE_CLOCK_H

#include "sync/annotated_mutex.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace wire {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch.
    virtual int64_t nowMs() const = 0;
    // `wake` is called, from the thread that moves the time, whenever the time
    // jumps; a real clock never calls it. Returns a handle for removeWaker.
    virtual int addWaker(std::function<void()> wake) = 0;
    // After it returns, the waker is not running and is never called again.
    virtual void removeWaker(int handle) = 0;
};

class SystemClock final : public Clock {
public:
    int64_t nowMs() const override;
    int addWaker(std::function<void()>) override { return 0; }
    void removeWaker(int) override {}
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t startMs) : nowMs_(startMs) {}
    int64_t nowMs() const override;
    int addWaker(std::function<void()> wake) override;
    void removeWaker(int handle) override;
    // Moves the time forward by `ms` and wakes every waker.
    void advance(int64_t ms);

private:
    // A leaf lock: a waker, run under it, takes no other lock of the clock
    // and only wakes its owner.
    mutable Mutex mutex_;
    int64_t nowMs_ GUARDED_BY(mutex_);
    int nextHandle_ GUARDED_BY(mutex_) = 1;
    std::map<int, std::function<void()>> wakers_ GUARDED_BY(mutex_);
};

// Milliseconds since the epoch of a China Standard Time (UTC+8) wall-clock moment.
int64_t chinaTimeMs(int year, int month, int day, int hour, int minute, int second);

// The process's shared system clock.
std::shared_ptr<Clock> systemClock();

}  // namespace wire

#endif
