// A small trading program written for the CTP trader API as its vendor
// publishes it, nothing of nuvtrade in it: it connects, authenticates when
// given an AppID, logs in, confirms the settlement statement, asks for the
// instrument, its market and its rates, buys one lot at the offer, waits for
// the fill, asks for its orders, trades, positions, position details and
// account, and logs out.
//
//   trader_example FRONT BROKER USER INSTRUMENT [APPID AUTHCODE]
//
// The password is read from the first line of standard input. Every callback
// is printed as one line; the exit status is 0 when the whole session went
// through.
#include "ThostFtdcTraderApi.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Copies text into a fixed-size field whose size the template takes from the array itself. Text
// longer than N - 1 characters is cut so that the field still ends in a zero, and the "%s" keeps a
// percent sign in the text from being read as a format.
template <size_t N>
void copy(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

// The main thread waits here, in order, for what the API's thread reports.
class Events {
public:
    // Called from the API's thread. The lock ends before the notify, so the woken thread does not
    // find the mutex still held here.
    void post(const std::string& what) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(what);
        }
        changed_.notify_all();
    }
    // The next event; "" when none comes within 10 s.
    std::string next() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The queue is looked at before the wait begins and after each wake-up: an event posted
        // before the main thread got here is not missed, and a spurious wake-up does not end the
        // wait.
        if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return !queue_.empty(); })) return "";
        std::string what = queue_.front();
        queue_.pop_front();
        return what;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Events stay in the order posted until next() takes them, so one that nobody waited for is
    // what the following wait in main gets.
    std::deque<std::string> queue_;
};

// An answer without error information counts as a success, just as one with ErrorID 0 does.
bool failed(CThostFtdcRspInfoField* info) { return info && info->ErrorID != 0; }

// Turns the API's callbacks into printed lines and events. What main needs from an answer is
// stored in the public fields before the event is posted, and the queue's mutex makes those writes
// visible to main once next() has returned that event. Main may therefore read the fields without
// a lock, but only after waiting for the answer that fills them.
class Trader : public CThostFtdcTraderSpi {
public:
    explicit Trader(Events& events) : events_(events) {}

