// The callback bridge: the one way native code reaches the host.
#ifndef NUVTRADE_BASE_CALLBACK_WRAPPER_H
#define NUVTRADE_BASE_CALLBACK_WRAPPER_H

#include <atomic>
#include <memory>
#include <vector>

#include "base/annotated_mutex.h"
#include "nuvtrade/CommunicationServer.h"
#include "nuvtrade/host_codes.h"

// Holds the host's server strongly. Each call converts a NUL-terminated GBK
// text to UTF-8 (bytes with no GBK meaning become U+FFFD, so nothing is lost
// for its text) and calls the host synchronously on the calling thread. No
// lock is taken on a call. What the host throws is caught and reported on
// standard error. Before init() a call does nothing.
struct CallbackWrapper {
    CallbackWrapper();
    ~CallbackWrapper();
    CallbackWrapper(const CallbackWrapper&) = delete;
    CallbackWrapper& operator=(const CallbackWrapper&) = delete;

    // Points every later call at obj. A server replaced by a later init() is
    // kept alive until this wrapper is destroyed, since another thread may be
    // inside one of its methods.
    void init(std::shared_ptr<NUVTradeInterface::CommunicationServer> obj) EXCLUDES(ownersMutex);

    // lvl is NUVTRADE_LOG_LEVEL, code one of NUVTRADE_EVENT_* (nuvtrade/host_codes.h).
    void log(int lvl, const char* s);
    void triggerEvent(int code, const char* s);
    // bufLen is not used: the text ends at its NUL.
    void sendString(int bufLen, const char* s);

    // True while the calling thread is inside a host method called through
    // the bridge.
    static bool insideHostCall();

    // The server calls go to now, or null before init().
    NUVTradeInterface::CommunicationServer* target() const { return serverHandle.load(std::memory_order_acquire); }

private:
    std::atomic<NUVTradeInterface::CommunicationServer*> serverHandle{nullptr};
    // Taken by init() only; a leaf of the adapter's lock order
    // (session/NUVTradeAdapter.h), never held across a host call.
    Mutex ownersMutex;
    std::vector<std::shared_ptr<NUVTradeInterface::CommunicationServer>> owners GUARDED_BY(ownersMutex);
};

// The process's bridge, built when the library loads.
extern CallbackWrapper gCallbackObj;

#endif
