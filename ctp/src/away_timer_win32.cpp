// A synchronization waitable timer (a wait that sees it fired resets it) and
// a manual-reset event for stop(). The timer's resolution is the system's
// tick unless the high-resolution kind can be made (Windows 10 1803 on).
#include "away_timer.h"

#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace nuvtrade {
namespace {

HANDLE handleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }
std::intptr_t valueOf(HANDLE handle) { return handle ? reinterpret_cast<std::intptr_t>(handle) : -1; }

HANDLE makeTimer() {
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    return timer ? timer : CreateWaitableTimerW(nullptr, FALSE, nullptr);
}

}  // namespace

AwayTimer::AwayTimer() : timer_(valueOf(makeTimer())), stopper_(valueOf(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

AwayTimer::~AwayTimer() {
    if (timer_ != -1) CloseHandle(handleOf(timer_));
    if (stopper_ != -1) CloseHandle(handleOf(stopper_));
}

bool AwayTimer::available() const { return timer_ != -1 && stopper_ != -1; }

void AwayTimer::arm(int64_t micros) {
    if (timer_ == -1) return;
    LARGE_INTEGER due;
    due.QuadPart = -(micros > 0 ? micros * 10 : 1);  // relative, in 100 ns
    WaitForSingleObject(handleOf(timer_), 0);        // a firing before this one is void
    SetWaitableTimer(handleOf(timer_), &due, 0, nullptr, nullptr, FALSE);
}

void AwayTimer::disarm() {
    if (timer_ == -1) return;
    CancelWaitableTimer(handleOf(timer_));
    // Cancelling leaves a firing already signalled: it is taken here, void.
    WaitForSingleObject(handleOf(timer_), 0);
}

bool AwayTimer::waitForFiring() {
    if (!available()) return false;
    HANDLE watched[2] = {handleOf(stopper_), handleOf(timer_)};
    for (;;) {
        DWORD which = WaitForMultipleObjects(2, watched, FALSE, INFINITE);
        if (which == WAIT_OBJECT_0) return false;  // stopped: left set until restart()
        if (which == WAIT_OBJECT_0 + 1) return true;
        if (which == WAIT_FAILED) return false;
    }
}

void AwayTimer::stop() {
    if (stopper_ != -1) SetEvent(handleOf(stopper_));
}

void AwayTimer::restart() {
    if (stopper_ != -1) ResetEvent(handleOf(stopper_));
    disarm();
}

}  // namespace nuvtrade
