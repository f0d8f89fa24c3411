// Symbolic links at the good-till-cancel file's names: a link planted at the
// temporary name is never written through, and a GTC_China.dat that is a link
// stays one while the file it names is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/CallbackWrapper.h"
#include "gtc/gtc_store.h"
#include "gtc_files.h"
#include "support/platform_files.h"
#include "support/recording_host.h"

namespace {

namespace fs = std::filesystem;
using gtctest::gtcLine;
using gtctest::kFile;

// Each test builds the file names in a scratch working directory, runs one load and one write-back
// through `GtcStore`, and then checks names, contents, modes and inodes. The write-back goes by
// way of a second name, `kFile` with `.tmp` added, so links at both names are tried. The recording
// host, installed in the global `gCallbackObj`, collects the log lines; an empty log is part of a
// successful result. Links are planted after the working directory is entered and before the load.
const std::string CRLF = "\r\n";
const std::string kGtc9 = gtcLine("2", "EX", "X", "9");
const std::string kDay8 = gtcLine("1", "EX", "X", "8");
const std::string kTmp = kFile + ".tmp";

// `stat` follows links, so this is the mode of the file at the end of a chain, not of the link.
// The mask drops the file type and keeps the permission bits. On failure the zeroed struct gives 0
// and the test goes on, because `EXPECT_EQ` does not return.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
    return st.st_mode & 07777;
}

// Tells a replaced file from one rewritten in place: writing through an open file keeps the inode,
// while renaming another file over the name changes it.
ino_t inodeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
    return st.st_ino;
}

class GTCLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        gtctest::startEmpty();
        host = std::make_shared<RecordingHost>();
        gCallbackObj.init(host);
    }
    void TearDown() override { gtctest::startEmpty(); }

    // Loads the file with a fresh store and writes it back; the cases load a
    // stored order and a day order, so a file written holds the first alone.
    void loadAndPersist() {
        // The store is local, so no call inherits what an earlier one loaded. The load must come
        // first: a store that never loaded refuses to write.
        GtcStore store;
        store.loadGTC();
        store.persistGTC();
    }

    std::shared_ptr<RecordingHost> host;
};

