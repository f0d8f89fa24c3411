// The native adapter: owns the trader API object and the handler, starts and
// stops the connection and forwards the requests the host's calls build.
#ifndef NUVTRADE_SESSION_NUVTRADE_ADAPTER_H
#define NUVTRADE_SESSION_NUVTRADE_ADAPTER_H

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "ThostFtdcTraderApi.h"
#include "base/annotated_mutex.h"
#include "base/request_results.h"
#include "gtc/gtc_store.h"
#include "session/CQBHandler.h"
#include "session/front_config.h"

class COrderInfo;

// The front address given to init(), read by start().
extern char gUpperURL[256];

// What a forwarder returns when stop() or destruction has begun: nothing was
// sent. The trader API's own results are 0 and -1 to -3.
inline constexpr int kAdapterStopped = kRefusedByAdapter;

class NUVTradeAdapter {
public:
    // Creates the API object (flow path "") and the handler, sets the
    // handler's order reference to lastOrderID and registers the handler.
    // In an SDK build whose library is not the one loaded, no API object is
    // made, and start() says so.
    explicit NUVTradeAdapter(int32_t lastOrderID);
    // Releases the API object if stop() has not (no callback follows), then
    // deletes the handler. Must not run inside a host callback of this
    // adapter's (the facade hands such a destruction to a thread of its own).
    ~NUVTradeAdapter();
    NUVTradeAdapter(const NUVTradeAdapter&) = delete;
    NUVTradeAdapter& operator=(const NUVTradeAdapter&) = delete;

    // Checks that the trader API library loaded is the one the adapter was
    // built for (an SDK build), loads the good-till-cancel store, the
    // contracts file and the front config file (config/NUVFront.cfg), makes
    // the flow folder, subscribes the flows, registers gUpperURL and the
    // config's further addresses and starts the API. Once only. Another
    // library, or a flow folder that cannot be made, is refused with a log
    // line and the API is not started.
    void start() EXCLUDES(apiMutex);
    // Saves the store (when start() loaded it), releases the API (no callback follows), releases the
    // code maps. From its first step on every request is refused at once; it
    // waits for request calls already inside the API object (which never call
    // the host). From a host thread (a host method called on one included) it
    // waits, through Release, for a callback in progress on the API thread.
    // From inside a front callback (on the API thread) it silences the handler
    // (no callback reaches the host after it) and returns once the store is
    // written: Release and the code maps are left to a thread of its own,
    // which the vendor's Release needs (it joins the API thread, and fails on
    // it).
    void stop() EXCLUDES(apiMutex);
    // What the destructor does, for a facade that must know the API thread
    // has ended before it lets go of this object. Saves nothing.
    void releaseApi() EXCLUDES(apiMutex);

    // Adapters of this process made and not yet stopped or destroyed. A second
    // one shares the bridge, the code maps and the registry with the first:
    // its construction logs a warning (through the bridge, to the live
    // adapter's server).
    static int liveInProcess();

    // True once stop() or releaseApi() has begun.
    bool stopping() const { return closing.load(std::memory_order_acquire); }

    // Forwarders: each returns the API's result unchanged, or kAdapterStopped
    // when the API object is being released. placeOrder, cancleOrder and
    // modifyOrder are defined in order_requests.cpp.
    // The host's login: authenticates first where the front config says so.
    int doLogin() EXCLUDES(apiMutex);
    int getInsturments(CThostFtdcQryInstrumentField* pReq, int nRequestID) EXCLUDES(apiMutex);
    int reqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID)
        EXCLUDES(apiMutex);
    int reqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) EXCLUDES(apiMutex);
    int placeOrder(CThostFtdcInputOrderField* pInputOrder, COrderInfo* order, int* orderNo, int nRequestID)
        EXCLUDES(apiMutex);
    int cancleOrder(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID) EXCLUDES(apiMutex);
    int modifyOrder(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID) EXCLUDES(apiMutex);

    int getRequestID() { return handler->getRequestID(); }
    int32_t getCurOrderRef() const { return handler->getCurOrderRef(); }
    CQBHandler& getHandler() { return *handler; }
    // Set by start() from the front config: a file refused there refuses
    // every login; validity 2 may be sent as GFD.
    bool frontConfigRefused() const { return configRefused.load(std::memory_order_acquire); }
    bool sendsValidityTwoAsGFD() const { return validityTwoAsGFD.load(std::memory_order_acquire); }

