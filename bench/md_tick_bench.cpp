// Market data to many subscribers: ticks per second that N market-data
// clients (our CThostFtdcMdApi, in process on sim://) receive while a trader
// moves the market (each order buys at the offer or sells at the bid, one
// tick per order), beside its floor measured in the same run: one producer
// thread handing the same number of depth records to N consumer threads
// through a queue each (a mutex and a condition variable), the least any
// fan-out of ticks to threads must do; and, for reference, the trader's
// orders alone, which bound how fast one trader moves the market.
//
//   md_tick_bench [--orders N]
#include "ThostFtdcMdApi.h"
#include "ThostFtdcTraderApi.h"
#include "simfront/accounts_file.h"
#include "simfront/embedded_data.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

template <size_t N>
void put(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

// Counts what it is told and lets a thread wait for a count.
class Counter {
public:
    void add(long n = 1) {
        long now = count_.fetch_add(n) + n;
        if (now >= target_.load()) {
            std::lock_guard<std::mutex> lock(mutex_);
            changed_.notify_all();
        }
    }
    long value() const { return count_.load(); }
    bool waitFor(long target, int seconds = 60) {
        target_ = target;
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(seconds), [&] { return count_.load() >= target; });
    }

private:
    std::atomic<long> count_{0};
    std::atomic<long> target_{1L << 62};
    std::mutex mutex_;
    std::condition_variable changed_;
};

class Subscriber : public CThostFtdcMdSpi {
public:
    Subscriber(const std::string& address, Counter& ticks, Counter& ready) : ticks_(ticks), ready_(ready) {
        api_ = CThostFtdcMdApi::CreateFtdcMdApi("");
        api_->RegisterSpi(this);
        std::string front = address;
        api_->RegisterFront(front.data());
        api_->Init();
    }
    ~Subscriber() override { api_->Release(); }

    void OnFrontConnected() override {
        CThostFtdcReqUserLoginField login = {};
        api_->ReqUserLogin(&login, 1);
    }
    void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField*, int, bool) override {
        char id[] = "m2505";
        char* ids[] = {id};
        api_->SubscribeMarketData(ids, 1);
    }
    void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* tick) override {
        if (!tick) return;
        if (!subscribed_) {
            subscribed_ = true;  // the current tick that answers the subscription
            ready_.add();
            return;
        }
        lastVolume_ = tick->Volume;  // read the record, as a program would
        ticks_.add();
    }

private:
    CThostFtdcMdApi* api_ = nullptr;
    Counter& ticks_;
    Counter& ready_;
    bool subscribed_ = false;
    int lastVolume_ = 0;
};

class Trader : public CThostFtdcTraderSpi {
public:
    explicit Trader(const std::string& address) {
        api_ = CThostFtdcTraderApi::CreateFtdcTraderApi("");
        api_->RegisterSpi(this);
        api_->SubscribePrivateTopic(THOST_TERT_QUICK);
        std::string front = address;
        api_->RegisterFront(front.data());
        api_->Init();
    }
    ~Trader() override { api_->Release(); }
    bool open(const std::string& password) {
        if (!events_.waitFor(1, 10)) return false;
        CThostFtdcReqUserLoginField login = {};
        put(login.BrokerID, "9999");
        put(login.UserID, "8002");
        put(login.Password, password);
        api_->ReqUserLogin(&login, 1);
        if (!events_.waitFor(2, 10)) return false;
        CThostFtdcSettlementInfoConfirmField confirm = {};
        put(confirm.BrokerID, "9999");
        put(confirm.InvestorID, "8002");
        api_->ReqSettlementInfoConfirm(&confirm, 2);
        return events_.waitFor(3, 10);
    }
    // Buys at the offer, then sells back at the bid: every order trades.
    void place(int orders) {
        for (int i = 0; i < orders; ++i) {
            CThostFtdcInputOrderField o = {};
            put(o.BrokerID, "9999");
            put(o.InvestorID, "8002");
            put(o.UserID, "8002");
            put(o.InstrumentID, "m2505");
            put(o.OrderRef, std::to_string(++ref_));
            bool buy = i % 2 == 0;
            o.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
            o.Direction = buy ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
            o.CombOffsetFlag[0] = buy ? THOST_FTDC_OF_Open : THOST_FTDC_OF_Close;
            o.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
            o.LimitPrice = buy ? 2702 : 2698;
            o.VolumeTotalOriginal = 1;
            o.TimeCondition = THOST_FTDC_TC_GFD;
            o.VolumeCondition = THOST_FTDC_VC_AV;
            o.MinVolume = 1;
            o.ContingentCondition = THOST_FTDC_CC_Immediately;
            o.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
            api_->ReqOrderInsert(&o, 100 + i);
        }
    }

