/*
 * Builds the timer from two descriptors polled together: one becomes readable when the time is up,
 * the other when stop() is called. The waiting thread sleeps in poll, and arming or disarming only
 * resets the timer without waking it.
 */
#include "away_timer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace nuvtrade {

// Non-blocking, so that a read finding nothing returns at once; a blocked one would not notice
// stop().
AwayTimer::AwayTimer()
    : timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      stopper_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

AwayTimer::~AwayTimer() {
    if (timer_ >= 0) ::close(int(timer_));
    if (stopper_ >= 0) ::close(int(stopper_));
}

bool AwayTimer::available() const { return timer_ >= 0 && stopper_ >= 0; }

void AwayTimer::arm(int64_t micros) {
    if (timer_ < 0) return;
    itimerspec when{};
    when.it_value.tv_sec = time_t(micros / 1'000'000);
    // 2,500,000 micros give 2 seconds and 500,000,000 nanoseconds.
    when.it_value.tv_nsec = long(micros % 1'000'000) * 1000 + (micros > 0 ? 0 : 1);  // zero would disarm it
    ::timerfd_settime(int(timer_), 0, &when, nullptr);
}

void AwayTimer::disarm() {
    if (timer_ < 0) return;
    itimerspec never{};
    ::timerfd_settime(int(timer_), 0, &never, nullptr);
}

bool AwayTimer::waitForFiring() {
    if (!available()) return false;
    for (;;) {
        pollfd watched[2] = {{int(stopper_), POLLIN, 0}, {int(timer_), POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) continue;  // EINTR
        // Looked at before the timer, so a stop wins when both are ready.
        if (watched[0].revents) return false;      // stopped: left readable until restart()
        uint64_t expirations = 0;
        // Nothing to read when the timer was disarmed or armed again after it
        // fired: that firing is void.
        if (::read(int(timer_), &expirations, sizeof expirations) == ssize_t(sizeof expirations)) return true;
    }
}

void AwayTimer::stop() {
    if (stopper_ < 0) return;
    uint64_t one = 1;
    ssize_t put = ::write(int(stopper_), &one, sizeof one);
    (void)put;
}

void AwayTimer::restart() {
    if (stopper_ < 0) return;
    uint64_t count;
    // Reading resets the counter to zero, which makes the descriptor unreadable again.
    ssize_t got = ::read(int(stopper_), &count, sizeof count);
    (void)got;
    // Voids a firing left from before, which would end the next wait early.
    disarm();
}

}  // namespace nuvtrade
