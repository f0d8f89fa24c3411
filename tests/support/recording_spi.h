// A spi that records every callback with copies of its records, and lets a
// test wait (on a condition variable, never by sleeping) for what it expects.
#ifndef NUVTRADE_TESTS_SUPPORT_RECORDING_SPI_H
#define NUVTRADE_TESTS_SUPPORT_RECORDING_SPI_H

#include "ThostFtdcTraderApi.h"
#include "wire/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simtest {

// One callback as it arrived. The records are held by value because the API's pointers are good
// only during the callback.
struct Call {
    explicit Call(std::string n = "") : name(std::move(n)) {}
    std::string name;  // "OnRtnOrder", ...
    // Stays 0 for callbacks that carry no request number, such as OnRtnOrder.
    int requestId = 0;
    bool isLast = false;
    // Tells a null info pointer from one whose ErrorID is 0; info is zeroed in the first case.
    bool hasInfo = false;
    CThostFtdcRspInfoField info = {};
    wire::NoticeBody body;  // monostate when the record was null
    int reason = 0;         // OnFrontDisconnected
    // The thread the callback ran on, filled in by record().
    std::thread::id thread;
};

// Turns each callback into a Call and appends it to one list in order of arrival. Callbacks with a
// record go through answer(), the others build their Call themselves, and both end in record(),
// which stores the Call and wakes the waiters. Test threads read the list through copies, so they
// can examine it while more callbacks arrive.
class RecordingSpi : public CThostFtdcTraderSpi {
public:
    ~RecordingSpi() override = default;

