// The Windows form of gtc_crash_test.cpp (which forks): a writer process
// killed (TerminateProcess) at any moment of the store's write leaves the old
// file or the new file, whole. The writer is this program run again with the
// test's name and NUVTRADE_GTC_WRITER set to the working directory.
#include "gtc/gtc_store.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "support/gtc_files.h"
#include "support/scoped_workdir.h"

namespace {

using gtctest::kFile;

constexpr int kRecords = 2000;
constexpr int kKills = 200;
constexpr const char* kWriterVariable = "NUVTRADE_GTC_WRITER";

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

// The writer process: loads in a folder without the file (so that it writes
// what its registry holds), says it is ready in the test's folder, and writes
// there until it is killed.
[[noreturn]] void writeForever(const char* dir) {
    std::filesystem::current_path(std::filesystem::path(dir) / "empty");
    gtctest::startEmpty();
    GtcStore store;
    store.loadGTC();
    fillRegistry();
    std::filesystem::current_path(dir);
    testsupport::writeFile("writer-ready", "");
    for (;;) store.persistGTC();
}

class Writer {
public:
    Writer() {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=GTCKillTest.*";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_) != 0;
    }
    ~Writer() {
        if (!started_) return;
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool started() const { return started_; }
    // Waits until the writer has begun its writes.
    bool waitReady() {
        for (int i = 0; i < 30000; ++i) {
            if (std::filesystem::exists("writer-ready")) return true;
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Kills it and waits until it is gone; true when it was killed, not ended.
    bool kill() {
        const bool killed = TerminateProcess(process_.hProcess, 99) != 0;
        WaitForSingleObject(process_.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return killed && code == 99;
    }

private:
    bool started_ = false;
    PROCESS_INFORMATION process_ = {};
};

TEST(GTCKillTest, KilledWriterLeavesOldOrNewContentWhole) {
    if (const char* dir = std::getenv(kWriterVariable)) writeForever(dir);
    testsupport::ScopedWorkDir dir("gtc-test");
    gtctest::startEmpty();
    GtcStore store;
    store.loadGTC();
    const std::string newer = fillRegistry();
    const std::string older = oldContent();
    // One write here, the quickest of a few, so that the kills fall across
    // the whole of a write.
    std::chrono::microseconds oneWrite = std::chrono::seconds(1);
    for (int i = 0; i < 5; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        store.persistGTC();
        oneWrite = std::min(
            oneWrite, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin));
    }
    ASSERT_EQ(newer, testsupport::readFile(kFile));
    gtctest::startEmpty();
    std::filesystem::create_directories("empty/config");
    ASSERT_TRUE(SetEnvironmentVariableA(kWriterVariable, dir.path().string().c_str()));

    std::mt19937 random(12345);
    std::uniform_int_distribution<std::chrono::microseconds::rep> delay(0, 2 * oneWrite.count() + 50);
    int sawOld = 0, sawNew = 0;
    for (int i = 0; i < kKills; ++i) {
        std::filesystem::remove("writer-ready");
        ASSERT_TRUE(testsupport::writeFile(kFile, older));
        Writer writer;
        ASSERT_TRUE(writer.started());
        ASSERT_TRUE(writer.waitReady()) << "kill " << i;
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_TRUE(writer.kill());
        const std::string left = testsupport::readFile(kFile).value_or("<no file>");
        ASSERT_TRUE(left == older || left == newer) << "kill " << i << " left " << left.size() << " bytes";
        (left == older ? sawOld : sawNew)++;
    }
    SetEnvironmentVariableA(kWriterVariable, nullptr);
    std::printf("one write %lld us; %d kills left the old file, %d the new one\n",
                static_cast<long long>(oneWrite.count()), sawOld, sawNew);
}

}  // namespace
