// What a long day costs the simulated front in memory: one investor's orders,
// each filled at once against the market maker, an open and its close in
// turn so that the position and the money stay where they were, carried out
// by the engine in process (as sim:// does) with nobody listening. Prints the
// heap the engine keeps per finished order and the process's peak resident
// size, beside the goals: at most 300 bytes per order, a million-order day
// under 400 MB.
//   day_memory_bench [--orders N]   (default 1,000,000)
#include "simfront/engine.h"
#include "simfront/settings.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Counts the trades, so that an order the front did not fill shows.
struct TradeCounter final : wire::NoticeSink {
    void deliver(const wire::Notice& notice) override { trades += notice.kind == wire::NoticeKind::RtnTrade; }
    int trades = 0;
};

std::size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double peakResidentMegabytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The text into the (zeroed) field, cut to leave its NUL.
template <std::size_t N>
void put(char (&field)[N], const std::string& text) {
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

constexpr const char* kInvestor = "8002";     // needs no client authentication
constexpr const char* kInstrument = "m2505";  // closes without naming today's lots

}  // namespace

int main(int argc, char** argv) {
    int orders = 1000000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--orders") == 0) orders = std::max(2, std::atoi(argv[i + 1]));

    simfront::Settings settings = simfront::parseSimAddress("sim://?name=day_memory_bench");
    simfront::EngineData data = simfront::loadEngineData(settings);
    std::string password;
    for (auto& investor : data.accounts.investors)
        if (investor.id == kInvestor) {
            investor.funds = 1e15;  // the spread paid on every round trip never runs it out
            password = investor.password;
        }
    double buyAt = 0, sellAt = 0;
    for (auto& instrument : data.instruments)
        if (std::strcmp(instrument.id(), kInstrument) == 0) {
            buyAt = instrument.upperLimit;
            sellAt = instrument.lowerLimit;
        }
    auto clock = std::make_shared<wire::ManualClock>(wire::chinaTimeMs(2025, 1, 6, 9, 30, 0));
    auto engine = std::make_unique<simfront::Engine>(settings, std::move(data), clock);

    TradeCounter sink;
    int connection = engine->connect(&sink);
    CThostFtdcReqUserLoginField login = {};
    put(login.BrokerID, engine->broker());
    put(login.UserID, kInvestor);
    put(login.Password, password);
    wire::Request loginRequest{wire::RequestKind::UserLogin, 1, login, {}};
    loginRequest.flow.mode = THOST_TERT_QUICK;
    engine->handle(connection, loginRequest);
    CThostFtdcSettlementInfoConfirmField confirm = {};
    put(confirm.BrokerID, engine->broker());
    put(confirm.InvestorID, kInvestor);
    engine->handle(connection, {wire::RequestKind::SettlementInfoConfirm, 2, confirm, {}});

    auto place = [&](int n) {
        bool open = n % 2 == 0;
        CThostFtdcInputOrderField o = {};
        put(o.BrokerID, engine->broker());
        put(o.InvestorID, kInvestor);
        put(o.UserID, kInvestor);
        put(o.InstrumentID, kInstrument);
        put(o.OrderRef, std::to_string(n + 1));
        o.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
        o.Direction = open ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
        o.CombOffsetFlag[0] = open ? THOST_FTDC_OF_Open : THOST_FTDC_OF_Close;
        o.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
        o.LimitPrice = open ? buyAt : sellAt;
        o.VolumeTotalOriginal = 1;
        o.TimeCondition = THOST_FTDC_TC_GFD;
        o.VolumeCondition = THOST_FTDC_VC_AV;
        o.MinVolume = 1;
        o.ContingentCondition = THOST_FTDC_CC_Immediately;
        o.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
        engine->handle(connection, {wire::RequestKind::OrderInsert, 10 + n, o, {}});
        if (n % 64 == 63) clock->advance(1);  // the day's times move on, as they would
    };
    constexpr int kWarmUp = 200;
    for (int n = 0; n < kWarmUp; ++n) place(n);
    std::size_t before = heapInUse();
    for (int n = kWarmUp; n < kWarmUp + orders; ++n) place(n);
    double perOrder = (double(heapInUse()) - double(before)) / orders;
    double peak = peakResidentMegabytes();
    std::printf("== summary\n");
    std::printf("day of %d orders on one investor, %d not filled: heap kept %.0f bytes per order (goal <= 300): %s\n",
                orders, kWarmUp + orders - sink.trades, perOrder, perOrder <= 300 ? "holds" : "MISSED");
    std::printf("peak resident %.0f MB; a million orders keep %.0f MB of heap (goal < 400): %s\n", peak, perOrder,
                perOrder < 400 ? "holds" : "MISSED");
    return perOrder <= 300 ? 0 : 1;
}
