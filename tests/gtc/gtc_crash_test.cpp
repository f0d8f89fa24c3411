// A process killed at any moment of the store's write leaves the old file or the new
// file, whole: never a mix, never a truncated file, never nothing.
#include "gtc/gtc_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "support/gtc_files.h"

namespace {

using gtctest::kFile;

constexpr int kRecords = 2000;
constexpr int kKills = 200;

// The file as the registry below writes it; odd keys and a mark tell it apart
// from the old file.
std::string fillRegistry() {
    std::string content;
    for (int i = 0; i < kRecords; ++i) {
        const std::string key = std::to_string(2 * i + 1);
        const std::string line = gtctest::gtcLine("2", "NEW", "000" + key, key);
        auto* record = new COrderInfo(line.c_str());
        EXPECT_TRUE(record->setGTCInfo());
        gXRefMap.addPair(record->m_gtcKey, record);
        content += line + "\r\n";
    }
    return content;
}

std::string oldContent() {
    std::string content;
    for (int i = 0; i < kRecords; ++i) content += gtctest::gtcLine("2", "OLD", "X", std::to_string(2 * i)) + "\r\n";
    return content;
}

// The child: tells the parent it has begun, then writes the file until killed.
[[noreturn]] void persistForever(GtcStore& store, int readyFd) {
    char ready = 'r';
    if (::write(readyFd, &ready, 1) != 1) ::_exit(2);
    for (;;) store.persistGTC();
}

// Starts a writer, kills it after delay, and gives the file it left.
std::string fileAfterKill(GtcStore& store, std::chrono::microseconds delay) {
    int pipeFds[2];
    EXPECT_EQ(0, ::pipe(pipeFds));
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        persistForever(store, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char ready = 0;
    EXPECT_EQ(1, ::read(pipeFds[0], &ready, 1));
    ::close(pipeFds[0]);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return testsupport::readFile(kFile).value_or("<no file>");
}

TEST(GTCCrashTest, KilledWriterLeavesOldOrNewContentWhole) {
    testsupport::ScopedWorkDir dir("gtc-test");
    gtctest::startEmpty();
    // Loaded before the file exists: the store then writes what the registry holds.
    GtcStore store;
    store.loadGTC();
    const std::string newer = fillRegistry();
    const std::string older = oldContent();
    // Writes in this process tell how long one takes here (the quickest of a
    // few), so that the kills fall across the whole of a write. The records
    // are reversed here already: the child's writes then all go the same way.
    std::chrono::microseconds oneWrite = std::chrono::seconds(1);
    for (int i = 0; i < 5; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        store.persistGTC();
        oneWrite = std::min(
            oneWrite, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin));
    }
    ASSERT_EQ(newer, testsupport::readFile(kFile));

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(0, 2 * oneWrite.count() + 50);
    int sawOld = 0, sawNew = 0;
    for (int i = 0; i < kKills; ++i) {
        ASSERT_TRUE(testsupport::writeFile(kFile, older));
        const std::string left = fileAfterKill(store, std::chrono::microseconds(delay(random)));
        const bool whole = left == older || left == newer;
        ASSERT_TRUE(whole) << "kill " << i << " left " << left.size() << " bytes";
        (left == older ? sawOld : sawNew)++;
    }
    std::printf("one write %lld us; %d kills left the old file, %d the new one\n",
                static_cast<long long>(oneWrite.count()), sawOld, sawNew);
    gtctest::startEmpty();
}

}  // namespace
