// The adapter on the scripted front, started in a working directory of its
// own whose config/NUVFront.cfg asks for client authentication: the fixture
// of the tests of the authentication before the login. Host is the recording
// host the test needs (one that acts on events, say).
#ifndef NUVTRADE_TESTS_SUPPORT_AUTHENTICATION_FIXTURE_H
#define NUVTRADE_TESTS_SUPPORT_AUTHENTICATION_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/platform_files.h"
#include "support/scoped_workdir.h"
#include "support/scripted_front.h"

template <class Host>
class AuthenticationFixture : public ::testing::Test {
protected:
    explicit AuthenticationFixture(const char* workDirName) : workDir(workDirName) {}

    // Writes config/NUVFront.cfg with `config`, readable by its owner only
    // (no file for an empty one), then starts the adapter and connects the
    // front.
    void startWithConfig(const std::string& config) {
        if (!config.empty()) {
            ASSERT_TRUE(testsupport::writeFile("config/NUVFront.cfg", config));
            testsupport::letOthersRead("config/NUVFront.cfg", false);
        }
        adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(500);
        adapter->init(host, "tcp://10.0.0.9:41205", "9999", "8001", "secret-pw");
        adapter->start();
        front = ScriptedFront::last();
        front->connect();
    }
    void TearDown() override {
        if (adapter) adapter->stop();
        adapter.reset();
        ScriptedFront::forgetAll();
    }
    // The front's answer to authentication request requestID, delivered on
    // its thread; returns once the adapter has handled it.
    void answerAuthentication(int requestID, int errorID = 0, const char* message = "") {
        front->deliver([requestID, errorID, message](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspAuthenticateField answer{};
            CThostFtdcRspInfoField info{};
            info.ErrorID = errorID;
            std::snprintf(info.ErrorMsg, sizeof info.ErrorMsg, "%s", message);
            spi.OnRspAuthenticate(&answer, &info, requestID, true);
        });
        front->waitIdle();
    }

    testsupport::ScopedWorkDir workDir;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::unique_ptr<NUVTradeInterface::NUVTradeAdapterDN> adapter;
    ScriptedFront* front = nullptr;
};

#endif
