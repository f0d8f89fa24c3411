// A thread's own object, made on its first use on that thread, on the heap,
// and freed when the thread ends. What stays in thread-local storage is one
// pointer: the library's thread-locals are built in the initial-exec model
// (reached from the thread register, without a call to __tls_get_addr on the
// report path), and those must fit the small static block that the loader
// keeps for libraries opened with dlopen, as a .NET host opens this one.
#ifndef NUVTRADE_BASE_THREAD_OWN_H
#define NUVTRADE_BASE_THREAD_OWN_H

#include <memory>

#if defined(_WIN32)
// On Windows the object hangs from a fiber-local slot whose callback frees it
// when the thread ends (thread_own_win32.cpp). A C++ thread-local with a
// destructor is no good in the MinGW-w64 DLLs: its destructor may run after
// the thread's emulated TLS block was freed (a fault in free as threads
// ended, under Wine about one run in eight of the facade's Dispose test), and
// a thread-local unique_ptr kept the process from ending.
namespace threadown {
struct Held {
    virtual ~Held() = default;
};
template <class T>
struct HeldObject : Held {
    T object;
};
// A new slot; each thread's value is deleted as a Held at the thread's end.
unsigned long newSlot();
Held* held(unsigned long slot);
void hold(unsigned long slot, Held* value);
}  // namespace threadown

template <class T>
T& threadOwn() {
    static const unsigned long slot = threadown::newSlot();
    threadown::Held* held = threadown::held(slot);
    if (held == nullptr) {
        held = new threadown::HeldObject<T>();
        threadown::hold(slot, held);
    }
    return static_cast<threadown::HeldObject<T>*>(held)->object;
}
#else
template <class T>
T& threadOwn() {
    thread_local std::unique_ptr<T> own;
    if (!own) own = std::make_unique<T>();
    return *own;
}
#endif

#endif
