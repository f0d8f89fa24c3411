// stop() from inside each host callback, on the stand-in front, whose Release
// fails on its own thread as the vendor's does: stop() returns, no call
// reaches the host after it, and the API is released once the callback has
// returned (on a thread of the adapter's, never the front's).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/stopping_host.h"
#include "support/watchdog.h"

namespace {

namespace fs = std::filesystem;

// Builds a 26-field order line. Unset fields stay empty but keep their '@', so there are always 25
// separators and each value stays at its position.
std::string newOrder() {
    std::string f[26];
    f[0] = "ORDER001", f[1] = "G101", f[6] = "SHFE", f[15] = "SQ-cu2501", f[16] = "1", f[17] = "1";
    // A limit of 75100 is above the front's 75000, so the order fills at once and trade callbacks
    // can be reached.
    f[18] = "75100", f[20] = "1", f[24] = "1", f[25] = "1";
    std::string line = f[0];
    for (int i = 1; i < 26; ++i) line += "@" + f[i];
    return line;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(StopInCallbackOnTheStandinFront, StopReturnsAndNothingFollows) {
    // The process id keeps runs at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("nuvtrade-sdk-stop-" + std::to_string(::getpid()));
    const fs::path previous = fs::current_path();
    for (const StoppingHost::Trigger& trigger : StoppingHost::everyCallback()) {
        SCOPED_TRACE(trigger.name);
        const fs::path dir = base / trigger.name;
        fs::create_directories(dir / "config");
        std::ofstream(dir / "config" / "NUVFront.cfg")
            << "AppID=standin_app_1.0\nAuthCode=STANDINAUTHCODE1\nUserProductInfo=nuvhost\n";
        ::chmod((dir / "config" / "NUVFront.cfg").c_str(), 0600);
        fs::current_path(dir);
        const fs::path records = dir / "records.txt";
        ::setenv("NUVTRADE_STANDIN_RECORDS", records.c_str(), 1);

        auto host = std::make_shared<StoppingHost>(trigger);
        auto adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(100);
        // A plain pointer, so the test alone decides when the adapter is destroyed.
        host->adapter = adapter.get();
        adapter->init(host, "tcp://127.0.0.1:17001", "9999", "8001", "pw8001");
        adapter->start();
        runWithin(std::chrono::seconds(30), trigger.name,
                  [&] { host->runSessionUntilStopped("8001,pw8001", newOrder()); });
        // Without this the checks below would pass although nothing had been tried.
        ASSERT_TRUE(host->stopReturned()) << "the session never reached the trigger, or stop() did not return";
        // Gives a late callback time to show itself before the list is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(std::vector<std::string>{}, host->callsAfterStop());
        runWithin(std::chrono::seconds(20), "Dispose", [&] { adapter->Dispose(); });
        adapter.reset();
        // Read after the adapter is gone, so lines written during Dispose and destruction are
        // included.
        const std::string recorded = fileText(records);
        // The newlines on both sides match only the success line, not "Release on the API's own
        // thread failed".
        EXPECT_NE(std::string::npos, recorded.find("\nRelease\n")) << recorded;
        EXPECT_EQ(std::string::npos, recorded.find("Resource deadlock avoided")) << recorded;
        // Checked again, as disposing could also have caused a call.
        EXPECT_EQ(std::vector<std::string>{}, host->callsAfterStop());
    }
    fs::current_path(previous);
    fs::remove_all(base);
}

}  // namespace
