// Client authentication through the facade, on our client and the simulated
// front, whose demo investor 8001 must authenticate before its login.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ctp/tcp_peers.h"
#include "support/platform_files.h"
#include "support/scoped_workdir.h"
#include "integration/waiting_host.h"
#include "nuvtrade/NUVTradeAdapterDN.h"

namespace {

using Entry = RecordingHost::Entry;
using Kind = RecordingHost::Kind;
using simtest::AuthData;
using simtest::authOf;
using simtest::writeFrontConfig;

// Logs in through the adapter with various front configs and checks, from the events and log lines
// a waiting host records, whether authentication took place and what the front answered. The
// config is looked up under the scratch working directory and judged when the adapter starts, so
// each test writes it before `startAdapter`. Calls return at once; outcomes come later as events,
// which is why the tests wait for an event before counting log lines. Each test also checks that
// the demo AuthCode appears in nothing the host received.
const std::string kFailedText = "CTP:客户端认证失败";
const std::string kNotAuthenticatedText = "CTP:客户端未认证";

class AuthenticationOnSim : public ::testing::Test {
protected:
    void SetUp() override {
        simtest::testClock();
        workDir = std::make_unique<testsupport::ScopedWorkDir>("nuvsim-auth");
    }
    void TearDown() override {
        // The adapter is stopped while its working directory is still there; only then is the
        // directory dropped.
        stopAdapter();
        workDir.reset();
    }

    void startAdapter(const std::string& address) {
        // A new host for each start, so that log counts and waits cover this run alone.
        host = std::make_shared<WaitingHost>();
        adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(100);
        adapter->init(host, address, "9999", "8001", "unused");
        adapter->start();
        // A failed `ASSERT_TRUE` returns from this helper only; the calling test goes on to its
        // next statement.
        ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_CONNECTED));
    }
    void stopAdapter() {
        // Makes a second call harmless: the table test stops the adapter after each case, and
        // `TearDown` calls this again.
        if (!adapter) return;
        adapter->stop();
        adapter->Dispose();
        adapter.reset();
    }
    // The value only tells whether the request was taken: 0 when it was sent, even with a wrong
    // AuthCode, and -4 when the adapter itself refuses.
    int32_t login() { return adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001," + simtest::passwordOf("8001")); }

    // No entry of the host's carries the demo AuthCode.
    void expectNoSecret() {
        const std::string secret = authOf("8001").authCode;
        // An empty secret is found at position 0 of every text, so the search below would fail on
        // each entry and mean nothing.
        ASSERT_FALSE(secret.empty());
        for (const Entry& e : host->entries()) EXPECT_EQ(std::string::npos, e.text.find(secret)) << e.text;
    }
    size_t logCount(const std::string& line) {
        size_t n = 0;
        // The whole line must match; each match adds 1.
        for (const std::string& log : host->logs()) n += log == line;
        return n;
    }

    std::shared_ptr<WaitingHost> host;
    std::unique_ptr<NUVTradeInterface::NUVTradeAdapterDN> adapter;
    std::unique_ptr<testsupport::ScopedWorkDir> workDir;
};

