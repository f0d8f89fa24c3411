// The flow folder of the front config file: made with its parents, owner-only,
// before the API object is made, and passed with its trailing separator; one
// that cannot be made stops start() with a line that says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/recording_host.h"
#include "support/scoped_workdir.h"
#include "support/scripted_front.h"

namespace {

// Starts the adapter with a FlowPath in its config and checks what appears on disk and what the
// API object is given. start() writes the config, runs the adapter and picks up the front it made;
// the tests then compare folder modes, the passed path and whether Init was called. modeOf() gives
// the permission bits of a folder, or -1 for a missing path or one that is no folder, so a folder
// that was not made fails the comparison with its expected mode. Paths are relative, so they
// resolve inside the scoped working directory.
int modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? static_cast<int>(info.st_mode & 0777) : -1;
}

class FlowFolder : public ::testing::Test {
protected:
    void start(const std::string& flowPath) {
        ASSERT_TRUE(testsupport::writeFile("config/NUVFront.cfg", "FlowPath=" + flowPath + "\n"));
        ::chmod("config/NUVFront.cfg", 0600);
        adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(500);
        adapter->init(host, "tcp://10.0.0.9:41205", "9999", "8001", "secret-pw");
        adapter->start();
        front = ScriptedFront::last();
    }
    // May be called before any start(), as the table test does, hence the check for an adapter.
    // The adapter is stopped and released before the fronts are forgotten.
    void TearDown() override {
        if (adapter) adapter->stop();
        adapter.reset();
        ScriptedFront::forgetAll();
    }

    // Declared first and so destroyed last, after the adapter that works inside it.
    testsupport::ScopedWorkDir workDir{"nuv-flow-folder"};
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::unique_ptr<NUVTradeInterface::NUVTradeAdapterDN> adapter;
    // Not owned here. Each start() sets it again, and it is not to be used once TearDown() has
    // forgotten the fronts.
    ScriptedFront* front = nullptr;
};

TEST_F(FlowFolder, MadeWithItsParentsOwnerOnlyAndPassedWithItsSeparator) {
    static const struct {
        const char* name;
        const char* configured;
        const char* passed;
        std::vector<std::pair<const char*, int>> modes;  // folder, mode after start
    } cases[] = {
        {"one folder, no separator", "flows", "flows/", {{"flows", 0700}}},
        {"with its parents", "a/b/c/", "a/b/c/", {{"a", 0700}, {"a/b", 0700}, {"a/b/c", 0700}}},
        {"a folder that exists keeps its mode", "kept", "kept/", {{"kept", 0755}}},
        {"an existing parent keeps its mode", "kept/new", "kept/new/", {{"kept", 0755}, {"kept/new", 0700}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the round before; in the first round there is nothing to end.
        TearDown();
        // A fresh directory for each case, so that folders made by one are not found as existing
        // by the next.
        testsupport::ScopedWorkDir caseDir{"nuv-flow-case"};
        ::mkdir("kept", 0755);
        ::chmod("kept", 0755);  // whatever the umask
        start(c.configured);
        EXPECT_EQ(c.passed, front->flowPath());
        // For "kept/new" this checks both rules at once: the parent stays 0755 and only the new
        // folder gets 0700.
        for (const auto& [folder, mode] : c.modes) EXPECT_EQ(mode, modeOf(folder)) << folder;
        const auto calls = front->calls();
        EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "Init"));
    }
}

TEST_F(FlowFolder, OneThatCannotBeMadeStopsStart) {
    // A regular file where a parent folder is needed: making a folder below it fails with "Not a
    // directory", whoever runs the test.
    ASSERT_TRUE(testsupport::writeFile("plain-file", "not a folder\n"));
    start("plain-file/flows");
    const auto calls = front->calls();
    // Init is what would start the API, so its absence shows that start() gave up first.
    EXPECT_EQ(calls.end(), std::find(calls.begin(), calls.end(), "Init"));
    const auto logs = host->logs();
    EXPECT_NE(logs.end(),
              std::find(logs.begin(), logs.end(),
                        "start: config/NUVFront.cfg: the flow folder \"plain-file/flows\" cannot be made: Not a "
                        "directory; the API is not started; refused"));
}

}  // namespace
