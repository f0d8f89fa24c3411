// A front that takes the authentication and never answers it: the login gives
// up after the configured time (AuthTimeoutMs) with event 4, as for a refused
// authentication, and the host's next login authenticates afresh. The
// deadline runs on a thread of its own, which stop() ends from any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/authentication_fixture.h"
#include "support/recording_host.h"
#include "support/scoped_workdir.h"
#include "support/scripted_front.h"

namespace {

using std::chrono::milliseconds;

const char* const kAuthentication = "AppID=client_app_1.0\nAuthCode=SECRETAUTHCODE16\n";

// A recording host that may act on an event (the host's own code).
class ActingHost : public RecordingHost {
public:
    std::function<void(int)> onEvent;
    void onUpperEvent(int code, const std::string& text) override {
        RecordingHost::onUpperEvent(code, text);
        if (onEvent) onEvent(code);
    }
};

class AuthenticationDeadline : public AuthenticationFixture<ActingHost> {
protected:
    AuthenticationDeadline() : AuthenticationFixture("nuv-authentication-deadline") {}
    void start(int timeoutMs) {
        startWithConfig(std::string(kAuthentication) + "AuthTimeoutMs=" + std::to_string(timeoutMs) + "\n");
    }
    std::size_t eventCount(int code) const {
        std::size_t count = 0;
        for (const auto& e : host->events()) count += e.code == code ? 1 : 0;
        return count;
    }
    // Waits (up to ten seconds) for the count of events of code to reach n.
    bool waitEvents(int code, std::size_t n) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (eventCount(code) < n) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(milliseconds(1));
        }
        return true;
    }
    bool logged(const std::string& line) const {
        for (const auto& l : host->logs())
            if (l == line) return true;
        return false;
    }
};

TEST_F(AuthenticationDeadline, AnUnansweredAuthenticationIsEvent4AndTheNextLoginAuthenticatesAfresh) {
    // Long enough that the second authentication's answer comes before its
    // own deadline passes, also on a loaded machine under a sanitizer.
    start(300);
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    ASSERT_TRUE(waitEvents(NUVTRADE_EVENT_LOGIN_FAILED, 1));
    const std::string gaveUp = "Failed to authenticate, no answer within 300 ms requestid=1";
    EXPECT_EQ(gaveUp, host->events().back().text);
    EXPECT_TRUE(logged(gaveUp));
    EXPECT_TRUE(front->logins().empty());

    // Its late answer logs nobody in and fails nothing more.
    answerAuthentication(1);
    EXPECT_TRUE(front->logins().empty());
    EXPECT_EQ(0u, eventCount(NUVTRADE_EVENT_LOGGED_IN));
    EXPECT_TRUE(
        logged("OnRspAuthenticate: the answer to request 1, errorcode=0, came after the login gave up on it; "
               "ignored"));

    // The host's next login sends a new authentication, whose answer logs in.
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    ASSERT_EQ(2u, front->authentications().size());
    EXPECT_EQ(2, front->authentications()[1].requestID);
    answerAuthentication(2);
    ASSERT_EQ(1u, front->logins().size());
    EXPECT_EQ(3, front->logins()[0].requestID);
    EXPECT_EQ(1u, eventCount(NUVTRADE_EVENT_LOGIN_FAILED));
}

// The late answer of a given-up authentication comes after the host's next
// login sent a new one: it is still only logged, and the new one's answer
// decides the login.
TEST_F(AuthenticationDeadline, ALateAnswerAfterTheNextLoginIsNotTakenForItsAnswer) {
    static const struct {
        const char* name;
        int lateErrorID;
    } cases[] = {{"late acceptance", 0}, {"late refusal", 63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Long enough that the second login's own deadline does not pass
        // while the two answers are delivered, even in a sanitizer build.
        start(300);
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
        ASSERT_TRUE(waitEvents(NUVTRADE_EVENT_LOGIN_FAILED, 1));
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
        ASSERT_EQ(2u, front->authentications().size());
        const int next = front->authentications()[1].requestID;

        answerAuthentication(1, c.lateErrorID);
        EXPECT_TRUE(front->logins().empty());
        EXPECT_EQ(1u, eventCount(NUVTRADE_EVENT_LOGIN_FAILED));
        EXPECT_TRUE(logged("OnRspAuthenticate: the answer to request 1, errorcode=" + std::to_string(c.lateErrorID) +
                           ", is not the one the login waits for (request " + std::to_string(next) + "); ignored"));

        answerAuthentication(next);
        EXPECT_EQ(1u, front->logins().size());
        EXPECT_EQ(1u, eventCount(NUVTRADE_EVENT_LOGIN_FAILED));
        TearDown();
        host->clear();
    }
}

// An authentication answered, refused or accepted, or cut off by a lost link,
// is not given up later: each login ends in one outcome.
TEST_F(AuthenticationDeadline, AWaitEndedInTimeIsNotGivenUp) {
    static const struct {
        const char* name;
        int errorID;  // -1: the link is lost instead of an answer
        std::size_t event4, logins;
    } cases[] = {{"accepted", 0, 0, 1}, {"refused", 63, 1, 0}, {"link lost", -1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(20);
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
        if (c.errorID >= 0) {
            answerAuthentication(1, c.errorID);
        } else {
            front->deliver([](CThostFtdcTraderSpi& spi) { spi.OnFrontDisconnected(0x1001); });
            front->waitIdle();
        }
        // Three times the deadline: one that stayed armed would have passed.
        std::this_thread::sleep_for(milliseconds(60));
        EXPECT_EQ(c.event4, eventCount(NUVTRADE_EVENT_LOGIN_FAILED));
        EXPECT_EQ(c.logins, front->logins().size());
        TearDown();
        host->clear();
    }
}

// The host stops the adapter from inside the event the deadline sends: stop()
// returns there, and the adapter is stopped.
TEST_F(AuthenticationDeadline, StopFromTheGiveUpEventReturns) {
    start(1);
    std::atomic<bool> stopped{false};
    host->onEvent = [&](int code) {
        if (code != NUVTRADE_EVENT_LOGIN_FAILED) return;
        adapter->stop();
        stopped = true;
    };
    // The deadline is armed before the request goes: one that passes first
    // stops the adapter before the request reaches the API object, which
    // then refuses it (-4) rather than racing the release of the object.
    const int sent = adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw");
    EXPECT_TRUE(sent == NUVTRADE_CALL_SENT || sent == NUVTRADE_CALL_REFUSED) << sent;
    ASSERT_TRUE(waitEvents(NUVTRADE_EVENT_LOGIN_FAILED, 1));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stopped && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(milliseconds(1));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    host->onEvent = nullptr;
}

// A deadline far ahead does not hold stop() up, and none passes after it.
TEST_F(AuthenticationDeadline, StopEndsAPendingDeadline) {
    start(600000);
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,secret-pw"));
    adapter->stop();
    adapter.reset();
    EXPECT_EQ(0u, eventCount(NUVTRADE_EVENT_LOGIN_FAILED));
}

}  // namespace