    void OnFrontConnected() override {
        std::printf("OnFrontConnected\n");
        // The login is left to main. A second connection during the session would post this again,
        // and the wait then under way would fail on it.
        events_.post("connected");
    }
    // Posts nothing: main notices a lost connection only through a wait that runs out or gets an
    // event it did not want.
    void OnFrontDisconnected(int nReason) override { std::printf("OnFrontDisconnected reason=0x%x\n", nReason); }
    void OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField* pRspInfo, int, bool) override {
        answered("OnRspAuthenticate", pRspInfo, true);
    }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* p, CThostFtdcRspInfoField* pRspInfo, int, bool) override {
        if (p && !failed(pRspInfo)) {
            frontId = p->FrontID;
            sessionId = p->SessionID;
            std::printf("OnRspUserLogin trading day %s\n", p->TradingDay);
        }
        // Runs for a refused login too, so that main's wait ends at once with "error" instead of
        // after 10 s.
        answered("OnRspUserLogin", pRspInfo, true);
    }
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField* pRspInfo, int,
                                    bool bIsLast) override {
        answered("OnRspSettlementInfoConfirm", pRspInfo, bIsLast);
    }
    void OnRspQryInstrument(CThostFtdcInstrumentField* p, CThostFtdcRspInfoField* pRspInfo, int,
                            bool bIsLast) override {
        if (p) {
            std::printf("instrument %s %s tick %g multiple %d\n", p->InstrumentID, p->ExchangeID, p->PriceTick,
                        p->VolumeMultiple);
            // Goes into the order's ExchangeID later; when several rows come, the last one's
            // exchange stays.
            copy(exchangeId, p->ExchangeID);
        }
        // Stands outside the test of p, because a query that finds nothing may answer with a null
        // row, and main still waits for its end.
        answered("OnRspQryInstrument", pRspInfo, bIsLast);
    }
    void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* p, CThostFtdcRspInfoField* pRspInfo, int,
                                 bool bIsLast) override {
        if (p) {
            std::printf("market %s last %g bid %g x %d ask %g x %d\n", p->InstrumentID, p->LastPrice, p->BidPrice1,
                        p->BidVolume1, p->AskPrice1, p->AskVolume1);
            // Becomes the order's limit price, so this query has to be finished before the order
            // is filled in.
            askPrice = p->AskPrice1;
        }
        answered("OnRspQryDepthMarketData", pRspInfo, bIsLast);
    }
    void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField* p, CThostFtdcRspInfoField* pRspInfo, int,
                                      bool bIsLast) override {
        if (p)
            std::printf("margin %s long %g short %g\n", p->InstrumentID, p->LongMarginRatioByMoney,
                        p->ShortMarginRatioByMoney);
        answered("OnRspQryInstrumentMarginRate", pRspInfo, bIsLast);
    }
    void OnRspQryInstrumentCommissionRate(CThostFtdcInstrumentCommissionRateField* p, CThostFtdcRspInfoField* pRspInfo,
                                          int, bool bIsLast) override {
        if (p)
            std::printf("commission %s by money %g by volume %g\n", p->InstrumentID, p->OpenRatioByMoney,
                        p->OpenRatioByVolume);
        answered("OnRspQryInstrumentCommissionRate", pRspInfo, bIsLast);
    }
    // A refused order may come back here or through OnErrRtnOrderInsert. Either posts "error",
    // which ends main's wait for "filled"; should both come, the second stays in the queue, as
    // main waits for nothing more after a failure.
    void OnRspOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField* pRspInfo, int, bool) override {
        answered("OnRspOrderInsert", pRspInfo, true);
    }
    void OnErrRtnOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField* pRspInfo) override {
        answered("OnErrRtnOrderInsert", pRspInfo, true);
    }
    // Only printed: an order sends a notice at each change of its state, and an event for each
    // would get in the way of the "filled" that main waits for.
    void OnRtnOrder(CThostFtdcOrderField* p) override {
        if (p) std::printf("OnRtnOrder ref %s status %c traded %d\n", p->OrderRef, p->OrderStatus, p->VolumeTraded);
    }
    void OnRtnTrade(CThostFtdcTradeField* p) override {
        if (!p) return;
        std::printf("OnRtnTrade %s %d @ %g\n", p->InstrumentID, p->Volume, p->Price);
        // One event for each trade. The order is for one lot, so it gives one; an order of 2 lots
        // filled as 1 and 1 would post twice, and the second "filled" would fail the next wait.
        events_.post("filled");
    }
    void OnRspQryOrder(CThostFtdcOrderField* p, CThostFtdcRspInfoField* pRspInfo, int, bool bIsLast) override {
        if (p) std::printf("order ref %s sys %s status %c\n", p->OrderRef, p->OrderSysID, p->OrderStatus);
        answered("OnRspQryOrder", pRspInfo, bIsLast);
    }
    void OnRspQryTrade(CThostFtdcTradeField* p, CThostFtdcRspInfoField* pRspInfo, int, bool bIsLast) override {
        if (p) std::printf("trade %s %d @ %g\n", p->TradeID, p->Volume, p->Price);
        answered("OnRspQryTrade", pRspInfo, bIsLast);
    }
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* p, CThostFtdcRspInfoField* pRspInfo, int,
                                  bool bIsLast) override {
        if (p) std::printf("position %s direction %c %d\n", p->InstrumentID, p->PosiDirection, p->Position);
        answered("OnRspQryInvestorPosition", pRspInfo, bIsLast);
    }
    void OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField* p, CThostFtdcRspInfoField* pRspInfo, int,
                                        bool bIsLast) override {
        if (p)
            std::printf("detail %s %c %d @ %g opened %s\n", p->InstrumentID, p->Direction, p->Volume, p->OpenPrice,
                        p->OpenDate);
        answered("OnRspQryInvestorPositionDetail", pRspInfo, bIsLast);
    }
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField* p, CThostFtdcRspInfoField* pRspInfo, int,
                                bool bIsLast) override {
        if (p) std::printf("account balance %.2f available %.2f\n", p->Balance, p->Available);
        answered("OnRspQryTradingAccount", pRspInfo, bIsLast);
    }
    void OnRspUserLogout(CThostFtdcUserLogoutField*, CThostFtdcRspInfoField* pRspInfo, int, bool) override {
        answered("OnRspUserLogout", pRspInfo, true);
    }
    void OnRspError(CThostFtdcRspInfoField* pRspInfo, int, bool) override { answered("OnRspError", pRspInfo, true); }

    int frontId = 0;
    int sessionId = 0;
    TThostFtdcExchangeIDType exchangeId = {};
    double askPrice = 0;

