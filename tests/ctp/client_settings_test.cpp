// The client's own settings taken out of the front address's query.
#include "client_settings.h"

#include <gtest/gtest.h>

namespace {

using nuvtrade::ClientSettings;
using nuvtrade::WaitPolicy;

TEST(ClientSettings, TakesItsOwnKeysAndLeavesTheFrontsAddress) {
    static const struct {
        const char *address, *front;
        WaitPolicy wait;
    } cases[] = {
        {"sim://", "sim://", WaitPolicy::Adaptive},
        {"sim://?wait=spin", "sim://", WaitPolicy::Spin},
        {"sim://?name=a&wait=sleep&order_rate=9", "sim://?name=a&order_rate=9", WaitPolicy::Sleep},
        {"sim://?name=a&wait=adaptive", "sim://?name=a", WaitPolicy::Adaptive},
        {"sim://?name=a", "sim://?name=a", WaitPolicy::Adaptive},  // untouched, '?' and all
        {"sim://?", "sim://?", WaitPolicy::Adaptive},
        {"tcp://127.0.0.1:4000?wait=spin", "tcp://127.0.0.1:4000", WaitPolicy::Spin},
        {"tcp://[::1]:4000/?wait=sleep", "tcp://[::1]:4000/", WaitPolicy::Sleep},
        {"sim://?wait=spin&wait=sleep", "sim://", WaitPolicy::Sleep},  // the last one counts
    };
    for (const auto& c : cases) {
        std::string address = c.address, why;
        ClientSettings settings;
        ASSERT_TRUE(nuvtrade::takeClientSettings(address, settings, why)) << c.address << ": " << why;
        EXPECT_EQ(address, c.front) << c.address;
        EXPECT_EQ(settings.wait, c.wait) << c.address;
    }
}

TEST(ClientSettings, RefusesAValueItDoesNotKnowAndSaysWhich) {
    for (const char* address : {"sim://?wait=fast", "sim://?wait=", "tcp://h:1?wait=Spin"}) {
        std::string given = address, why;
        ClientSettings settings;
        EXPECT_FALSE(nuvtrade::takeClientSettings(given, settings, why)) << address;
        EXPECT_NE(why.find("wait="), std::string::npos) << why;
        EXPECT_NE(why.find("sleep, adaptive or spin"), std::string::npos) << why;
    }
}

}  // namespace
