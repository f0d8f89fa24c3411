/*
 * Tests CallbackWrapper as the path from the adapter to a host: calls before init, text
 * conversion, exceptions, nested calls and a change of host. RecordingHost keeps what arrives, so
 * each test drives the bridge and then reads the host's record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "base/CallbackWrapper.h"
#include "support/recording_host.h"

namespace {

// Throws one standard exception and one plain int, so a bridge that caught only std::exception
// would fail. Events are not overridden and still get recorded.
class ThrowingHost : public RecordingHost {
public:
    void SendString(const std::string&) override { throw std::runtime_error("host is busy"); }
    void writeLog(int, const std::string&) override { throw 42; }
};

TEST(Bridge, CallsBeforeInitReachNobodyAndDoNotFail) {
    CallbackWrapper bridge;
    EXPECT_EQ(nullptr, bridge.target());
    // No host is set, so the test passes if these two calls simply return.
    bridge.sendString(0, "ORDER001@G1@@@00000@@@@\x01");
    bridge.log(NUVTRADE_LOG_LEVEL, "line");
}

TEST(Bridge, DeliversWholeTextsConvertedToUtf8) {
    CallbackWrapper bridge;
    auto host = std::make_shared<RecordingHost>();
    bridge.init(host);
    // The literal is split after \x01 because a hex escape would otherwise swallow the digits of
    // 8001.
    bridge.sendString(3,
                      "ORDER001@G123@@@00000@@@@\x01"
                      "8001@@@G123");  // bufLen is not a length
    bridge.triggerEvent(NUVTRADE_EVENT_CONNECTED, "");
    bridge.log(NUVTRADE_LOG_LEVEL, "API\xBD\xD3\xBF\xDA\xCD\xF8\xC2\xE7\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC");  // GBK
    const auto entries = host->entries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(RecordingHost::Kind::Message, entries[0].kind);
    EXPECT_EQ(
        "ORDER001@G123@@@00000@@@@\x01"
        "8001@@@G123",
        entries[0].text);
    EXPECT_EQ(RecordingHost::Kind::Event, entries[1].kind);
    EXPECT_EQ(NUVTRADE_EVENT_CONNECTED, entries[1].code);
    EXPECT_EQ("", entries[1].text);
    EXPECT_EQ(NUVTRADE_LOG_LEVEL, entries[2].code);
    EXPECT_EQ("API接口网络连接失败", entries[2].text);
}

TEST(Bridge, WhatTheHostThrowsStaysInTheBridge) {
    CallbackWrapper bridge;
    auto host = std::make_shared<ThrowingHost>();
    bridge.init(host);
    EXPECT_NO_THROW(bridge.sendString(0, "m"));
    EXPECT_NO_THROW(bridge.log(NUVTRADE_LOG_LEVEL, "l"));
    // Shows that the bridge still works after two calls whose exceptions it held back.
    bridge.triggerEvent(NUVTRADE_EVENT_DISCONNECTED, "still delivered");
    ASSERT_EQ(1u, host->events().size());
    EXPECT_EQ("still delivered", host->events()[0].text);
}

// A host that, inside SendString, makes the adapter report again on the same
// thread before it reads the message it was given.
class NestingHost : public RecordingHost {
public:
    explicit NestingHost(CallbackWrapper& b) : bridge(b) {}
    void SendString(const std::string& message) override {
        // Runs before `message` is read: if the bridge converted both texts in one shared buffer,
        // this log would overwrite the message.
        bridge.log(NUVTRADE_LOG_LEVEL, "\xB3\xB7\xB5\xA5 nested");  // GBK, converted on the way
        RecordingHost::SendString(message);
    }
    // A plain reference, as the bridge is given shared ownership of this host; the bridge must
    // outlive the calls.
    CallbackWrapper& bridge;
};

TEST(Bridge, TextOfACallSurvivesANestedCallOnTheSameThread) {
    CallbackWrapper bridge;
    auto host = std::make_shared<NestingHost>(bridge);
    bridge.init(host);
    bridge.sendString(0, "CANCEL01@G123@@@00000@@@@\x01");
    // A second round checks that text left from the first call and its nested log does not leak
    // into this one.
    bridge.sendString(0, "ORDER001@G124@@@20000@@@@\x01");
    const std::vector<std::string> messages = {"CANCEL01@G123@@@00000@@@@\x01", "ORDER001@G124@@@20000@@@@\x01"};
    EXPECT_EQ(messages, host->messages());
    EXPECT_EQ((std::vector<std::string>{"撤单 nested", "撤单 nested"}), host->logs());
}

TEST(Bridge, LaterInitRedirectsEveryCallAndKeepsTheOldServerAlive) {
    CallbackWrapper bridge;
    auto first = std::make_shared<RecordingHost>();
    auto second = std::make_shared<RecordingHost>();
    std::weak_ptr<RecordingHost> firstAlive = first;
    bridge.init(first);
    bridge.init(second);
    // Drops the test's own reference, so the weak pointer stays valid only if something else, here
    // the bridge, still holds the first host.
    first.reset();
    bridge.log(NUVTRADE_LOG_LEVEL, "to second");
    EXPECT_FALSE(firstAlive.expired());
    EXPECT_EQ(std::vector<std::string>{"to second"}, second->logs());
}

}  // namespace