private:
    // Runs call with the API object while nothing can release it, one call at
    // a time (the vendor's library takes no two calls at once from different
    // threads); returns its result, or kAdapterStopped once the object is
    // being released. call must not reach the host: stop() waits for it.
    template <class Call>
    int withApi(Call call) EXCLUDES(apiMutex, callMutex) {
        ReaderLock lock(apiMutex);
        if (traderApi == nullptr) return kAdapterStopped;
        MutexLock serial(callMutex);
        return call(*traderApi);
    }
    // Joins the thread a stop() from a callback left Release to, if any.
    void joinReleaser() EXCLUDES(apiMutex);
    // Marks the adapter stopping and takes the API object out, so that no
    // request reaches it again; null when it was taken already, or when a
    // stop() from a front callback has left it to the releaser thread.
    CThostFtdcTraderApi* takeApi(bool stopCall, bool& firstStop) EXCLUDES(apiMutex);
    // Reads config/NUVFront.cfg and applies it before the API starts (the
    // flow folder made first; flowFolderMade false when it cannot be);
    // returns what it read.
    FrontConfig applyFrontConfig(bool& flowFolderMade) EXCLUDES(apiMutex);
    // A new API object for the flow path, in place of the one not yet started.
    void replaceApi(const char* flowPath) EXCLUDES(apiMutex);

    // Empty, or the line start() logs: the trader API library loaded is not
    // the one this adapter was built for.
    const std::string libraryMismatch;
    std::unique_ptr<CQBHandler> handler;
    // Loaded by start(), written by stop(); start() and stop() alone touch it.
    GtcStore gtcStore;

    // The adapter's locks, in the order they may be taken (a thread holding
    // one takes only locks further down this list):
    //   1. apiMutex (here): shared by a request while it builds its record
    //      and hands it to the API object; taken alone only for a moment by
    //      start(), stop() and the destructor, to change the state below.
    //   1a. callMutex (here): taken under 1 around each call on the API
    //      object alone, nothing taken under it. Release needs none: it runs
    //      once the object is out of reach, when no call is left inside.
    //   2. the code maps' lock (refdata/code_map.cpp): a request looks its
    //      contract up under 1; the front's thread stores instruments.
    //   3. CQBHandler::loginMutex: a request copies the login record under 1.
    //   Leaves, taken with nothing else held: the registry's CriticalSection
    //   (orders/XRefMap.h) and the bridge's ownersMutex (base/CallbackWrapper.h).
    //   The authentication deadline's locks (session/deadline_timer.h) are
    //   leaves too: a login arms it under 1; its action runs with none held.
    // No lock is held across a call into the host (the bridge) or across
    // Release(), which joins the API thread where the host's callbacks run:
    // a host method may call any facade operation, stop() included.
    SharedMutex apiMutex ACQUIRED_BEFORE(handler->loginLock());
    CThostFtdcTraderApi* traderApi GUARDED_BY(apiMutex);  // null once taken out for Release()
    bool started GUARDED_BY(apiMutex) = false;
    bool stopped GUARDED_BY(apiMutex) = false;
    Mutex callMutex ACQUIRED_AFTER(apiMutex);
    // Releases the API for a stop() from a callback; joined before the
    // handler is deleted.
    std::thread releaser GUARDED_BY(apiMutex);
    // Set before apiMutex is taken to release the API, so that requests are
    // refused without queueing behind it.
    std::atomic<bool> closing{false};
    std::atomic<bool> configRefused{false};
    std::atomic<bool> validityTwoAsGFD{false};
};

#endif
