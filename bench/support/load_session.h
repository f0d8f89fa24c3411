// One trader API session of a load client: logs in as soon as it is
// connected, confirms the statement, then places limit orders that fill at
// once (buy at the market maker's offer to open, sell at its bid to close, in
// turn, so the position stays flat) and times each from ReqOrderInsert to
// its fill notice. Orders are placed by a pacer (placeNext) or keep a fixed
// number in flight, each fill placing the next (keepInFlight).
#ifndef NUVTRADE_BENCH_LOAD_SESSION_H
#define NUVTRADE_BENCH_LOAD_SESSION_H

#include "ThostFtdcTraderApi.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace benchload {

using Clock = std::chrono::steady_clock;

struct Investor {
    std::string id;
    std::string password;
};

class LoadSession final : public CThostFtdcTraderSpi {
public:
    // Connects to `address` (tcp://HOST:PORT) at once; flow files go to `flowPath`.
    LoadSession(Investor investor, const std::string& address, const std::string& flowPath);
    ~LoadSession() override;  // releases the API
    LoadSession(const LoadSession&) = delete;
    LoadSession& operator=(const LoadSession&) = delete;

    // True once the statement is confirmed; false at the deadline or on a refused login.
    bool waitReady(Clock::time_point deadline);
    // Places one order now. Only fills of orders placed at or after
    // `measureFrom` are timed.
    void placeNext();
    // Places `count` orders, and from then on one more for each that ends,
    // until stopPlacing.
    void keepInFlight(int count);
    void stopPlacing() { placing_ = false; }
    // True once every order placed has filled or failed, false at the deadline.
    bool waitSettled(Clock::time_point deadline);
    void measureFrom(Clock::time_point from) { measureFrom_ = from.time_since_epoch().count(); }

    struct Figures {
        int64_t placed = 0, filled = 0, failed = 0;
        int connects = 0, disconnects = 0, refusedLogins = 0, lastRefusal = 0;
    };
    Figures figures() const;
    int64_t filled() const { return filled_.load(); }
    // Microseconds from placement to fill, of the orders timed; call after waitSettled.
    const std::vector<float>& latencies() const { return latencies_; }

    // CThostFtdcTraderSpi, on the API's thread.
    void OnFrontConnected() override;
    void OnFrontDisconnected(int reason) override;
    void OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField* info, int requestId,
                        bool isLast) override;
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* confirm, CThostFtdcRspInfoField* info,
                                    int requestId, bool isLast) override;
    void OnRtnTrade(CThostFtdcTradeField* trade) override;
    void OnErrRtnOrderInsert(CThostFtdcInputOrderField* order, CThostFtdcRspInfoField* info) override;

private:
    // Placement times by order reference; more than any number ever in flight.
    static constexpr size_t kSlots = 8192;

    void login();
    void ended(int orderRef, bool filled);
    void placeLocked();

    const Investor investor_;
    CThostFtdcTraderApi* api_ = nullptr;
    std::atomic<bool> placing_{false};
    std::atomic<int64_t> measureFrom_{0};
    std::array<std::atomic<int64_t>, kSlots> placedAt_{};
    std::atomic<int64_t> placed_{0}, filled_{0}, failed_{0};
    std::atomic<int> connects_{0}, disconnects_{0}, refusedLogins_{0}, lastRefusal_{0};

    std::mutex placeMutex_;  // order references rise in the order the API accepts them
    int nextRef_ = 0;        // guarded by placeMutex_
    CThostFtdcInputOrderField order_ = {};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false, refused_ = false;  // guarded by mutex_
    std::vector<float> latencies_;          // guarded by mutex_
    int requestId_ = 0;                     // the API's thread only
};

}  // namespace benchload

#endif
