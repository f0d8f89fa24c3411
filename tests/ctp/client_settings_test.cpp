// The client's own settings taken out of the front address's query.
#include "client_settings.h"

#include <gtest/gtest.h>

namespace {

using nuvtrade::ClientSettings;
using nuvtrade::WaitPolicy;

TEST(ClientSettings, TakesItsOwnKeysAndLeavesTheFrontsAddress) {
    static const struct {
        const char *address, *front;
        // Rows without a wait or delivery key pin the defaults, Adaptive and false.
        WaitPolicy wait;
        bool deliverOnReader;
    } cases[] = {
        {"sim://", "sim://", WaitPolicy::Adaptive, false},
        {"sim://?wait=spin", "sim://", WaitPolicy::Spin, false},
        {"sim://?name=a&wait=sleep&order_rate=9", "sim://?name=a&order_rate=9", WaitPolicy::Sleep, false},
        {"sim://?name=a&wait=adaptive", "sim://?name=a", WaitPolicy::Adaptive, false},
        {"sim://?name=a", "sim://?name=a", WaitPolicy::Adaptive, false},  // untouched, '?' and all
        {"sim://?", "sim://?", WaitPolicy::Adaptive, false},
        {"tcp://127.0.0.1:4000?wait=spin", "tcp://127.0.0.1:4000", WaitPolicy::Spin, false},
        {"tcp://[::1]:4000/?wait=sleep", "tcp://[::1]:4000/", WaitPolicy::Sleep, false},
        {"sim://?wait=spin&wait=sleep", "sim://", WaitPolicy::Sleep, false},  // the last one counts
        {"tcp://h:1?delivery=reader", "tcp://h:1", WaitPolicy::Adaptive, true},
        {"tcp://h:1?delivery=client&wait=spin", "tcp://h:1", WaitPolicy::Spin, false},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a value set by an earlier row cannot pass for a default.
        std::string address = c.address, why;
        ClientSettings settings;
        ASSERT_TRUE(nuvtrade::takeClientSettings(address, settings, why)) << c.address << ": " << why;
        EXPECT_EQ(address, c.front) << c.address;
        EXPECT_EQ(settings.wait, c.wait) << c.address;
        EXPECT_EQ(settings.deliverOnReader, c.deliverOnReader) << c.address;
    }
}

// Values match exactly: an empty one or "Spin" with a capital is refused instead of falling back
// to the default.
TEST(ClientSettings, RefusesAValueItDoesNotKnowAndSaysWhich) {
    static const struct {
        // Both are looked for as substrings of the reason, so its other wording may change freely.
        const char *address, *named, *expected;
    } cases[] = {
        {"sim://?wait=fast", "wait=fast", "sleep, adaptive or spin"},
        {"sim://?wait=", "wait=", "sleep, adaptive or spin"},
        {"tcp://h:1?wait=Spin", "wait=Spin", "sleep, adaptive or spin"},
        {"tcp://h:1?delivery=io", "delivery=io", "client or reader"},
    };
    for (const auto& c : cases) {
        std::string given = c.address, why;
        ClientSettings settings;
        // What a refusal leaves in the address and the settings is not checked here.
        EXPECT_FALSE(nuvtrade::takeClientSettings(given, settings, why)) << c.address;
        EXPECT_NE(why.find(c.named), std::string::npos) << why;
        EXPECT_NE(why.find(c.expected), std::string::npos) << why;
    }
}

}  // namespace
