#include "wire/clock.h"

#include <chrono>

namespace wire {

int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t ManualClock::nowMs() const {
    MutexLock lock(mutex_);
    return nowMs_;
}

int ManualClock::addWaker(std::function<void()> wake) {
    MutexLock lock(mutex_);
    int handle = nextHandle_++;
    wakers_[handle] = std::move(wake);
    return handle;
}

void ManualClock::removeWaker(int handle) {
    MutexLock lock(mutex_);
    wakers_.erase(handle);
}

void ManualClock::advance(int64_t ms) {
    // Wakers run under the lock so that removeWaker cannot return while one of
    // them is still running; a waker only signals its owner and never calls back.
    MutexLock lock(mutex_);
    nowMs_ += ms;
    for (auto& entry : wakers_) entry.second();
}

int64_t chinaTimeMs(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
    auto utc = date + hours(hour - 8) + minutes(minute) + seconds(second);
    return duration_cast<milliseconds>(utc.time_since_epoch()).count();
}

std::shared_ptr<Clock> systemClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace wire