private:
    // Ends one callback for main. A query calls back once per row, so three positions print three
    // lines but post one event, at the row marked last. An error posts "error" whatever the mark
    // says, and never the name as well. The name must be spelled exactly as in main's expect().
    void answered(const char* name, CThostFtdcRspInfoField* info, bool last) {
        if (failed(info)) {
            std::printf("%s error %d\n", name, info->ErrorID);
            events_.post("error");
            return;
        }
        if (last) events_.post(name);
    }

    Events& events_;
};

}  // namespace

int main(int argc, char** argv) {
    // AppID and AuthCode come together or not at all, so 6 arguments are refused like any other
    // wrong count.
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: %s FRONT BROKER USER INSTRUMENT [APPID AUTHCODE] < password\n", argv[0]);
        return 2;
    }
    std::string front = argv[1], broker = argv[2], user = argv[3], instrument = argv[4];
    std::string password;
    std::getline(std::cin, password);

    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
    // Declared before the trader, which keeps a reference to it, so it is also destroyed after it.
    Events events;
    Trader trader(events);
    api->RegisterSpi(&trader);
    // The flows start from this login. A replay of the day's earlier trades would post "filled"
    // before this program's own order had traded. Both subscriptions must come before Init().
    api->SubscribePrivateTopic(THOST_TERT_QUICK);
    api->SubscribePublicTopic(THOST_TERT_QUICK);
    // The API takes a pointer to non-const characters, hence the string's own buffer.
    api->RegisterFront(&front[0]);
    int requestId = 0;
    // Takes exactly one event and does not skip others: "error", or an answer to something else,
    // fails the step just as the 10 s timeout does.
    auto expect = [&](const std::string& wanted) {
        std::string got = events.next();
        if (got == wanted) return true;
        std::printf("waited for %s, got %s\n", wanted.c_str(), got.empty() ? "nothing" : got.c_str());
        return false;
    };
    // Fronts take one query at a time and a few a second: a query refused for
    // that (-2, -3) is sent again a little later.
    auto paced = [&](auto&& send) {
        // At most 100 tries 50 ms apart, so about 5 s before the step is given up.
        for (int attempt = 0; attempt < 100; ++attempt) {
            int result = send();
            // Any other refusal fails at once, since only the pacing ones pass with time.
            if (result != -2 && result != -3) return result == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    // Once a step fails this stays false: the remaining blocks are skipped and control falls
    // through to Release() and the exit status.
    bool ok = true;
    api->Init();
    ok = ok && expect("connected");
    if (ok && argc == 7) {
        CThostFtdcReqAuthenticateField auth = {};
        copy(auth.BrokerID, broker);
        copy(auth.UserID, user);
        copy(auth.AppID, argv[5]);
        copy(auth.AuthCode, argv[6]);
        // A request that returns nonzero was not sent, so the && skips a wait for an answer that
        // cannot come.
        ok = api->ReqAuthenticate(&auth, ++requestId) == 0 && expect("OnRspAuthenticate");
    }
    if (ok) {
        CThostFtdcReqUserLoginField login = {};
        copy(login.BrokerID, broker);
        copy(login.UserID, user);
        copy(login.Password, password);
        ok = api->ReqUserLogin(&login, ++requestId) == 0 && expect("OnRspUserLogin");
    }
    if (ok) {
        CThostFtdcSettlementInfoConfirmField confirm = {};
        copy(confirm.BrokerID, broker);
        copy(confirm.InvestorID, user);
        // Confirmed before any order is sent, because fronts refuse orders from an investor who
        // has not confirmed the day's settlement.
        ok = api->ReqSettlementInfoConfirm(&confirm, ++requestId) == 0 && expect("OnRspSettlementInfoConfirm");
    }
    if (ok) {
        CThostFtdcQryInstrumentField q = {};
        copy(q.InstrumentID, instrument);
        // The lambda runs again on each try, so each takes a new number: without authentication
        // the login is 1 and the confirmation 2, and a query refused twice uses 3, 4 and 5.
        ok = paced([&] { return api->ReqQryInstrument(&q, ++requestId); }) && expect("OnRspQryInstrument");
    }
    if (ok) {
        CThostFtdcQryDepthMarketDataField q = {};
        copy(q.InstrumentID, instrument);
        ok = paced([&] { return api->ReqQryDepthMarketData(&q, ++requestId); }) && expect("OnRspQryDepthMarketData");
    }
    if (ok) {
        CThostFtdcQryInstrumentMarginRateField q = {};
        copy(q.BrokerID, broker);
        copy(q.InvestorID, user);
        copy(q.InstrumentID, instrument);
        q.HedgeFlag = THOST_FTDC_HF_Speculation;
        // The rates are only printed, yet a failure here still keeps the order from being sent.
        ok = paced([&] { return api->ReqQryInstrumentMarginRate(&q, ++requestId); }) &&
             expect("OnRspQryInstrumentMarginRate");
    }
    if (ok) {
        CThostFtdcQryInstrumentCommissionRateField q = {};
        copy(q.BrokerID, broker);
        copy(q.InvestorID, user);
        copy(q.InstrumentID, instrument);
        ok = paced([&] { return api->ReqQryInstrumentCommissionRate(&q, ++requestId); }) &&
             expect("OnRspQryInstrumentCommissionRate");
    }
    if (ok) {
        CThostFtdcInputOrderField order = {};
        copy(order.BrokerID, broker);
        copy(order.InvestorID, user);
        copy(order.UserID, user);
        copy(order.InstrumentID, instrument);
        copy(order.ExchangeID, trader.exchangeId);
        copy(order.OrderRef, "1");
        order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
        order.Direction = THOST_FTDC_D_Buy;
        // One character per leg; a single instrument uses the first, and the zeroed rest ends the
        // text.
        order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
        order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
        // A buy limit at the offer can trade at once against the volume quoted there.
        order.LimitPrice = trader.askPrice;
        order.VolumeTotalOriginal = 1;
        order.TimeCondition = THOST_FTDC_TC_GFD;
        order.VolumeCondition = THOST_FTDC_VC_AV;
        order.MinVolume = 1;
        order.ContingentCondition = THOST_FTDC_CC_Immediately;
        order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
        ok = api->ReqOrderInsert(&order, ++requestId) == 0 && expect("filled");
    }
    if (ok) {
        CThostFtdcQryOrderField q = {};
        copy(q.BrokerID, broker);
        copy(q.InvestorID, user);
        ok = paced([&] { return api->ReqQryOrder(&q, ++requestId); }) && expect("OnRspQryOrder");
    }
    if (ok) {
        CThostFtdcQryTradeField q = {};
        copy(q.BrokerID, broker);
        copy(q.InvestorID, user);
        ok = paced([&] { return api->ReqQryTrade(&q, ++requestId); }) && expect("OnRspQryTrade");
    }
    if (ok) {
        CThostFtdcQryInvestorPositionField q = {};
        copy(q.BrokerID, broker);
        copy(q.InvestorID, user);
        ok = paced([&] { return api->ReqQryInvestorPosition(&q, ++requestId); }) && expect("OnRspQryInvestorPosition");
    }
    if (ok) {
        CThostFtdcQryInvestorPositionDetailField q = {};
        copy(q.BrokerID, broker);
        copy(q.InvestorID, user);
        ok = paced([&] { return api->ReqQryInvestorPositionDetail(&q, ++requestId); }) &&
             expect("OnRspQryInvestorPositionDetail");
    }
    if (ok) {
        CThostFtdcQryTradingAccountField q = {};
        copy(q.BrokerID, broker);
        copy(q.InvestorID, user);
        ok = paced([&] { return api->ReqQryTradingAccount(&q, ++requestId); }) && expect("OnRspQryTradingAccount");
    }
    if (ok) {
        CThostFtdcUserLogoutField logout = {};
        copy(logout.BrokerID, broker);
        copy(logout.UserID, user);
        ok = api->ReqUserLogout(&logout, ++requestId) == 0 && expect("OnRspUserLogout");
    }
    // Comes before trader and events go out of scope, since the API's thread may call into them
    // until it is released.
    api->Release();
    std::printf("%s\n", ok ? "session complete" : "session FAILED");
    return ok ? 0 : 1;
}
