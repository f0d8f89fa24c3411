// Client authentication before the login, and the rest of the front config
// file, on the scripted front: what is sent, in which order, and what the host
// is told.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "orders/command_lines.h"
#include "support/authentication_fixture.h"
#include "support/platform_files.h"
#include "support/recording_host.h"
#include "support/scoped_workdir.h"
#include "support/scripted_front.h"

namespace {

// Plays both ends of a login: the host's side calls the adapter, and the scripted front records
// what arrives and answers when the test tells it to. Each test starts the adapter with a config
// text, sends a login through reqMiscellaneous() and looks at the front's records before and after
// the answer. Authentications and logins draw on one request numbering, so the numbers show which
// came first. The config is chosen at start, so a test with several configs calls TearDown() and
// start() again for each.
const char* const kConfig = "AppID=client_app_1.0\nAuthCode=SECRETAUTHCODE16\nUserProductInfo=nuvhost\n";

// The adapter started in a working directory whose config/NUVFront.cfg holds
// the given text (none for an empty one).
class Authentication : public AuthenticationFixture<RecordingHost> {
protected:
    Authentication() : AuthenticationFixture("nuv-authentication") {}
    void start(const std::string& config = kConfig) { startWithConfig(config); }
    // Answers the last authentication sent, with its request number, as a
    // front does.
    int answerLastAuthentication(int errorID, const char* message = "") {
        // With no authentication recorded, request 1 is answered instead, so an answer can be
        // delivered even if no login waits for it.
        const auto sent = front->authentications();
        const int requestID = sent.empty() ? 1 : sent.back().requestID;
        answerAuthentication(requestID, errorID, message);
        return requestID;
    }
    // The AuthCode of kConfig may stand in no text the host recorded, whether the authentication
    // was accepted or refused.
    void expectNoSecret() {
        for (const auto& e : host->entries()) EXPECT_EQ(std::string::npos, e.text.find("SECRETAUTHCODE16")) << e.text;
    }
};

TEST_F(Authentication, TheLoginAuthenticatesFirstAndTheAcceptedAnswerSendsIt) {
    start();
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    // Asserted rather than expected, because the index below needs the record to exist.
    ASSERT_EQ(1u, front->authentications().size());
    EXPECT_TRUE(front->logins().empty()) << "the login waits for the authentication's answer";
    const auto sent = front->authentications()[0];
    EXPECT_EQ(1, sent.requestID);
    EXPECT_STREQ("9999", sent.record.BrokerID);
    EXPECT_STREQ("8001", sent.record.UserID);
    EXPECT_STREQ("client_app_1.0", sent.record.AppID);
    EXPECT_STREQ("SECRETAUTHCODE16", sent.record.AuthCode);
    EXPECT_STREQ("nuvhost", sent.record.UserProductInfo);

    // Error 0 is the acceptance. The login held back until now goes out as request 2, right after
    // the authentication's 1.
    answerLastAuthentication(0);
    const auto logins = front->logins();
    ASSERT_EQ(1u, logins.size());
    EXPECT_EQ(2, logins[0].requestID);
    EXPECT_STREQ("8001", logins[0].record.UserID);
    EXPECT_STREQ("secret-pw", logins[0].record.Password);
    EXPECT_STREQ("", logins[0].record.UserProductInfo) << "the login record is as without authentication";
    // An accepted authentication is not reported as a failed login.
    for (const auto& e : host->events()) EXPECT_NE(NUVTRADE_EVENT_LOGIN_FAILED, e.code);
    expectNoSecret();
}

// The adapter is started once for the three refusals, so each later round also shows that a
// refusal does not block the host's next login from authenticating again.
TEST_F(Authentication, ARefusedAuthenticationIsEvent4AndSendsNoLogin) {
    static const struct {
        int errorID;
        const char* message;
    } cases[] = {{63, "CTP:client authentication failed"}, {64, "CTP:not authenticated"}, {4043, "CTP:app id"}};
    start();
    for (const auto& c : cases) {
        // Drops the events of the round before, so that the single event counted below belongs to
        // this refusal.
        host->clear();
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
        const int requestID = answerLastAuthentication(c.errorID, c.message);
        const auto events = host->events();
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(NUVTRADE_EVENT_LOGIN_FAILED, events[0].code);
        // The text carries the front's code and message and the number of the refused request. The
        // first round, for example, has errorcode=63 and errormsg=CTP:client authentication
        // failed.
        EXPECT_EQ("Failed to authenticate, errorcode=" + std::to_string(c.errorID) + " errormsg=" + c.message +
                      " requestid=" + std::to_string(requestID) + " chain=1",
                  events[0].text);
    }
    // Counted over the whole loop, as the front is not made anew between rounds: three host logins
    // give three authentications and no login.
    EXPECT_TRUE(front->logins().empty());
    EXPECT_EQ(3u, front->authentications().size()) << "one per host login, never retried by itself";
    expectNoSecret();
}

// Two ways for the wait to end before its answer: the link is lost, or the request fails to go
// out. Each is followed by an acceptance, the one answer that would send a login if the adapter
// still held one back.
TEST_F(Authentication, NoLoginFollowsAnAnswerThatNoLoginWaitsFor) {
    start();
    // The connection is lost between the request and its answer.
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    front->deliver([](CThostFtdcTraderSpi& spi) { spi.OnFrontDisconnected(0x1001); });
    answerLastAuthentication(0);
    // The request never left.
    front->queueResult("ReqAuthenticate", -1);
    // The -1 queued for ReqAuthenticate reaches the host as the return value of its own call, so
    // the host knows at once that nothing was sent.
    EXPECT_EQ(NUVTRADE_CALL_NOT_CONNECTED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    answerLastAuthentication(0);
    EXPECT_TRUE(front->logins().empty());
}

TEST_F(Authentication, WithoutTheFileTheLoginIsSentAtOnce) {
    start("");
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    EXPECT_TRUE(front->authentications().empty());
    ASSERT_EQ(1u, front->logins().size());
    // With no authentication before it, the login takes request number 1 instead of 2.
    EXPECT_EQ(1, front->logins()[0].requestID);
    EXPECT_EQ("", front->flowPath());
    EXPECT_EQ((std::vector<std::string>{"tcp://10.0.0.9:41205"}), front->frontAddresses());
}

TEST_F(Authentication, FurtherFrontsAreRegisteredInOrderOnTheApiOfTheFlowPath) {
    // FrontAddress may be repeated. The configured fronts follow the address the adapter already
    // has, in the order of their lines.
    start(std::string(kConfig) +
          "FrontAddress=tcp://10.0.0.10:41205\nFrontAddress=tcp://10.0.0.11:41205\n"
          "FlowPath=flows/\n");
    EXPECT_EQ("flows/", front->flowPath());
    EXPECT_EQ((std::vector<std::string>{"tcp://10.0.0.9:41205", "tcp://10.0.0.10:41205", "tcp://10.0.0.11:41205"}),
              front->frontAddresses());
    // The whole list is compared because the order matters: the CTP API wants the callback object,
    // the topics and the fronts set before Init, which starts the connection.
    const std::vector<std::string> expected = {"RegisterSpi",
                                               "SubscribePrivateTopic(RESTART)",
                                               "SubscribePublicTopic(RESUME)",
                                               "RegisterFront",
                                               "RegisterFront",
                                               "RegisterFront",
                                               "Init"};
    EXPECT_EQ(expected, front->calls());
}

// Field 24 of the order carries the validity. Value 2 becomes GTC unless the config says GFD, and
// a config without the key behaves like GTC.
TEST_F(Authentication, ValidityTwoIsSentAsTheConfigChooses) {
    static const struct {
        const char* line;
        char timeCondition;
    } cases[] = {{"", THOST_FTDC_TC_GTC},
                 {"GTCTimeCondition=GTC\n", THOST_FTDC_TC_GTC},
                 {"GTCTimeCondition=GFD\n", THOST_FTDC_TC_GFD}};
    for (const auto& c : cases) {
        start(std::string(kConfig) + c.line);
        // Needed in each round, since start() has just made a new adapter.
        mapCopperContract();
        int32_t orderID = 0;
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder("G7", {{24, "2"}}), orderID));
        ASSERT_EQ(1u, front->orderInserts().size());
        EXPECT_EQ(c.timeCondition, front->orderInserts()[0].record.TimeCondition) << c.line;
        // The control: an order without field 24 has validity 1, which the key must leave alone
        // even where it says GTC.
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder("G8"), orderID));
        EXPECT_EQ(THOST_FTDC_TC_GFD, front->orderInserts()[1].record.TimeCondition) << "validity 1 is GFD anyway";
        // Ends this round's adapter before the next start. The test framework calls TearDown()
        // once more after the last round, so it has to bear a second call.
        TearDown();
    }
}

