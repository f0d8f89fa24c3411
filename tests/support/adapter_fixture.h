// The adapter as a host drives it, on the scripted front with a recording
// host: constructed, initialised and started, the front connected.
#ifndef NUVTRADE_TESTS_ADAPTER_FIXTURE_H
#define NUVTRADE_TESTS_ADAPTER_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/recording_host.h"
#include "support/scripted_front.h"

class AdapterFixture : public ::testing::Test {
protected:
    static constexpr int32_t kLastOrderID = 500;

    void SetUp() override {
        host = std::make_shared<RecordingHost>();
        adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(kLastOrderID);
        front = ScriptedFront::last();
        adapter->init(host, "sim://", "9999", "8001", "secret-pw");
        adapter->start();
        front->connect();
    }

    void TearDown() override {
        stopAdapter();
        adapter.reset();
        ScriptedFront::forgetAll();
    }

    // Stops once; later calls do nothing.
    void stopAdapter() {
        if (stopped) return;
        stopped = true;
        adapter->stop();
    }

    // An accepted login through the host's request, answered by the front.
    void login(int frontID = 7, int sessionID = -12345) {
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
        front->deliver([frontID, sessionID](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspUserLoginField answer{};
            answer.FrontID = frontID;
            answer.SessionID = sessionID;
            CThostFtdcRspInfoField info{};
            spi.OnRspUserLogin(&answer, &info, 1, true);
        });
        front->waitIdle();
    }

    std::shared_ptr<RecordingHost> host;
    std::unique_ptr<NUVTradeInterface::NUVTradeAdapterDN> adapter;
    ScriptedFront* front = nullptr;
    bool stopped = false;
};

#endif
