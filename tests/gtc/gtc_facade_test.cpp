// Through the facade: start loads config/GTC_China.dat of the working
// directory, stop writes it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/gtc_files.h"
#include "support/adapter_fixture.h"

namespace {

using gtctest::gtcLine;
using gtctest::kFile;

const std::string CRLF = "\r\n";
// GBK text in a host field ("撤单"): the file is taken byte for byte.
const std::string kGbkLine = gtcLine("2", "EX", "\xb3\xb7\xb5\xa5", "31");
const std::string kDayLine = gtcLine("1", "EX", "X", "5");
const std::string kShortLine = "ORDER001@G1@x@2";

class GTCFacadeTest : public AdapterFixture {
protected:
    void SetUp() override {
        dir = std::make_unique<testsupport::ScopedWorkDir>("gtc-test");
        gtctest::startEmpty();
        ASSERT_TRUE(testsupport::writeFile(
            kFile, kGbkLine + CRLF + kShortLine + CRLF + kDayLine + CRLF + gtcLine("2", "EX", "X", "-3")));
        AdapterFixture::SetUp();
    }
    void TearDown() override {
        AdapterFixture::TearDown();
        gtctest::startEmpty();
        dir.reset();
    }

    std::unique_ptr<testsupport::ScopedWorkDir> dir;
};

TEST_F(GTCFacadeTest, StartLoadsTheFileAndStopWritesItBack) {
    EXPECT_EQ(3u, gXRefMap.m_map.size());
    // The file is not touched while the adapter runs.
    EXPECT_EQ(kGbkLine + CRLF + kShortLine + CRLF + kDayLine + CRLF + gtcLine("2", "EX", "X", "-3"),
              testsupport::readFile(kFile));
    stopAdapter();
    EXPECT_EQ(gtcLine("2", "EX", "X", "-3") + CRLF + kGbkLine + CRLF + kShortLine + CRLF, testsupport::readFile(kFile));
    EXPECT_TRUE(front->released());
}

TEST_F(GTCFacadeTest, UnreadLineIsReportedToTheHostWithItsNumber) {
    // Loading is the first step of start: its line comes before any other.
    const std::vector<std::string> logs = host->logs();
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ("loadGTC: GTC_China.dat line 2 does not hold 29 fields; kept as it is", logs[0]);
    for (std::size_t i = 1; i < logs.size(); ++i) EXPECT_EQ(std::string::npos, logs[i].find("GTC")) << logs[i];
}

}  // namespace

namespace {

// A host's cleanup after a failed init or a skipped start calls stop on an
// adapter that never loaded the file: the orders in it must survive.
TEST(GTCStopWithoutStartTest, LeavesTheFileAsItWas) {
    static const struct {
        const char* name;
        bool init;
    } cases[] = {
        {"initialised, never started", true},
        {"never initialised", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkDir dir("gtc-test");
        gtctest::startEmpty();
        const std::string stored = gtcLine("2", "EX", "X", "7") + CRLF + kDayLine + CRLF;
        ASSERT_TRUE(testsupport::writeFile(kFile, stored));
        auto host = std::make_shared<RecordingHost>();
        {
            NUVTradeInterface::NUVTradeAdapterDN adapter(500);
            if (c.init) adapter.init(host, "sim://", "9999", "8001", "secret-pw");
            adapter.stop();
            adapter.Dispose();
        }
        ScriptedFront::forgetAll();
        EXPECT_EQ(stored, testsupport::readFile(kFile));
        EXPECT_FALSE(std::filesystem::exists(kFile + ".tmp"));
        for (const std::string& line : host->logs()) EXPECT_EQ(std::string::npos, line.find("GTC")) << line;
    }
}

}  // namespace
