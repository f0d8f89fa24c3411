// The scripted front behind the stand-in trader API: it records every call it
// takes (request records field by field, by name) and answers as a front
// would, on a thread of its own, one callback at a time. Written with the
// published names only, so that it compiles against our trader API headers
// and against the stand-in SDK's, whose layouts differ.
#ifndef NUVTRADE_TESTS_SDK_STANDIN_FRONT_H
#define NUVTRADE_TESTS_SDK_STANDIN_FRONT_H

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "ThostFtdcTraderApi.h"

namespace standin {

// The record file: one line per call, in call order. Named by the
// environment's NUVTRADE_STANDIN_RECORDS, else standin_records.txt in the
// working directory.
void recordLine(const std::string& line);
// The factory's record line; like the vendor's factory it wants the flow
// folder (the path up to its last '/') to exist, and records when it does not.
void recordFactory(const char* flowPath);

class Front {
public:
    Front();
    ~Front();
    Front(const Front&) = delete;
    Front& operator=(const Front&) = delete;

    void Init();
    // Joins the thread: no callback follows. Like the vendor's, it fails on
    // the front's own thread (a callback's): it records the failure and
    // returns false, and the API is not released.
    bool Release();
    void RegisterFront(const char* address);
    void RegisterSpi(CThostFtdcTraderSpi* spi);
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE type);
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE type);

    int ReqAuthenticate(CThostFtdcReqAuthenticateField* f, int id);
    int ReqUserLogin(CThostFtdcReqUserLoginField* f, int id);
    int ReqOrderInsert(CThostFtdcInputOrderField* f, int id);
    int ReqOrderAction(CThostFtdcInputOrderActionField* f, int id);
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* f, int id);
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* f, int id);
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* f, int id);
    int ReqQryInstrument(CThostFtdcQryInstrumentField* f, int id);
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* f, int id);

private:
    void post(std::function<void(CThostFtdcTraderSpi&)> callback);
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void(CThostFtdcTraderSpi&)>> queue_;
    bool stopping_ = false;
    std::thread thread_;
    CThostFtdcTraderSpi* spi_ = nullptr;
    int nextSysID_ = 100001;
    int nextTradeID_ = 200001;
    // Calls in progress: the vendor's library takes no two at once.
    std::atomic<int> inside_{0};
    friend class OneCallAtATime;
    CThostFtdcInputOrderField resting_{};  // the last order left in the book
    std::string restingSysID_;
};

}  // namespace standin

#endif
