#include "session/NUVTradeAdapter.h"

#include <cstdio>
#include <string>

#include "base/CallbackWrapper.h"
#include "base/refusal_line.h"
#include "refdata/code_map.h"
#include "refdata/contracts_file.h"
#include "session/flow_folder.h"
#include "session/trader_api_calls.h"
#include "session/trader_library.h"

// Has to hold the first front's address before start() registers it.
char gUpperURL[256];

namespace {

// Adapters made and not yet stopped or destroyed. The bridge, the code maps
// and the order registry are one per process, so a second live adapter shares
// them with the first: that is kept as it is, and said.
std::atomic<int> gLiveAdapters{0};

}  // namespace

// Another library than the one an SDK build was made for is never called
// beyond its version text: even its factory may have another signature.
NUVTradeAdapter::NUVTradeAdapter(int32_t lastOrderID)
    : libraryMismatch(traderLibraryMismatch()), traderApi(libraryMismatch.empty() ? createTraderApi("") : nullptr) {
    handler = std::make_unique<CQBHandler>([this](const CQBHandler::ApiCall& call) { return withApi(call); });
    handler->setCurOrderRef(lastOrderID);
    // Nothing else can reach the object before the constructor returns.
    CThostFtdcTraderApi* api = traderApi;
    if (api == nullptr) return;  // the library is not the one built for: never live
    api->RegisterSpi(handler.get());
    if (gLiveAdapters.fetch_add(1, std::memory_order_acq_rel) > 0) {
        // Reaches the live adapter's server: this one has none before init.
        gCallbackObj.log(NUVTRADE_LOG_LEVEL,
                         "NUVTradeAdapter: a second adapter is made while another is live; the callback bridge and "
                         "the code maps are one per process: its init takes over every callback of the other, and "
                         "the stop of either releases the code maps both use (one adapter per process)");
    }
}

int NUVTradeAdapter::liveInProcess() { return gLiveAdapters.load(std::memory_order_acquire); }

NUVTradeAdapter::~NUVTradeAdapter() { releaseApi(); }

void NUVTradeAdapter::releaseApi() {
    // Destroyed without stop(): the API's thread would go on calling a deleted
    // handler, so the API is released here (the good-till-cancel file is left
    // as it was: only stop() writes it).
    bool firstStop = false;
    CThostFtdcTraderApi* api = takeApi(false, firstStop);
    handler->stopDeadlines();
    if (api != nullptr) api->Release();
    joinReleaser();
}

void NUVTradeAdapter::joinReleaser() {
    std::thread joined;
    {
        WriterLock lock(apiMutex);
        joined = std::move(releaser);
    }
    if (joined.joinable()) joined.join();
}

CThostFtdcTraderApi* NUVTradeAdapter::takeApi(bool stopCall, bool& firstStop) {
    closing.store(true, std::memory_order_release);
    // From a front callback (on the API thread) Release goes to a thread of
    // its own, which joins the API thread once that callback has returned.
    // It is started here, under the lock, so that a destructor racing this
    // stop() always finds it. Later callbacks then go nowhere: after a stop()
    // from a callback the host hears nothing more. From a host thread,
    // Release's join does that.
    const bool fromCallback = stopCall && CQBHandler::insideFrontCallback();
    if (fromCallback) handler->silence();
    WriterLock lock(apiMutex);
    firstStop = stopCall && !stopped;
    if (stopCall) stopped = true;
    CThostFtdcTraderApi* api = traderApi;
    traderApi = nullptr;
    // The first take ends this adapter's life in the count.
    if (api != nullptr) gLiveAdapters.fetch_sub(1, std::memory_order_acq_rel);
    if (!firstStop || !fromCallback) return api;
    releaser = std::thread([api] {
        if (api != nullptr) api->Release();
        releaseCodeMap();
    });
    return nullptr;
}

