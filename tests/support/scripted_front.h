// A trader API that the adapter's tests link in place of our client: it
// records every request (its record by value and its number), answers each
// call with a chosen result, and delivers callbacks on a thread of its own,
// one at a time, as the real API does.
#ifndef NUVTRADE_TESTS_SCRIPTED_FRONT_H
#define NUVTRADE_TESTS_SCRIPTED_FRONT_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ThostFtdcTraderApi.h"
#include "support/trader_api_stand_in.h"

template <class Record>
struct SentRequest {
    Record record;
    int requestID;
};

class ScriptedFront : public TraderApiStandIn<0> {
public:
    // The front the adapter created last; null before any.
    static ScriptedFront* last();
    // Deletes every front created so far (Release() keeps them for inspection).
    static void forgetAll();

    // Results: the next call of operation (e.g. "ReqOrderInsert") returns the
    // first queued result; without one it returns 0.
    void queueResult(const std::string& operation, int result);

    // Runs callback on the front's thread, after those queued before it. Before
    // Init() callbacks wait for the thread to start.
    void deliver(std::function<void(CThostFtdcTraderSpi&)> callback);
    // Blocks until every delivered callback has returned.
    void waitIdle();
    // OnFrontConnected, then waitIdle().
    void connect();

    // Operation names in call order, requests and the rest alike.
    std::vector<std::string> calls() const;
    bool released() const;
    std::string frontAddress() const;
    // Every address registered, in order.
    std::vector<std::string> frontAddresses() const { return locked(fronts_); }
    // The flow path the factory was given.
    std::string flowPath() const { return locked(flowPath_); }
    void rememberFlowPath(const char* path) {
        std::lock_guard<std::mutex> lock(mutex_);
        flowPath_ = path != nullptr ? path : "(null)";
    }

    std::vector<SentRequest<CThostFtdcReqAuthenticateField>> authentications() const {
        return locked(authentications_);
    }
    std::vector<SentRequest<CThostFtdcReqUserLoginField>> logins() const { return locked(logins_); }
    std::vector<SentRequest<CThostFtdcQrySettlementInfoField>> settlementQueries() const {
        return locked(settlementQueries_);
    }
    std::vector<SentRequest<CThostFtdcSettlementInfoConfirmField>> settlementConfirms() const {
        return locked(settlementConfirms_);
    }
    std::vector<SentRequest<CThostFtdcQryInstrumentField>> instrumentQueries() const {
        return locked(instrumentQueries_);
    }
    std::vector<SentRequest<CThostFtdcQryInvestorPositionField>> positionQueries() const {
        return locked(positionQueries_);
    }
    std::vector<SentRequest<CThostFtdcQryTradingAccountField>> accountQueries() const {
        return locked(accountQueries_);
    }
    std::vector<SentRequest<CThostFtdcInputOrderField>> orderInserts() const { return locked(orderInserts_); }
    std::vector<SentRequest<CThostFtdcInputOrderActionField>> orderActions() const { return locked(orderActions_); }
    // Every request number handed to the front, in call order.
    std::vector<int> requestIDs() const { return locked(requestIDs_); }
    // How many calls of operation (e.g. "ReqOrderInsert") the front took.
    int requestCount(const std::string& operation) const;
    // On by default. Off: requests are counted and their numbers kept, but
    // their records and call names are not (for tests that send millions).
    void keepRecords(bool keep);

    // CThostFtdcTraderApi: the requests the adapter makes are recorded; the
    // others are the base's (0, not recorded).
    void Release() override;
    void Init() override;
    int Join() override { return 0; }
    const char* GetTradingDay() override { return "20140305"; }
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override;
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override;
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override;
    int ReqAuthenticate(CThostFtdcReqAuthenticateField* f, int id) override {
        return record("ReqAuthenticate", authentications_, f, id);
    }
    int ReqUserLogin(CThostFtdcReqUserLoginField* f, int id) override { return record("ReqUserLogin", logins_, f, id); }
    int ReqOrderInsert(CThostFtdcInputOrderField* f, int id) override {
        return record("ReqOrderInsert", orderInserts_, f, id);
    }
    int ReqOrderAction(CThostFtdcInputOrderActionField* f, int id) override {
        return record("ReqOrderAction", orderActions_, f, id);
    }
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* f, int id) override {
        return record("ReqSettlementInfoConfirm", settlementConfirms_, f, id);
    }
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* f, int id) override {
        return record("ReqQryInvestorPosition", positionQueries_, f, id);
    }
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* f, int id) override {
        return record("ReqQryTradingAccount", accountQueries_, f, id);
    }
    int ReqQryInstrument(CThostFtdcQryInstrumentField* f, int id) override {
        return record("ReqQryInstrument", instrumentQueries_, f, id);
    }
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* f, int id) override {
        return record("ReqQrySettlementInfo", settlementQueries_, f, id);
    }

    ~ScriptedFront() override;

private:
    template <class Record>
    int record(const char* operation, std::vector<SentRequest<Record>>& list, Record* f, int id) {
        std::lock_guard<std::mutex> lock(mutex_);
        requestIDs_.push_back(id);
        ++requestCounts_[operation];
        if (keepRecords_) {
            calls_.push_back(operation);
            list.push_back({f != nullptr ? *f : Record{}, id});
        }
        return nextResultLocked(operation);
    }
    template <class T>
    T locked(const T& value) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return value;
    }
    int nextResultLocked(const std::string& operation);
    void run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void(CThostFtdcTraderSpi&)>> queue_;
    bool busy_ = false;
    bool running_ = false;
    bool stopping_ = false;
    bool released_ = false;
    std::thread thread_;
    CThostFtdcTraderSpi* spi_ = nullptr;
    std::string front_;
    std::vector<std::string> fronts_;
    std::string flowPath_;
    std::map<std::string, std::deque<int>> results_;
    std::vector<std::string> calls_;
    std::vector<int> requestIDs_;
    std::map<std::string, int> requestCounts_;
    bool keepRecords_ = true;
    std::vector<SentRequest<CThostFtdcReqAuthenticateField>> authentications_;
    std::vector<SentRequest<CThostFtdcReqUserLoginField>> logins_;
    std::vector<SentRequest<CThostFtdcQrySettlementInfoField>> settlementQueries_;
    std::vector<SentRequest<CThostFtdcSettlementInfoConfirmField>> settlementConfirms_;
    std::vector<SentRequest<CThostFtdcQryInstrumentField>> instrumentQueries_;
    std::vector<SentRequest<CThostFtdcQryInvestorPositionField>> positionQueries_;
    std::vector<SentRequest<CThostFtdcQryTradingAccountField>> accountQueries_;
    std::vector<SentRequest<CThostFtdcInputOrderField>> orderInserts_;
    std::vector<SentRequest<CThostFtdcInputOrderActionField>> orderActions_;
};

#endif
