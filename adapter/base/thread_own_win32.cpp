// Windows: the slots of threadOwn. A fiber-local slot's callback runs as its
// thread ends, while the thread's memory is still whole, and frees the object
// the thread made.
#include <windows.h>

#include <new>

#include "base/thread_own.h"

namespace threadown {
namespace {

void WINAPI release(void* value) { delete static_cast<Held*>(value); }

// The callback lives in this DLL: once a slot is made the DLL stays loaded
// for the process's life, so no thread can end into code that was unloaded.
void pinThisLibrary() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCWSTR>(&release), &self);
}

}  // namespace

unsigned long newSlot() {
    const DWORD slot = FlsAlloc(release);
    if (slot == FLS_OUT_OF_INDEXES) throw std::bad_alloc();
    pinThisLibrary();
    return slot;
}

Held* held(unsigned long slot) { return static_cast<Held*>(FlsGetValue(slot)); }

void hold(unsigned long slot, Held* value) {
    if (!FlsSetValue(slot, value)) {
        delete value;
        throw std::bad_alloc();
    }
}

}  // namespace threadown
