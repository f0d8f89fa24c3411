// Calls on the API object never run at once, as the vendor's library wants:
// host threads query and place orders while the front's thread sends the
// login after authentication and the settlement steps, and while stop()
// releases the API. The stand-in front records any call that meets another.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/stopping_host.h"
#include "support/watchdog.h"

namespace {

namespace fs = std::filesystem;

std::string restingOrder(int n) {
    std::string f[26];
    f[0] = "ORDER001", f[1] = "G" + std::to_string(1000 + n), f[6] = "SHFE", f[15] = "SQ-cu2501", f[16] = "1";
    f[17] = "1", f[18] = "74000", f[20] = "1", f[24] = "1", f[25] = "1";
    std::string line = f[0];
    for (int i = 1; i < 26; ++i) line += "@" + f[i];
    return line;
}

TEST(SerializedCalls, HostThreadsAndTheFrontsThreadNeverCallAtOnce) {
    const fs::path dir = fs::temp_directory_path() / ("nuvtrade-sdk-serial-" + std::to_string(::getpid()));
    const fs::path previous = fs::current_path();
    fs::create_directories(dir / "config");
    std::ofstream(dir / "config" / "NUVFront.cfg")
        << "AppID=standin_app_1.0\nAuthCode=STANDINAUTHCODE1\nUserProductInfo=nuvhost\n";
    ::chmod((dir / "config" / "NUVFront.cfg").c_str(), 0600);
    fs::current_path(dir);
    const fs::path records = dir / "records.txt";
    ::setenv("NUVTRADE_STANDIN_RECORDS", records.c_str(), 1);

    // Never stops by itself: the trigger names no callback of the session.
    auto host = std::make_shared<StoppingHost>(StoppingHost::Trigger{"none", StoppingHost::Kind::Event, "-1"});
    auto adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(100);
    host->adapter = adapter.get();
    adapter->init(host, "tcp://127.0.0.1:17001", "9999", "8001", "pw8001");
    adapter->start();
    ASSERT_TRUE(waitUntil([&] { return host->saw("event 0 "); }));
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; !done.load(); ++n) {
                int32_t orderID = 0;
                if (t % 2 == 0) adapter->reqMiscellaneous(NUVTRADE_REQUEST_POSITIONS, "");
                if (t % 2 == 1) adapter->placeOrder(restingOrder(t * 100000 + n), orderID);
            }
        });
    }
    // Each login authenticates first; the front's thread then sends the
    // login and the settlement steps while the host threads call in.
    for (int login = 0; login < 20; ++login) {
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,pw8001"));
        ASSERT_TRUE(waitUntil([&] { return host->count("event 98 ") > static_cast<std::size_t>(login); }));
    }
    runWithin(std::chrono::seconds(20), "stop while the host threads call", [&] { adapter->stop(); });
    done.store(true);
    for (std::thread& thread : threads) thread.join();
    adapter->Dispose();
    adapter.reset();

    std::ifstream in(records);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, recorded.find("ReqUserLogin")) << "no login reached the front";
    EXPECT_NE(std::string::npos, recorded.find("\nRelease\n"));
    const std::size_t atOnce = recorded.find("two calls at once");
    EXPECT_EQ(std::string::npos, atOnce) << recorded.substr(atOnce == std::string::npos ? 0 : atOnce, 200);
    fs::current_path(previous);
    fs::remove_all(dir);
}

}  // namespace
