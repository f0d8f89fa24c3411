// The callback bridge: the one way native code reaches the host.
#ifndef NUVTRADE_BASE_CALLBACK_WRAPPER_H
#define NUVTRADE_BASE_CALLBACK_WRAPPER_H

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "nuvtrade/CommunicationServer.h"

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
    void init(std::shared_ptr<NUVTradeInterface::CommunicationServer> obj);

    void log(int lvl, const char* s);
    void triggerEvent(int code, const char* s);
    // bufLen is not used: the text ends at its NUL.
    void sendString(int bufLen, const char* s);

    // The server calls go to now, or null before init().
    NUVTradeInterface::CommunicationServer* target() const {
        return serverHandle.load(std::memory_order_acquire);
    }

private:
    std::atomic<NUVTradeInterface::CommunicationServer*> serverHandle{nullptr};
    std::mutex ownersMutex;  // guards owners; taken by init() only
    std::vector<std::shared_ptr<NUVTradeInterface::CommunicationServer>> owners;
};

// The process's bridge, built when the library loads.
extern CallbackWrapper gCallbackObj;

#endif