TEST_F(GTCLinksTest, WhatLiesAtTheTemporaryNameIsRemovedNotWrittenThrough) {
    if (!testsupport::canMakeSymlinks()) GTEST_SKIP() << "this system makes no symbolic links (Wine)";
    static const struct {
        const char* name;
        bool planted;       // a link at the temporary name, else a stale file
        const char* names;  // what the link names, below the working directory
    } cases[] = {
        {"link to a file the host can write", true, "victim"},
        {"link to a file not there", true, "made-by-nobody"},
        {"stale file of a killed writer", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case gets its own directory and no link or
        // temporary file passes to the next case.
        testsupport::ScopedWorkDir dir("gtc-test");
        gtctest::startEmpty();
        host->clear();
        ASSERT_TRUE(testsupport::writeFile(kFile, kGtc9 + CRLF + kDay8 + CRLF));
        // 0640 rather than the 0644 expected of a newly made file, so the mode check below fails
        // if the old file's mode is not carried over.
        ASSERT_EQ(0, ::chmod(kFile.c_str(), 0640));
        ASSERT_TRUE(testsupport::writeFile("victim", "keep me"));
        ASSERT_EQ(0, ::chmod("victim", 0600));
        if (c.planted) {
            // The link text starts with the directory's path because a relative text would be
            // resolved from `config`, where the link lies, and would miss `victim`.
            fs::create_symlink(dir.path() / c.names, kTmp);
        } else {
            ASSERT_TRUE(testsupport::writeFile(kTmp, "half a line"));
            // A mode wider than that of the real file: if the stale file were reused as it is,
            // 0666 would turn up on the result instead of 0640.
            ASSERT_EQ(0, ::chmod(kTmp.c_str(), 0666));
        }
        loadAndPersist();
        EXPECT_EQ(kGtc9 + CRLF, testsupport::readFile(kFile));
        EXPECT_FALSE(fs::is_symlink(kFile));
        EXPECT_EQ(0640u, modeOf(kFile));
        // `symlink_status` looks at the name itself. A plain `exists` follows the link and would
        // report a leftover link to a missing file as absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(kTmp)));
        EXPECT_EQ(std::optional<std::string>("keep me"), testsupport::readFile("victim"));
        EXPECT_EQ(0600u, modeOf("victim"));
        // Opening a dangling link for writing can create the file it names, so this file's absence
        // shows that the link was not followed.
        EXPECT_FALSE(fs::exists("made-by-nobody"));
        EXPECT_EQ(std::vector<std::string>{}, host->logs());
    }
}

// A hard link at the temporary name (which Windows and Wine make without a
// privilege) is removed as a name, never written through to its file.
TEST_F(GTCLinksTest, HardLinkAtTheTemporaryNameIsRemovedNotWrittenThrough) {
    testsupport::ScopedWorkDir dir("gtc-test");
    ASSERT_TRUE(testsupport::writeFile(kFile, kGtc9 + CRLF + kDay8 + CRLF));
    ASSERT_TRUE(testsupport::writeFile("victim", "keep me"));
    // Both names now stand for one inode with a link count of 2. The count of 1 checked at the end
    // shows that the temporary name was taken away while the file itself stayed.
    fs::create_hard_link("victim", kTmp);
    loadAndPersist();
    EXPECT_EQ(kGtc9 + CRLF, testsupport::readFile(kFile));
    EXPECT_FALSE(fs::exists(fs::symlink_status(kTmp)));
    EXPECT_EQ(std::optional<std::string>("keep me"), testsupport::readFile("victim"));
    EXPECT_EQ(1u, fs::hard_link_count("victim"));
    EXPECT_EQ(std::vector<std::string>{}, host->logs());
}

TEST_F(GTCLinksTest, LinkedFileIsReplacedInItsOwnDirectoryAndTheLinkStays) {
    if (!testsupport::canMakeSymlinks()) GTEST_SKIP() << "this system makes no symbolic links (Wine)";
    static const struct {
        const char* name;
        // A relative text counts from the directory holding the link. In the chain,
        // `config/GTC_China.dat` names `second`, that is `config/second`, which names
        // `../store/orders.dat`, that is `store/orders.dat`.
        std::vector<std::pair<std::string, std::string>> links;  // name, what it names
        bool targetThere;
    } cases[] = {
        {"relative link", {{kFile, "../store/orders.dat"}}, true},
        {"absolute link", {{kFile, "<abs>/store/orders.dat"}}, true},
        {"chain of links", {{kFile, "second"}, {"config/second", "../store/orders.dat"}}, true},
        {"link to a file not made yet", {{kFile, "../store/orders.dat"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedWorkDir dir("gtc-test");
        gtctest::startEmpty();
        host->clear();
        fs::create_directory("store");
        const std::string target = "store/orders.dat";
        if (c.targetThere) {
            ASSERT_TRUE(testsupport::writeFile(target, kGtc9 + CRLF + kDay8 + CRLF));
            ASSERT_EQ(0, ::chmod(target.c_str(), 0640));
        }
        // Taken before the write-back for the comparison below; the 0 for a missing target is
        // never compared.
        const ino_t before = c.targetThere ? inodeOf(target) : 0;
        for (const auto& [name, names] : c.links) {
            std::string text = names;
            // The scratch path is known only at run time, so the table holds a marker. `<abs>` has
            // five characters, and `substr(5)` leaves `/store/orders.dat` to append to the path.
            if (text.rfind("<abs>", 0) == 0) text = dir.path().string() + text.substr(5);
            fs::create_symlink(text, name);
        }
        loadAndPersist();
        for (const auto& [name, names] : c.links) EXPECT_TRUE(fs::is_symlink(name)) << name;
        // With no target the load finds nothing, and the write-back makes an empty file where the
        // link points, with the mode 0644 checked next.
        EXPECT_EQ(c.targetThere ? kGtc9 + CRLF : "", testsupport::readFile(target));
        EXPECT_EQ(c.targetThere ? 0640u : 0644u, modeOf(target));
        if (c.targetThere) {
            EXPECT_NE(before, inodeOf(target)) << "written in place, not replaced";
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(kTmp)));
        // The temporary file must be gone beside the link and beside the target, whichever
        // directory it was made in.
        EXPECT_FALSE(fs::exists(fs::symlink_status(target + ".tmp")));
        EXPECT_EQ(std::vector<std::string>{}, host->logs());
    }
}

TEST_F(GTCLinksTest, LinksInALoopAreLoggedAndLeftAlone) {
    if (!testsupport::canMakeSymlinks()) GTEST_SKIP() << "this system makes no symbolic links (Wine)";
    testsupport::ScopedWorkDir dir("gtc-test");
    // `config/GTC_China.dat` names `config/other`, which names `config/GTC_China.dat` again, so
    // following the links never ends at a file.
    fs::create_symlink("other", kFile);
    fs::create_symlink("GTC_China.dat", "config/other");
    loadAndPersist();
    EXPECT_EQ(fs::path("other"), fs::read_symlink(kFile));
    EXPECT_EQ(fs::path("GTC_China.dat"), fs::read_symlink("config/other"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(kTmp)));
    // One line only: the load passes over the loop without a log, and the write-back reports it
    // with the system's own error text.
    const std::vector<std::string> expected = {
        "persistGTC: cannot follow the links of config/GTC_China.dat: Too many levels of symbolic links; the old "
        "file is left as it was"};
    EXPECT_EQ(expected, host->logs());
}

}  // namespace