    bool waitTrades(long count) { return trades_.waitFor(count); }

    void OnFrontConnected() override { events_.add(); }
    void OnRtnTrade(CThostFtdcTradeField*) override { trades_.add(); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField*, int, bool) override { events_.add(); }
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField*, int,
                                    bool) override {
        events_.add();
    }

private:
    CThostFtdcTraderApi* api_ = nullptr;
    Counter events_;
    Counter trades_;
    int ref_ = 0;
};

// The trader's orders per second with no subscriber: what limits the ticks
// of a market that one trader moves.
double measureOrders(int orders, const std::string& password, int run) {
    const std::string address = "sim://?name=md_tick_bench_" + std::to_string(run) + "&order_rate=100000";
    Trader trader(address);
    if (!trader.open(password)) return 0;
    auto start = Clock::now();
    trader.place(orders);
    if (!trader.waitTrades(orders)) return 0;
    return double(orders) / secondsSince(start);
}

// Ticks per second to `subscribers` market-data clients; 0 when they did not all arrive.
double measureOurs(int subscribers, int orders, const std::string& password, int run) {
    const std::string address = "sim://?name=md_tick_bench_" + std::to_string(run) + "&order_rate=100000";
    Counter ticks, ready;
    std::vector<std::unique_ptr<Subscriber>> clients;
    for (int i = 0; i < subscribers; ++i) clients.push_back(std::make_unique<Subscriber>(address, ticks, ready));
    if (!ready.waitFor(subscribers, 20)) return 0;
    Trader trader(address);
    if (!trader.open(password)) return 0;
    auto start = Clock::now();
    trader.place(orders);
    long expected = long(orders) * subscribers;
    if (!ticks.waitFor(expected)) return 0;
    return double(expected) / secondsSince(start);
}

// The floor: the same number of depth records handed by one thread to
// `consumers` threads through a queue each.
double measureFloor(int consumers, int records) {
    struct Queue {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<CThostFtdcDepthMarketDataField> items;
        long taken = 0;
    };
    std::vector<std::unique_ptr<Queue>> queues;
    for (int i = 0; i < consumers; ++i) queues.push_back(std::make_unique<Queue>());
    Counter received;
    std::vector<std::thread> threads;
    for (auto& q : queues)
        threads.emplace_back([&, queue = q.get()] {
            long seen = 0;
            while (seen < records) {
                std::deque<CThostFtdcDepthMarketDataField> batch;
                {
                    std::unique_lock<std::mutex> lock(queue->mutex);
                    queue->ready.wait(lock, [&] { return !queue->items.empty(); });
                    batch.swap(queue->items);
                }
                seen += long(batch.size());
                received.add(long(batch.size()));
            }
        });
    CThostFtdcDepthMarketDataField tick = {};
    put(tick.InstrumentID, "m2505");
    auto start = Clock::now();
    for (int i = 0; i < records; ++i) {
        tick.Volume = i;
        for (auto& q : queues) {
            {
                std::lock_guard<std::mutex> lock(q->mutex);
                q->items.push_back(tick);
            }
            q->ready.notify_one();
        }
    }
    received.waitFor(long(records) * consumers);
    double perSecond = double(records) * consumers / secondsSince(start);
    for (auto& t : threads) t.join();
    return perSecond;
}

}  // namespace

int main(int argc, char** argv) {
    int orders = 20000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--orders") orders = std::atoi(argv[i + 1]);
    std::string pass;
    for (const auto& seed : simfront::parseAccounts(simfront::kBundledAccountsToml).investors)
        if (seed.id == "8002") pass = seed.password;
    // Ours may take at most this many times the floor's time per tick.
    const double goal = 10;
    std::printf("== summary\n");
    int status = 0;
    int run = 0;
    double alone = measureOrders(orders, pass, ++run);
    std::printf("md ticks: the trader's orders alone, no subscriber: %.0f orders/s (one tick each once subscribed)\n",
                alone);
    if (alone == 0) status = 1;
    for (int subscribers : {1, 8, 64}) {
        double ours = measureOurs(subscribers, orders, pass, ++run);
        double floor = measureFloor(subscribers, orders);
        if (ours == 0) {
            std::printf("md ticks, %d subscribers: FAILED (not every tick arrived)\n", subscribers);
            status = 1;
            continue;
        }
        double ratio = floor / ours;
        std::printf(
            "md ticks to %2d subscribers: %.0f ticks/s (%.0f per subscriber); floor %.0f ticks/s; "
            "time per tick %.2fx the floor's (goal <= %.0f): %s\n",
            subscribers, ours, ours / subscribers, floor, ratio, goal, ratio <= goal ? "holds" : "MISSED");
    }
    return status;
}
