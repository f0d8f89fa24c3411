// Through the facade: start loads config/GTC_China.dat of the working
// directory, stop writes it back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gtc_files.h"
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
        ASSERT_TRUE(testsupport::writeFile(kFile, kGbkLine + CRLF + kShortLine + CRLF + kDayLine + CRLF + gtcLine("2", "EX", "X", "-3")));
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
