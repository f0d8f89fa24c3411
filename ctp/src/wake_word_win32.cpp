// The word is waited on with WaitOnAddress while it is still armed;
// WakeByAddressSingle wakes the thread that waits on it.
#include "wake_word.h"

#include <windows.h>

namespace nuvtrade {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the word is waited on as 32 bits");

void WakeWord::sleep(int64_t timeoutMs) {
    uint32_t armed = kArmed;
    DWORD ms = timeoutMs < 0 ? INFINITE : DWORD(timeoutMs < INFINITE - 1 ? timeoutMs : INFINITE - 1);
    WaitOnAddress(&word_, &armed, sizeof armed, ms);
}

void WakeWord::wakeSleeper() { WakeByAddressSingle(&word_); }

}  // namespace nuvtrade
