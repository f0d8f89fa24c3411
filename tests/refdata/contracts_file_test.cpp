// loadContracts: the contracts file below the working directory, read line by
// line into the code maps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/CallbackWrapper.h"
#include "refdata/code_map.h"
#include "refdata/contracts_file.h"
#include "support/recording_host.h"
#include "support/scoped_workdir.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh working directory of its own.
class ContractsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory starts without a config folder, so the missing file case needs no
        // preparation and the other tests create their file through writeFile.
        workDir = std::make_unique<testsupport::ScopedWorkDir>("nuvcontracts",
                                                               testsupport::WorkDirOptions{.withConfig = false});
        host = std::make_shared<RecordingHost>();
        // Routes callbacks to the recording host, so that a test can check both what was logged
        // and that nothing was.
        gCallbackObj.init(host);
    }
    void TearDown() override {
        // The maps are global and would otherwise carry this test's contracts into the next one.
        releaseCodeMap();
        workDir.reset();
    }

    void writeFile(const std::string& bytes) {
        // An existing directory is no error here, which lets the table test call this once for
        // each case.
        fs::create_directory("config");
        ASSERT_TRUE(testsupport::writeFile("config/NUVContracts.cfg", bytes));
    }

    // The host code mapped for an instrument, or "-" when it is unmapped.
    static std::string hostCodeOf(const char* instrumentID) {
        const CodeBean* bean = findByInstrument(instrumentID);
        return bean != nullptr ? bean->qbCode : "-";
    }

    std::unique_ptr<testsupport::ScopedWorkDir> workDir;
    std::shared_ptr<RecordingHost> host;
};

TEST_F(ContractsFileTest, MissingFileMapsNothingAndSaysNothing) {
    EXPECT_EQ(0, loadContracts());
    EXPECT_EQ(nullptr, findByHostCode("SQ-cu1405"));
    EXPECT_TRUE(host->entries().empty());
}

TEST_F(ContractsFileTest, ExampleFile) {
    writeFile("SHFE,cu1405\nCZCE,SR405\nDCE,SP a1405&a1409\nCFFEX,IF1405,spare\n");
    EXPECT_EQ(0, loadContracts());
    EXPECT_EQ("SQ-cu1405", hostCodeOf("cu1405"));
    EXPECT_EQ("ZS-SR1405", hostCodeOf("SR405"));
    EXPECT_EQ("ZJ-IF1405", hostCodeOf("IF1405"));
    // The code has 14 characters and a known exchange, so neither length nor exchange rules it
    // out; the SP in it does. The line is passed over without a log entry, as the last check
    // shows.
    EXPECT_EQ("-", hostCodeOf("SP a1405&a1409"));
    ASSERT_NE(nullptr, findByHostCode("ZJ-IF1405"));
    EXPECT_STREQ("IF1405", findByHostCode("ZJ-IF1405")->instrumentID);
    EXPECT_TRUE(host->entries().empty());
}

// Each file holds one entry (or none); the table says what it maps.
TEST_F(ContractsFileTest, Lines) {
    static const struct {
        const char* what;
        const char* bytes;
        // Looked up exactly as the line reader leaves it, blanks and a lone CR included. In cu405
        // followed by CR the fourth character from the end is the digit 4, so the host code gets
        // no decade digit.
        const char* instrumentID;
        const char* hostCode;  // "-": not mapped
    } cases[] = {
        {"LF", "SHFE,cu1405\n", "cu1405", "SQ-cu1405"},
        {"CR LF reads as LF", "SHFE,cu1405\r\n", "cu1405", "SQ-cu1405"},
        {"last line without a line end", "\nSHFE,cu1405", "cu1405", "SQ-cu1405"},
        {"empty lines skipped", "\n\r\n\nCZCE,SR405\r\n\n", "SR405", "ZS-SR1405"},
        {"SP anywhere in field 2", "DCE,xSPy\n", "xSPy", "-"},
        {"SP at the start", "DCE,SP1405\n", "SP1405", "-"},
        {"sp in lower case is no spread", "DCE,spa1405\n", "spa1405", "DS-spa1405"},
        {"SP in field 3 does not count", "DCE,m1405,SP\n", "m1405", "DS-m1405"},
        {"blank before the exchange", " SHFE,cu1405\n", "cu1405", "-"},
        {"blank belongs to field 2", "SHFE, cu1405\n", " cu1405", "SQ- cu1405"},
        {"empty field 2", "SHFE,\n", "", "-"},
        {"CR without LF stays in the line", "SHFE,cu405\r", "cu405\r", "SQ-cu405\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.bytes);
        EXPECT_EQ(0, loadContracts());
        EXPECT_EQ(c.hostCode, hostCodeOf(c.instrumentID));
        EXPECT_TRUE(host->logs().empty());
        // Several cases use cu1405. Without the release its record from an earlier case would
        // still be found, and the case with a blank before the exchange, which expects no mapping,
        // would fail.
        releaseCodeMap();
    }
}

TEST_F(ContractsFileTest, SameInstrumentOnTwoLinesKeepsTheFirstForInstrumentLookup) {
    // The two lines share the instrument code but give different host codes, SQ-ab1405 and
    // DS-ab1405, so both records are kept, while the instrument key stays with the first.
    writeFile("SHFE,ab1405\nDCE,ab1405\n");
    loadContracts();
    EXPECT_EQ("SQ-ab1405", hostCodeOf("ab1405"));
    ASSERT_NE(nullptr, findByHostCode("SQ-ab1405"));
    ASSERT_NE(nullptr, findByHostCode("DS-ab1405"));
    EXPECT_STREQ("SHFE", findByHostCode("SQ-ab1405")->exchangeID);
    EXPECT_STREQ("DCE", findByHostCode("DS-ab1405")->exchangeID);
}

TEST_F(ContractsFileTest, LineWithoutCommaIsSkippedWithItsLineNumber) {
    writeFile("SHFE,cu1405\n\nCZCE SR405\r\nCFFEX,IF1405");
    loadContracts();
    EXPECT_EQ("SQ-cu1405", hostCodeOf("cu1405"));
    EXPECT_EQ("ZJ-IF1405", hostCodeOf("IF1405"));
    EXPECT_EQ(nullptr, findByHostCode("ZS-SR1405"));
    const auto entries = host->entries();
    // Exactly one entry: the empty line is passed over silently, and only the missing comma is
    // logged.
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(RecordingHost::Kind::Log, entries[0].kind);
    EXPECT_EQ(NUVTRADE_LOG_LEVEL, entries[0].code);
    EXPECT_EQ("loadContracts: line 3 of config/NUVContracts.cfg has no ',' after the exchange name; skipped",
              entries[0].text);
}

}  // namespace