    // Blocks until `done` holds over the calls; false after a generous limit,
    // which only a broken client reaches.
    bool waitUntil(const std::function<bool(const std::vector<Call>&)>& done) {
        // done runs with mutex_ held, so it must look only at the vector it is given; calling
        // count() or calls() from it would lock the same mutex twice.
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is tested before the first wait, so calls that came earlier count and no
        // wakeup can be missed. On timeout the result is that of one last test.
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return done(calls_); });
    }
    // Waits for at least count calls since the start or the last clear(), not for that many new
    // ones. To wait for a new answer, take count() before sending: if it gives 1, wait for 2.
    bool waitCount(const std::string& name, size_t count) {
        return waitUntil([&](const std::vector<Call>& calls) { return countOf(calls, name) >= count; });
    }
    size_t count(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return countOf(calls_, name);
    }
    // Returns a copy, so the caller may walk through it without the lock; later callbacks do not
    // show up in it.
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    std::vector<Call> calls(const std::string& name) {
        std::vector<Call> picked;
        // calls() takes and releases the lock itself, so the filtering runs on a snapshot without
        // holding up callbacks.
        for (const Call& c : calls())
            if (c.name == name) picked.push_back(c);
        return picked;
    }
    template <class Record>
    std::vector<Record> records(const std::string& name) {
        std::vector<Record> picked;
        // Calls whose record was null or of another type are skipped, so the result can be shorter
        // than count(name). A query answered with one empty last callback gives count 1 and no
        // records.
        for (const Call& c : calls(name))
            if (auto* r = std::get_if<Record>(&c.body)) picked.push_back(*r);
        return picked;
    }
    // The last record of `name`; when none came, a test failure and a zeroed
    // record, where back() of no records would read past the vector.
    template <class Record>
    Record last(const std::string& name) {
        // Record has to be the type that the named callback delivers; with another type nothing
        // matches and the test fails below.
        std::vector<Record> picked = records<Record>(name);
        if (picked.empty()) {
            ADD_FAILURE() << "no " << name << " record";
            return Record{};
        }
        return picked.back();
    }
    // Also restarts the numbers that count() and waitCount() go by, so a count taken before it no
    // longer fits.
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }

    void OnFrontConnected() override { record(Call("OnFrontConnected")); }
    void OnFrontDisconnected(int nReason) override {
        Call c("OnFrontDisconnected");
        c.reason = nReason;
        record(c);
    }
    void OnRspAuthenticate(CThostFtdcRspAuthenticateField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspAuthenticate", r, i, id, last);
    }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspUserLogin", r, i, id, last);
    }
    void OnRspOrderInsert(CThostFtdcInputOrderField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspOrderInsert", r, i, id, last);
    }
    void OnRspOrderAction(CThostFtdcInputOrderActionField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspOrderAction", r, i, id, last);
    }
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* r, CThostFtdcRspInfoField* i, int id,
                                    bool last) override {
        answer("OnRspSettlementInfoConfirm", r, i, id, last);
    }
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* r, CThostFtdcRspInfoField* i, int id,
                                  bool last) override {
        answer("OnRspQryInvestorPosition", r, i, id, last);
    }
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField* r, CThostFtdcRspInfoField* i, int id,
                                bool last) override {
        answer("OnRspQryTradingAccount", r, i, id, last);
    }
    void OnRspQryInstrument(CThostFtdcInstrumentField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspQryInstrument", r, i, id, last);
    }
    void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* r, CThostFtdcRspInfoField* i, int id,
                                bool last) override {
        answer("OnRspQrySettlementInfo", r, i, id, last);
    }
    // Has no record of its own, so it fills the Call here and body stays monostate.
    void OnRspError(CThostFtdcRspInfoField* i, int id, bool last) override {
        Call c("OnRspError");
        c.requestId = id;
        c.isLast = last;
        c.hasInfo = i != nullptr;
        if (i) c.info = *i;
        record(c);
    }
    void OnRspUserLogout(CThostFtdcUserLogoutField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspUserLogout", r, i, id, last);
    }
    void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* r, CThostFtdcRspInfoField* i, int id,
                                 bool last) override {
        answer("OnRspUserPasswordUpdate", r, i, id, last);
    }
    void OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* r, CThostFtdcRspInfoField* i, int id,
                                       bool last) override {
        answer("OnRspQrySettlementInfoConfirm", r, i, id, last);
    }
    void OnRspQryOrder(CThostFtdcOrderField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspQryOrder", r, i, id, last);
    }
    void OnRspQryTrade(CThostFtdcTradeField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspQryTrade", r, i, id, last);
    }
    void OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField* r, CThostFtdcRspInfoField* i, int id,
                                        bool last) override {
        answer("OnRspQryInvestorPositionDetail", r, i, id, last);
    }
    void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField* r, CThostFtdcRspInfoField* i, int id,
                                      bool last) override {
        answer("OnRspQryInstrumentMarginRate", r, i, id, last);
    }
    void OnRspQryInstrumentCommissionRate(CThostFtdcInstrumentCommissionRateField* r, CThostFtdcRspInfoField* i, int id,
                                          bool last) override {
        answer("OnRspQryInstrumentCommissionRate", r, i, id, last);
    }
    void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* r, CThostFtdcRspInfoField* i, int id,
                                 bool last) override {
        answer("OnRspQryDepthMarketData", r, i, id, last);
    }
    void OnRspQryExchange(CThostFtdcExchangeField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspQryExchange", r, i, id, last);
    }
    void OnRspQryProduct(CThostFtdcProductField* r, CThostFtdcRspInfoField* i, int id, bool last) override {
        answer("OnRspQryProduct", r, i, id, last);
    }
    // Notices belong to no request: they are stored with number 0 and as last, and without info,
    // so hasInfo is false.
    void OnRtnOrder(CThostFtdcOrderField* r) override { answer("OnRtnOrder", r, nullptr, 0, true); }
    void OnRtnTrade(CThostFtdcTradeField* r) override { answer("OnRtnTrade", r, nullptr, 0, true); }
    // Carries an error info but no request number, so a test has to match it by the fields of its
    // record.
    void OnErrRtnOrderInsert(CThostFtdcInputOrderField* r, CThostFtdcRspInfoField* i) override {
        answer("OnErrRtnOrderInsert", r, i, 0, true);
    }
    void OnErrRtnOrderAction(CThostFtdcOrderActionField* r, CThostFtdcRspInfoField* i) override {
        answer("OnErrRtnOrderAction", r, i, 0, true);
    }

protected:
    // Every call passes here; a test's subclass may add to it.
    virtual void record(Call call) {
        call.thread = std::this_thread::get_id();
        {
            // The lock ends with this block, before the notify, so a woken waiter does not run
            // straight into a mutex still held here.
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(std::move(call));
        }
        changed_.notify_all();
    }

private:
    // Takes no lock, because its callers already hold mutex_: count() directly, and waitCount()
    // through waitUntil().
    static size_t countOf(const std::vector<Call>& calls, const std::string& name) {
        size_t n = 0;
        for (const Call& c : calls) n += c.name == name;
        return n;
    }

    template <class Record>
    void answer(const char* name, Record* r, CThostFtdcRspInfoField* i, int id, bool last) {
        Call c(name);
        c.requestId = id;
        c.isLast = last;
        c.hasInfo = i != nullptr;
        // Null pointers are allowed for both info and record; the matching member then keeps its
        // empty default.
        if (i) c.info = *i;
        // Stores a copy under the record's own type, which is how records() later picks it out.
        if (r) c.body = *r;
        record(c);
    }

    // Guards calls_; changed_ is signalled after each addition.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

}  // namespace simtest

#endif
