// The good-till-cancel file read at start and written at stop: files in, files out.
#include "gtc/gtc_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/CallbackWrapper.h"
#include "gtc_files.h"
#include "session/config_file.h"
#include "support/platform_files.h"
#include "support/recording_host.h"

namespace {

using gtctest::gtcLine;
using gtctest::kFile;

// Puts a file in a scratch directory, loads it into the global registry `gXRefMap`, writes it
// back, and compares the resulting bytes and the log lines. Lines that parse become records and
// come back in key order; lines that cannot be held as records are carried along and written after
// them. The registry outlives a `GtcStore`, so tests empty it between independent loads, or leave
// it filled to provoke a clash. The store itself remembers how its load went, and that decides
// whether the write-back may touch the old file.
const std::string CRLF = "\r\n";

// Lines that the cases share.
const std::string kGtc7 = gtcLine("2", "EX1", "000123", "7");
// The arguments are the validity, the two texts and the key. In these cases validity "1" marks a
// day order, which is not written back, while "2" and an empty validity are kept.
const std::string kGtc9 = gtcLine("2", "EX2", "000456", "9");
// A negative key, to show that the order is by signed number, with an empty second text that must
// survive the round trip.
const std::string kNeg5 = gtcLine("2", "EX3", "", "-5");
const std::string kDay8 = gtcLine("1", "EX4", "000789", "8");
// The texts are exactly 8 and 22 characters long, the most their rooms take. `kLongInfo1` and
// `kLongInfo2Day` go one over, with 9 and 23.
const std::string kRoomFull = gtcLine("2", "12345678", "1234567890123456789012", "3");
// One field short of the 29 that a record needs; `k30Fields` is one over. Both must come back byte
// for byte.
const std::string k28Fields = "a@b@c@d@e@f@g@h@i@j@k@l@m@n@o@p@q@r@s@t@u@v@w@x@2@z@EX@11";
const std::string k30Fields = gtcLine("2", "EX", "X", "4") + "@extra";
// Written with ampersands on purpose: a line that becomes a record is rewritten with at signs, but
// this one is kept as it is, so its ampersands must remain.
const std::string kLongInfo1 = gtcLine("2", "123456789", "X", "5", '&');
const std::string kLongInfo2Day = gtcLine("1", "EX", "12345678901234567890123", "6");
// This is 2 to the power 32, whose low 32 bits are all 0. A key cut to 32 bits would read as 0 and
// clash with the key 0 line that the table puts next to it.
const std::string kHugeKey = gtcLine("2", "EX", "X", "4294967296");

class GTCStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        gtctest::startEmpty();
        host = std::make_shared<RecordingHost>();
        gCallbackObj.init(host);
    }
    void TearDown() override { gtctest::startEmpty(); }

    // Loads the file with a fresh store, writes it back, and gives the file
    // that results.
    static std::optional<std::string> roundTrip() {
        // The same store must do both steps, since it carries the lines that did not become
        // records from the load to the write-back. The result is empty if no file is there, which
        // differs from an empty file.
        GtcStore store;
        store.loadGTC();
        store.persistGTC();
        return testsupport::readFile(kFile);
    }

    std::shared_ptr<RecordingHost> host;
};

