// Front settings from the address query and from a TOML file.
#include "simfront/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

TEST(Settings, BundledDefaults) {
    // An address without a query, so each value below comes from the defaults.
    simfront::Settings s = simfront::parseSimAddress("sim://");
    EXPECT_EQ(s.queryRate, 1);
    EXPECT_EQ(s.orderRate, 6);
    EXPECT_FALSE(s.allowModify);
    EXPECT_TRUE(s.liquidity);
    EXPECT_TRUE(s.accountsFile.empty());
}

TEST(Settings, QueryKeysOverrideTheFile) {
    std::string path = ::testing::TempDir() + "nuvsim_front.toml";
    {
        // The inner scope closes the stream, so the text is on disk before the parser opens the
        // file.
        std::ofstream out(path);
        out << "[front]\nquery_rate = 4\nallow_modify = true\n[liquidity]\nenabled = false\nvolume = 7\n";
    }
    simfront::Settings s = simfront::parseSimAddress("sim://?config=" + path + "&query_rate=2&name=x");
    // The file says 4 and the address 2: the address wins. Keys given only in the file, such as
    // volume = 7, keep the file's value.
    EXPECT_EQ(s.queryRate, 2);
    EXPECT_TRUE(s.allowModify);
    EXPECT_FALSE(s.liquidity);
    EXPECT_EQ(s.liquidityVolume, 7);
    EXPECT_EQ(s.name, "x");
    std::remove(path.c_str());
}

TEST(Settings, BadSettingsAreRefusedByName) {
    // Each bad address is paired with the key or path that the error text must contain; the last
    // one has a key without a value.
    static const struct {
        const char *address, *named;
    } errors[] = {
        {"sim://?colour=blue", "colour"},
        {"sim://?query_rate=0", "query_rate"},
        {"sim://?order_rate=many", "order_rate"},
        {"sim://?allow_modify=perhaps", "allow_modify"},
        {"sim://?config=/no/such/file.toml", "/no/such/file.toml"},
        {"sim://?query_rate", "query_rate"},
    };
    for (const auto& e : errors) {
        try {
            simfront::parseSimAddress(e.address);
            // Reached only if parsing did not throw; the loop then goes on to the next address.
            ADD_FAILURE() << "accepted " << e.address;
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(e.named), std::string::npos) << error.what();
        }
    }
}

}  // namespace