void NUVTradeAdapter::start() {
    // Another library than the one built for would take requests through
    // other virtual functions: nothing is loaded or started.
    if (!libraryMismatch.empty()) return gCallbackObj.log(NUVTRADE_LOG_LEVEL, libraryMismatch.c_str());
    const char* refusal = nullptr;
    {
        WriterLock lock(apiMutex);
        if (stopped || traderApi == nullptr) {
            refusal = "the adapter is stopped";
        } else if (started) {
            refusal = "the adapter is already started";
        }
        started = true;
    }
    if (refusal != nullptr) return logRefusal("start", "%s", refusal);
    gtcStore.loadGTC();
    loadContracts();
    char text[320];
    std::snprintf(text, sizeof text, "Trader API: %s", traderApiVersion());
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    bool flowFolderMade = true;
    const FrontConfig config = applyFrontConfig(flowFolderMade);
    if (!flowFolderMade) return;
    withApi([&config](CThostFtdcTraderApi& api) {
        subscribePrivateTopic(api, THOST_TERT_RESTART);
        api.SubscribePublicTopic(THOST_TERT_RESUME);
        api.RegisterFront(gUpperURL);
        if (config.problem.empty()) {
            for (std::string address : config.frontAddresses) api.RegisterFront(address.data());
        }
        api.Init();
        return 0;
    });
}

// Nothing of the AuthCode is logged: only whether there is one.
FrontConfig NUVTradeAdapter::applyFrontConfig(bool& flowFolderMade) {
    const FrontConfig config = readFrontConfig(kFrontConfigPath);
    if (!config.present) return config;
    char text[512];
    for (const std::string& warning : config.warnings) {
        std::snprintf(text, sizeof text, "%s: %s", kFrontConfigPath, warning.c_str());
        gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    }
    if (!config.problem.empty()) {
        configRefused.store(true, std::memory_order_release);
        std::snprintf(text, sizeof text, "%s is refused: %s; logins are refused until it is mended", kFrontConfigPath,
                      config.problem.c_str());
        gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
        return config;
    }
    if (config.authenticates()) {
        handler->setAuthentication(config.appID.c_str(), config.authCode.c_str(), config.userProductInfo.c_str(),
                                   config.authTimeoutMs);
    }
    validityTwoAsGFD.store(config.validityTwoAsGFD, std::memory_order_release);
    if (!config.flowPath.empty()) {
        std::string problem;
        flowFolderMade = makeFlowFolder(config.flowPath, problem);
        if (!flowFolderMade) {
            logRefusal("start", "%s: the flow folder %s; the API is not started", kFrontConfigPath, problem.c_str());
            return config;
        }
        replaceApi(flowPathWithSeparator(config.flowPath).c_str());
    }
    std::snprintf(text, sizeof text,
                  "%s: authentication %s (AppID %s, answer awaited %d ms), %zu more front addresses, flow path "
                  "\"%s\", validity 2 sent as %s",
                  kFrontConfigPath, config.authenticates() ? "on" : "off", config.appID.c_str(), config.authTimeoutMs,
                  config.frontAddresses.size(), config.flowPath.c_str(), config.validityTwoAsGFD ? "GFD" : "GTC");
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, text);
    return config;
}

void NUVTradeAdapter::replaceApi(const char* flowPath) {
    CThostFtdcTraderApi* replaced = nullptr;
    {
        WriterLock lock(apiMutex);
        if (traderApi == nullptr) return;  // stop() came first
        replaced = traderApi;
        traderApi = createTraderApi(flowPath);
        traderApi->RegisterSpi(handler.get());
    }
    replaced->Release();  // never started: no thread to join, no callback
}

void NUVTradeAdapter::stop() {
    bool firstStop = false;
    CThostFtdcTraderApi* api = takeApi(true, firstStop);
    if (!firstStop) return logRefusal("stop", "the adapter is already stopped");
    // No login can arm the deadline again now (requests are refused); one that
    // is passing, on its own thread, has returned from the host when this does.
    handler->stopDeadlines();
    gtcStore.persistGTC();
    if (CQBHandler::insideFrontCallback()) return;  // the releaser thread does the rest
    if (api != nullptr) api->Release();
    releaseCodeMap();
}

// The handler sends each request through withApi.
int NUVTradeAdapter::doLogin() { return handler->requestLogin(); }

int NUVTradeAdapter::getInsturments(CThostFtdcQryInstrumentField* pReq, int nRequestID) {
    return withApi([&](CThostFtdcTraderApi& api) { return api.ReqQryInstrument(pReq, nRequestID); });
}

int NUVTradeAdapter::reqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID) {
    return withApi(
        [&](CThostFtdcTraderApi& api) { return api.ReqQryInvestorPosition(pQryInvestorPosition, nRequestID); });
}

int NUVTradeAdapter::reqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) {
    return withApi([&](CThostFtdcTraderApi& api) { return api.ReqQryTradingAccount(pQryTradingAccount, nRequestID); });
}