TEST_F(GTCStoreTest, FilesInAndOut) {
    static const struct {
        const char* name;
        std::string in;
        // Records first, ascending by signed key and each ended by CRLF, then the lines kept as
        // they were, in the order of the input.
        std::string out;
        // The complete log in order; an empty list demands silence.
        std::vector<std::string> logs;
    } cases[] = {
        {"empty file", "", "", {}},
        {"day order dropped", kGtc7 + CRLF + kDay8 + CRLF + kGtc9 + CRLF, kGtc7 + CRLF + kGtc9 + CRLF, {}},
        {"ascending keys, negative first",
         kGtc9 + CRLF + kGtc7 + CRLF + kNeg5 + CRLF,
         kNeg5 + CRLF + kGtc7 + CRLF + kGtc9 + CRLF,
         {}},
        {"leading zeros dropped", gtcLine("2", "EX", "X", "00123") + CRLF, gtcLine("2", "EX", "X", "123") + CRLF, {}},
        {"negative key with zeros", gtcLine("2", "EX", "X", "-0042") + CRLF, gtcLine("2", "EX", "X", "-42") + CRLF, {}},
        {"key without digits reads 0", gtcLine("2", "EX", "X", "x17") + CRLF, gtcLine("2", "EX", "X", "0") + CRLF, {}},
        {"leading blanks before the key",
         gtcLine("2", "EX", "X", " 12") + CRLF,
         gtcLine("2", "EX", "X", "12") + CRLF,
         {}},
        {"ampersand separators written as at",
         gtcLine("2", "EX", "X", "12", '&') + CRLF,
         gtcLine("2", "EX", "X", "12") + CRLF,
         {}},
        {"LF only and no end on the last line", kGtc9 + "\n" + kGtc7, kGtc7 + CRLF + kGtc9 + CRLF, {}},
        {"same key: the later line wins",
         gtcLine("2", "OLD", "X", "7") + CRLF + kGtc7 + CRLF,
         kGtc7 + CRLF,
         {"loadGTC: GTC_China.dat line 2 has the key 7 of line 1; line 1 dropped"}},
        {"same key: a later day order removes it",
         kGtc7 + CRLF + gtcLine("1", "EX", "X", "7") + CRLF,
         "",
         {"loadGTC: GTC_China.dat line 2 has the key 7 of line 1; line 1 dropped"}},
        {"same key three times, apart, keys read alike",
         gtcLine("2", "A", "X", "7") + CRLF + kGtc9 + CRLF + gtcLine("2", "B", "X", "007") + CRLF + kNeg5 + CRLF +
             gtcLine("2", "C", "X", " 7") + CRLF,
         kNeg5 + CRLF + gtcLine("2", "C", "X", "7") + CRLF + kGtc9 + CRLF,
         {"loadGTC: GTC_China.dat line 3 has the key 7 of line 1; line 1 dropped",
          "loadGTC: GTC_China.dat line 5 has the key 7 of line 3; line 3 dropped"}},
        {"an unread line between does not count as the earlier one",
         kGtc7 + CRLF + k28Fields + CRLF + gtcLine("2", "NEW", "X", "7") + CRLF,
         gtcLine("2", "NEW", "X", "7") + CRLF + k28Fields + CRLF,
         {"loadGTC: GTC_China.dat line 2 does not hold 29 fields; kept as it is",
          "loadGTC: GTC_China.dat line 3 has the key 7 of line 1; line 1 dropped"}},
        {"empty validity kept", gtcLine("", "EX", "X", "2") + CRLF, gtcLine("", "EX", "X", "2") + CRLF, {}},
        {"texts filling their rooms", kRoomFull + CRLF, kRoomFull + CRLF, {}},
        {"28 fields kept after the records",
         k28Fields + CRLF + kGtc7 + CRLF,
         kGtc7 + CRLF + k28Fields + CRLF,
         {"loadGTC: GTC_China.dat line 1 does not hold 29 fields; kept as it is"}},
        {"30 fields kept",
         kGtc7 + CRLF + k30Fields + CRLF,
         kGtc7 + CRLF + k30Fields + CRLF,
         {"loadGTC: GTC_China.dat line 2 does not hold 29 fields; kept as it is"}},
        {"empty line kept",
         kGtc7 + CRLF + CRLF + kGtc9 + CRLF,
         kGtc7 + CRLF + kGtc9 + CRLF + CRLF,
         {"loadGTC: GTC_China.dat line 2 does not hold 29 fields; kept as it is"}},
        {"long first text kept whole",
         kLongInfo1 + CRLF + kGtc9 + CRLF,
         kGtc9 + CRLF + kLongInfo1 + CRLF,
         {"loadGTC: GTC_China.dat line 1 has a good-till-cancel text longer than its room (8, 22); kept as it is"}},
        {"long second text on a day order dropped",
         kLongInfo2Day + CRLF,
         "",
         {"loadGTC: GTC_China.dat line 1 has a good-till-cancel text longer than its room (8, 22); "
          "a day order, dropped"}},
        {"key past 32 bits kept whole",
         kHugeKey + CRLF + gtcLine("2", "EX", "X", "0") + CRLF,
         gtcLine("2", "EX", "X", "0") + CRLF + kHugeKey + CRLF,
         {"loadGTC: GTC_China.dat line 1 has a key outside the signed 32-bit range; kept as it is"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkDir dir("gtc-test");
        // Records of the case before would otherwise still be in the registry, clash with equal
        // keys, and add log lines and output.
        gtctest::startEmpty();
        host->clear();
        ASSERT_TRUE(testsupport::writeFile(kFile, c.in));
        // Compared with an optional, so an expected "" is met only by a file that exists and is
        // empty, not by a missing one.
        EXPECT_EQ(c.out, roundTrip());
        EXPECT_EQ(c.logs, host->logs());
    }
}

}  // namespace

namespace {

TEST_F(GTCStoreTest, RoundTripTwiceKeepsEveryLine) {
    testsupport::ScopedWorkDir dir("gtc-test");
    // Mixes what the write-back changes: an LF ending, ampersands, a key with leading zeros, a day
    // order, two lines that cannot be records, and a last line without an end.
    const std::string in = kGtc9 + "\n" + gtcLine("2", "EX", "X", "0012", '&') + CRLF + kDay8 + CRLF + k28Fields +
                           CRLF + kLongInfo1 + CRLF + kNeg5;
    // Keys -5, 9 and 12 in order, then the two kept lines; the day order with key 8 is gone.
    const std::string normalized =
        kNeg5 + CRLF + kGtc9 + CRLF + gtcLine("2", "EX", "X", "12") + CRLF + k28Fields + CRLF + kLongInfo1 + CRLF;
    ASSERT_TRUE(testsupport::writeFile(kFile, in));
    EXPECT_EQ(normalized, roundTrip());
    // Empties the registry but not the file, so the second pass reads what the first one wrote and
    // must give the same bytes again.
    gtctest::startEmpty();
    EXPECT_EQ(normalized, roundTrip());
    // Three records for five lines in the file: the two kept lines never enter the registry.
    EXPECT_EQ(3u, gXRefMap.m_map.size());
}

TEST_F(GTCStoreTest, StoreNeverLoadedWritesNothingAndSaysSoWhenOrdersWouldHaveBeenWritten) {
    static const struct {
        const char* name;
        // Parsed straight into the registry, as if orders had arrived without the file being
        // loaded. Day orders do not count as lost, so `kGtc7` with `kDay8` is reported as 1 order.
        std::vector<std::string> registryLines;
        std::vector<std::string> logs;
    } cases[] = {
        {"empty registry: nothing lost, nothing said", {}, {}},
        {"only day orders: nothing lost, nothing said", {kDay8}, {}},
        {"one order",
         {kGtc7, kDay8},
         {"persistGTC: the store was not loaded at start; 1 order not written, GTC_China.dat left as it was"}},
        {"two orders",
         {kGtc7, kGtc9},
         {"persistGTC: the store was not loaded at start; 2 orders not written, GTC_China.dat left as it was"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkDir dir("gtc-test");
        gtctest::startEmpty();
        host->clear();
        const std::string old = kNeg5 + CRLF;
        ASSERT_TRUE(testsupport::writeFile(kFile, old));
        for (const std::string& line : c.registryLines) {
            auto* record = new COrderInfo(line.c_str());
            // Must come before `addPair`, which takes the record's `m_gtcKey` as its key.
            ASSERT_TRUE(record->setGTCInfo());
            gXRefMap.addPair(record->m_gtcKey, record);
        }
        GtcStore store;
        // Returns 0 even where orders were not written, so the log is the only sign of it.
        EXPECT_EQ(0, store.persistGTC());
        EXPECT_EQ(old, testsupport::readFile(kFile));
        EXPECT_EQ(c.logs, host->logs());
    }
}

TEST_F(GTCStoreTest, LineDisplacingARecordLoadedBeforeThisFileIsLogged) {
    testsupport::ScopedWorkDir dir("gtc-test");
    ASSERT_TRUE(testsupport::writeFile(kFile, gtcLine("2", "OLD", "X", "7") + CRLF));
    GtcStore earlier;
    earlier.loadGTC();
    ASSERT_TRUE(testsupport::writeFile(kFile, kGtc9 + CRLF + kGtc7 + CRLF));
    GtcStore store;
    store.loadGTC();
    // The message speaks of a record already loaded and gives no earlier line number, because the
    // clash is not with a line of this file.
    const std::vector<std::string> expected = {
        "loadGTC: GTC_China.dat line 2 has the key 7 of a record already loaded; that record dropped"};
    EXPECT_EQ(expected, host->logs());
    ASSERT_EQ(2u, gXRefMap.m_map.size());
    // The later line wins here too: the text is EX1 from the second file, not OLD.
    EXPECT_STREQ("EX1", gXRefMap.m_map.at(7)->m_gtcInfo1);
}

// A missing file counts as a successful load of nothing, so the write-back is allowed and makes
// the file. A file that is there but cannot be read forbids it.
TEST_F(GTCStoreTest, MissingFileLoadsNothingAndStopWritesAnEmptyFile) {
    testsupport::ScopedWorkDir dir("gtc-test");
    GtcStore store;
    EXPECT_EQ(0, store.loadGTC());
    EXPECT_TRUE(gXRefMap.m_map.empty());
    EXPECT_EQ(0, store.persistGTC());
    EXPECT_EQ(std::optional<std::string>(""), testsupport::readFile(kFile));
    EXPECT_TRUE(host->logs().empty());
}

TEST_F(GTCStoreTest, MissingConfigDirectoryIsQuietWhenNothingIsLost) {
    testsupport::ScopedWorkDir dir("gtc-test", {.withConfig = false});
    GtcStore store;
    EXPECT_EQ(0, store.loadGTC());
    EXPECT_EQ(0, store.persistGTC());
    // The write-back must not make the directory by itself.
    EXPECT_FALSE(std::filesystem::exists("config"));
    EXPECT_TRUE(host->logs().empty());
}

TEST_F(GTCStoreTest, MissingConfigDirectoryWithRecordsIsLogged) {
    testsupport::ScopedWorkDir dir("gtc-test", {.withConfig = false});
    GtcStore store;
    store.loadGTC();
    auto* record = new COrderInfo(kGtc7.c_str());
    ASSERT_TRUE(record->setGTCInfo());
    // Added after the load, so there is one order to lose and the missing directory has to be
    // reported.
    gXRefMap.addPair(7, record);
    store.persistGTC();
    EXPECT_FALSE(std::filesystem::exists("config"));
    ASSERT_EQ(1u, host->logs().size());
    EXPECT_EQ(
        "persistGTC: no directory config: " + testsupport::reasonNoSuchFolder() + "; the old file is left as it was",
        host->logs()[0]);
}

TEST_F(GTCStoreTest, FailedWriteIsLoggedAndLeavesTheOldFile) {
    testsupport::ScopedWorkDir dir("gtc-test");
    // Key 9 stands before key 7 on purpose. A rewrite would sort them, so equal bytes show that
    // the old file was not touched.
    const std::string old = kGtc9 + CRLF + kGtc7 + CRLF;
    ASSERT_TRUE(testsupport::writeFile(kFile, old));
    GtcStore store;
    store.loadGTC();
    // A directory where the temporary file goes: it cannot be removed to make
    // the temporary file.
    std::filesystem::create_directory(kFile + ".tmp");
    store.persistGTC();
    EXPECT_EQ(old, testsupport::readFile(kFile));
    ASSERT_EQ(1u, host->logs().size());
    EXPECT_EQ("persistGTC: cannot remove the stale config/GTC_China.dat.tmp: " + testsupport::reasonFolderInTheWay() +
                  "; the old file is left as it was",
              host->logs()[0]);
}

TEST_F(GTCStoreTest, FileThatCannotBeReadIsNotReplaced) {
    testsupport::ScopedWorkDir dir("gtc-test");
    // A directory under the file's name exists but cannot be read as a file, which sets this case
    // apart from a missing file.
    std::filesystem::create_directory(kFile);
    // A marker inside the directory: if it is still there at the end, the directory was neither
    // removed nor replaced.
    std::filesystem::create_directory(kFile + "/orders-kept-here");
    GtcStore store;
    store.loadGTC();
    // Gives the write-back something to save, so that holding back is the store's decision and not
    // due to an empty registry.
    auto* record = new COrderInfo(kGtc7.c_str());
    ASSERT_TRUE(record->setGTCInfo());
    gXRefMap.addPair(7, record);
    store.persistGTC();
    EXPECT_TRUE(std::filesystem::exists(kFile + "/orders-kept-here"));
    EXPECT_FALSE(std::filesystem::exists(kFile + ".tmp"));
    const std::vector<std::string> expected = {
        "loadGTC: GTC_China.dat is there but cannot be read; nothing loaded, and stop will leave it as it is",
        "persistGTC: GTC_China.dat could not be read at start; the old file is left as it was"};
    EXPECT_EQ(expected, host->logs());
}

TEST_F(GTCStoreTest, ReplacedFileKeepsItsModeAndLeavesNoTemporary) {
    if (!testsupport::kFilesHaveModeBits) GTEST_SKIP() << "no mode bits here: ReplacedFileKeepsWhoMayReadIt";
    testsupport::ScopedWorkDir dir("gtc-test");
    // Ends in LF only. The CRLF in the result shows that the file was really rewritten, without
    // which the mode check would prove nothing.
    ASSERT_TRUE(testsupport::writeFile(kFile, kGtc7 + "\n"));
    ASSERT_EQ(0, ::chmod(kFile.c_str(), 0640));
    EXPECT_EQ(kGtc7 + CRLF, roundTrip());
    struct stat st {};
    ASSERT_EQ(0, ::stat(kFile.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_FALSE(std::filesystem::exists(kFile + ".tmp"));
}

// The config reader's view of who may read the file (mode bits or ACL) survives the
// replace: a file its owner alone may read stays so, and one others may read
// stays so.
TEST_F(GTCStoreTest, ReplacedFileKeepsWhoMayReadIt) {
    testsupport::ScopedWorkDir dir("gtc-test");
    for (const bool othersMayRead : {false, true}) {
        ASSERT_TRUE(testsupport::writeFile(kFile, kGtc7 + "\n"));
        // The permission is set on the file just written, so it has to follow `writeFile` in each
        // turn. Where the system does not keep it, the test is skipped.
        if (!testsupport::letOthersRead(kFile, othersMayRead))
            GTEST_SKIP() << "this system does not keep the permissions asked for (Wine keeps no ACL)";
        // Checks the starting point as the config reader sees it: `exposure` is empty exactly when
        // others may not read. The same test after the round trip then shows what the replace
        // kept.
        ASSERT_EQ(othersMayRead, !configfile::read(kFile.c_str()).exposure.empty());
        EXPECT_EQ(kGtc7 + CRLF, roundTrip());
        EXPECT_EQ(othersMayRead, !configfile::read(kFile.c_str()).exposure.empty()) << othersMayRead;
        EXPECT_FALSE(std::filesystem::exists(kFile + ".tmp"));
    }
}

}  // namespace
