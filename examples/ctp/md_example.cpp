// A small market-data program written for the CTP market-data API as its
// vendor publishes it, nothing of nuvtrade in it: it connects, logs in,
// subscribes the instruments named and prints each tick until it has seen
// COUNT of them.
//
//   md_example FRONT COUNT INSTRUMENT...
//
// The exit status is 0 once COUNT ticks came, 1 when they did not within 20 s.
#include "ThostFtdcMdApi.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

class Watcher : public CThostFtdcMdSpi {
public:
    Watcher(CThostFtdcMdApi* api, std::vector<std::string> instruments)
        : api_(api), instruments_(std::move(instruments)) {}

    void OnFrontConnected() override {
        std::printf("OnFrontConnected\n");
        CThostFtdcReqUserLoginField login = {};  // market-data fronts take any user
        api_->ReqUserLogin(&login, 1);
    }
    void OnFrontDisconnected(int nReason) override { std::printf("OnFrontDisconnected reason=0x%x\n", nReason); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* p, CThostFtdcRspInfoField* pRspInfo, int, bool) override {
        if (pRspInfo && pRspInfo->ErrorID != 0) {
            std::printf("OnRspUserLogin error %d\n", pRspInfo->ErrorID);
            return;
        }
        std::printf("OnRspUserLogin trading day %s\n", p ? p->TradingDay : "?");
        std::vector<char*> ids;
        for (std::string& id : instruments_) ids.push_back(&id[0]);
        api_->SubscribeMarketData(ids.data(), int(ids.size()));
    }
    void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* p, CThostFtdcRspInfoField* pRspInfo, int,
                            bool) override {
        std::printf("OnRspSubMarketData %s error %d\n", p ? p->InstrumentID : "?", pRspInfo ? pRspInfo->ErrorID : 0);
    }
    void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* p) override {
        if (!p) return;
        std::printf("tick %s %s.%03d last %g volume %d bid %g x %d ask %g x %d\n", p->InstrumentID, p->UpdateTime,
                    p->UpdateMillisec, p->LastPrice, p->Volume, p->BidPrice1, p->BidVolume1, p->AskPrice1,
                    p->AskVolume1);
        std::fflush(stdout);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++ticks_;
        }
        changed_.notify_all();
    }

    bool waitTicks(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return ticks_ >= count; });
    }

private:
    CThostFtdcMdApi* api_;
    std::vector<std::string> instruments_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int ticks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FRONT COUNT INSTRUMENT...\n", argv[0]);
        return 2;
    }
    std::string front = argv[1];
    int count = std::atoi(argv[2]);
    CThostFtdcMdApi* api = CThostFtdcMdApi::CreateFtdcMdApi("");
    Watcher watcher(api, std::vector<std::string>(argv + 3, argv + argc));
    api->RegisterSpi(&watcher);
    api->RegisterFront(&front[0]);
    api->Init();
    bool ok = watcher.waitTicks(count);
    api->Release();
    std::printf("%s\n", ok ? "ticks complete" : "ticks FAILED");
    return ok ? 0 : 1;
}