TEST_F(AuthenticationOnSim, TheFrontsAnswerDecidesWhetherTheLoginFollows) {
    const AuthData demo = authOf("8001");
    static const struct {
        const char* what;
        bool withConfig;
        // The wrong AuthCode is the right one with its first five characters overwritten, so it
        // has the same length and differs only in content.
        std::string appId, authCode;
        // The request number is 1 in each refusal. With a config, the authentication is the first
        // request and error 63 ends the attempt. Without one, the login goes out first and the
        // front refuses it with error 64.
        std::string event4;  // "" when the login is accepted
    } cases[] = {
        {"accepted", true, demo.appId, demo.authCode, ""},
        {"wrong AuthCode", true, demo.appId, "WRONG" + demo.authCode.substr(5),
         "Failed to authenticate, errorcode=63 errormsg=" + kFailedText + " requestid=1 chain=1"},
        {"unknown AppID", true, "someone_else_1.0", demo.authCode,
         "Failed to authenticate, errorcode=63 errormsg=" + kFailedText + " requestid=1 chain=1"},
        {"no front config", false, "", "",
         "Failed to login, errorcode=64 errormsg=" + kNotAuthenticatedText + " requestid=1 chain=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the config of the case before, without which "no front config" would still find
        // one.
        std::filesystem::remove("config/NUVFront.cfg");
        if (c.withConfig) writeFrontConfig({c.appId, c.authCode});
        // The case's text goes into the address as the name, so no two cases use the same address.
        startAdapter(simtest::testAddress(std::string("query_rate=100&name=") + c.what));
        ASSERT_EQ(0, login());
        if (c.event4.empty()) {
            ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED));
            EXPECT_EQ(1u, logCount("Client authentication completed!"));
            EXPECT_EQ(1u, logCount("ReqUserLogin() after authentication, ret=0"));
        } else {
            auto refused = host->waitEvent(NUVTRADE_EVENT_LOGIN_FAILED);
            ASSERT_TRUE(refused);
            EXPECT_EQ(c.event4, refused->text);
            // The settlement confirmation is the barrier: nothing else was sent.
            for (const Entry& e : host->events()) EXPECT_NE(NUVTRADE_EVENT_LOGGED_IN, e.code);
            // The login is sent only after an accepted authentication, so a refused one must leave
            // no trace of it in the log.
            EXPECT_EQ(0u, logCount("ReqUserLogin() after authentication, ret=0")) << "never retried by itself";
        }
        expectNoSecret();
        // Stopped here so that the next case replaces neither the config nor the adapter while
        // this one is running.
        stopAdapter();
    }
}

TEST_F(AuthenticationOnSim, EveryLoginAfterAReconnectAuthenticatesAgain) {
    simtest::ServedFront front("reconnect_ms=500");
    writeFrontConfig(authOf("8001"));
    startAdapter(front.address());
    ASSERT_EQ(0, login());
    ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED));

    front.server->stop();
    ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_DISCONNECTED));
    // Served again on the same port, because the adapter keeps trying the address it was given at
    // the start.
    front.serve(front.port);
    // Drops the first session's events, which would satisfy the waits below at once. It must come
    // before the clock moves, or the new connection's event could be cleared as well.
    host->clear();
    // Equal to `reconnect_ms` above; the test moves the clock itself instead of waiting half a
    // second.
    simtest::testClock().advance(500);  // the client's next attempt
    ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_CONNECTED));
    ASSERT_EQ(0, login());
    ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED))
        << "the new session's front asks for authentication again";
    // Counted since the clear, so this one line belongs to the second session.
    EXPECT_EQ(1u, logCount("Client authentication completed!"));
    expectNoSecret();
}

TEST_F(AuthenticationOnSim, AFrontConfigWithAnOverLongValueRefusesTheLoginByName) {
    // As many characters as the field has bytes, which leaves no room for the terminating zero.
    // The longest value accepted is one less, and that is the number in the message.
    const std::string tooLongAppID(sizeof(CThostFtdcReqAuthenticateField::AppID), 'A');
    writeFrontConfig({tooLongAppID, authOf("8001").authCode});
    startAdapter(simtest::testAddress());
    const std::string expected = "config/NUVFront.cfg is refused: line 1: AppID is longer than " +
                                 std::to_string(sizeof(CThostFtdcReqAuthenticateField::AppID) - 1) +
                                 " bytes; logins are refused until it is mended";
    EXPECT_EQ(1u, logCount(expected));
    // Refused by the adapter before anything is sent. The connection itself came up, since
    // `startAdapter` waited for it.
    EXPECT_EQ(-4, login());
    EXPECT_EQ(1u, logCount("reqMiscellaneous: config/NUVFront.cfg was refused at start; refused"));
    for (const Entry& e : host->events()) EXPECT_NE(NUVTRADE_EVENT_LOGGED_IN, e.code);
    expectNoSecret();
}

TEST_F(AuthenticationOnSim, AFrontConfigOthersMayReadIsUsedWithAWarning) {
    writeFrontConfig(authOf("8001"));
    if (!testsupport::letOthersRead("config/NUVFront.cfg", true))
        GTEST_SKIP() << "this system does not keep the permissions asked for";
    startAdapter(simtest::testAddress());
    // The warning is already there before the login, because the config is read at the start; the
    // login then goes through all the same.
    EXPECT_EQ(1u, logCount("config/NUVFront.cfg: " + testsupport::othersMayReadWarning()));
    ASSERT_EQ(0, login());
    ASSERT_TRUE(host->waitEvent(NUVTRADE_EVENT_SETTLEMENT_CONFIRMED));
    expectNoSecret();
}

}  // namespace
