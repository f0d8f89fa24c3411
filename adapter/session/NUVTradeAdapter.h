// The native adapter: owns the trader API object and the handler, starts and
// stops the connection and forwards the requests the host's calls build.
#ifndef NUVTRADE_SESSION_NUVTRADE_ADAPTER_H
#define NUVTRADE_SESSION_NUVTRADE_ADAPTER_H

#include <cstdint>
#include <memory>
#include <shared_mutex>

#include "ThostFtdcTraderApi.h"
#include "gtc/gtc_store.h"
#include "session/CQBHandler.h"
#include "session/front_config.h"

class COrderInfo;

// The front address given to init(), read by start().
extern char gUpperURL[256];

class NUVTradeAdapter {
public:
    // Creates the API object (flow path "") and the handler, sets the
    // handler's order reference to lastOrderID and registers the handler.
    explicit NUVTradeAdapter(int32_t lastOrderID);
    // Deletes the handler. Does not release the API object: stop() does.
    ~NUVTradeAdapter();
    NUVTradeAdapter(const NUVTradeAdapter&) = delete;
    NUVTradeAdapter& operator=(const NUVTradeAdapter&) = delete;

    // Loads the good-till-cancel store, the contracts file and the front
    // config file (config/NUVFront.cfg), subscribes the flows, registers
    // gUpperURL and the config's further addresses and starts the API. Once
    // only.
    void start();
    // Saves the store, releases the API (no callback follows), releases the
    // code maps. Waits for host requests in progress; later ones are refused.
    void stop();

    // Held by a host request for as long as it uses the API object; empty
    // (false) once stop() has begun, and the request must then be refused.
    std::shared_lock<std::shared_mutex> enterRequest();

    // Forwarders: each returns the API's result unchanged. The caller holds
    // enterRequest(). placeOrder, cancleOrder and modifyOrder are defined in
    // order_requests.cpp.
    // The host's login: authenticates first where the front config says so.
    int doLogin();
    int getInsturments(CThostFtdcQryInstrumentField* pReq, int nRequestID);
    int reqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID);
    int reqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID);
    int placeOrder(CThostFtdcInputOrderField* pInputOrder, COrderInfo* order, int* orderNo, int nRequestID);
    int cancleOrder(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID);
    int modifyOrder(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID);

    int getRequestID() { return handler->getRequestID(); }
    int32_t getCurOrderRef() const { return handler->getCurOrderRef(); }
    CQBHandler& getHandler() { return *handler; }
    // Set by start(); the caller holds enterRequest().
    const FrontConfig& frontConfig() const { return config; }

private:
    void applyFrontConfig();

    std::unique_ptr<CQBHandler> handler;
    GtcStore gtcStore;               // loaded by start(), written by stop()
    FrontConfig config;              // written by start() under stopMutex
    CThostFtdcTraderApi* traderApi;  // released by stop(), then null
    std::shared_mutex stopMutex;     // requests share it, stop() takes it alone
    bool started = false;            // guarded by stopMutex
    bool stopped = false;            // guarded by stopMutex
};

#endif
