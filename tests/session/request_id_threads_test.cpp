#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "session/CQBHandler.h"
#include "support/scripted_front.h"

namespace {

// Host threads take numbers while the front's thread takes two per accepted
// login for the settlement steps: every number is handed out once.
TEST(RequestNumbers, DistinctAcrossHostThreadsAndTheFrontsThread) {
    constexpr int kPerThread = 5000;
    constexpr int kLogins = 500;
    auto* front = static_cast<ScriptedFront*>(CThostFtdcTraderApi::CreateFtdcTraderApi("", false));
    CQBHandler handler([front](const CQBHandler::ApiCall& call) { return call(*front); });
    front->RegisterSpi(&handler);
    front->Init();

    std::vector<int> taken[2];
    std::thread hosts[2];
    for (int t = 0; t < 2; ++t) {
        hosts[t] = std::thread([&, t] {
            for (int i = 0; i < kPerThread; ++i) taken[t].push_back(handler.getRequestID());
        });
    }
    for (int i = 0; i < kLogins; ++i) {
        front->deliver([](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspUserLoginField answer{};
            spi.OnRspUserLogin(&answer, nullptr, 0, true);
        });
    }
    for (auto& t : hosts) t.join();
    front->waitIdle();
    front->Release();

    std::set<int> all(taken[0].begin(), taken[0].end());
    all.insert(taken[1].begin(), taken[1].end());
    for (int id : front->requestIDs()) all.insert(id);
    EXPECT_EQ(static_cast<size_t>(2 * kPerThread + 2 * kLogins), all.size());
    EXPECT_EQ(1, *all.begin());
    EXPECT_EQ(2 * kPerThread + 2 * kLogins, *all.rbegin());
    ScriptedFront::forgetAll();
}

}  // namespace
