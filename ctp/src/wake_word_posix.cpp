// The word is a futex: sleep() waits while it is still armed, wake() wakes
// the one thread that waits on it.
#include "wake_word.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace nuvtrade {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the word is waited on as 32 bits");

void WakeWord::sleep(int64_t timeoutMs) {
    timespec timeout{};
    timespec* until = nullptr;
    if (timeoutMs >= 0) {
        timeout.tv_sec = time_t(timeoutMs / 1000);
        timeout.tv_nsec = long(timeoutMs % 1000) * 1'000'000;
        until = &timeout;
    }
    // Returns at once when the word is no longer armed; EINTR and ETIMEDOUT
    // are returns like any other.
    ::syscall(SYS_futex, &word_, FUTEX_WAIT_PRIVATE, kArmed, until, nullptr, 0);
}

void WakeWord::wakeSleeper() { ::syscall(SYS_futex, &word_, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

}  // namespace nuvtrade