TEST_F(Authentication, AConfigWithAProblemRefusesTheLoginAndSaysWhyAtStart) {
    // An AppID without its AuthCode is half a pair. The adapter still starts, but a login is
    // refused before an authentication or a login reaches the front.
    start("AppID=client_app_1.0\n");
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    EXPECT_TRUE(front->authentications().empty());
    EXPECT_TRUE(front->logins().empty());
    const auto logs = host->logs();
    EXPECT_NE(logs.end(), std::find(logs.begin(), logs.end(),
                                    "config/NUVFront.cfg is refused: AppID is given without AuthCode; logins are "
                                    "refused until it is mended"));
}

// What cannot be read as a file at the config's path (on Linux a FIFO, which
// made start wait for a writer, and a link to /dev/zero, which was read until
// memory ran out; on Windows a folder) is refused at start like a bad value: start returns, says
// why, and every login is refused until it is mended.
TEST_F(Authentication, AConfigPathThatIsNoFileRefusesTheLoginInsteadOfStallingStart) {
    for (const auto& c : testsupport::notAFileCases()) {
        SCOPED_TRACE(c.name);
        // remove_all, because the case before may have left a folder here, which a plain file
        // removal might not clear.
        std::filesystem::remove_all("config/NUVFront.cfg");
        c.place("config/NUVFront.cfg");
        const std::string log =
            std::string("config/NUVFront.cfg is refused: ") + c.problem + "; logins are refused until it is mended";
        // The empty text makes the fixture write no config file, so what was placed at the path
        // stays there for the adapter to find.
        start("");
        EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
        EXPECT_TRUE(front->authentications().empty());
        EXPECT_TRUE(front->logins().empty());
        const auto logs = host->logs();
        EXPECT_NE(logs.end(), std::find(logs.begin(), logs.end(), log));
        TearDown();
        // The host outlives the round. Without this, a log line of an earlier case could satisfy
        // the search of a later one.
        host->clear();
    }
}

}  // namespace
