// A minimal host: creates the adapter on the embedded simulated front,
// connects, tries a login with a wrong password, downloads the instruments
// and stops. Exits 0 when every answer came.
#include <nuvtrade/NUVTradeAdapterDN.h>
#include <nuvtrade/host_codes.h>
#include <nuvtrade/nuvtrade.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

extern "C" int consumer_login_request(void);  // codes.c

class Host : public NUVTradeInterface::CommunicationServer {
public:
    void SendString(const std::string& message) override { std::printf("message %s\n", message.c_str()); }
    void writeLog(int, const std::string&) override {}
    void onUpperEvent(int code, const std::string& text) override {
        if (code != NUVTRADE_EVENT_INSTRUMENT) std::printf("event %d %s\n", code, text.c_str());
        std::lock_guard<std::mutex> lock(mutex);
        seen.insert(code);
        changed.notify_all();
    }
    bool waitFor(int code) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return seen.count(code) > 0; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::set<int> seen;
};

int main() {
    auto host = std::make_shared<Host>();
    NUVTradeInterface::NUVTradeAdapterDN adapter(100);
    adapter.init(host, "sim://", "9999", "nobody", "not-a-password");
    adapter.start();
    bool ok = host->waitFor(NUVTRADE_EVENT_CONNECTED);
    ok = ok && adapter.reqMiscellaneous(consumer_login_request(), "nobody,not-a-password") == NUVTRADE_CALL_SENT &&
         host->waitFor(NUVTRADE_EVENT_LOGIN_FAILED);
    ok = ok && adapter.reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, "") == NUVTRADE_CALL_SENT &&
         host->waitFor(NUVTRADE_EVENT_INSTRUMENTS_END);
    adapter.stop();
    adapter.Dispose();
    // The C interface is installed and exported beside the C++ facade.
    ok = ok && nuvtrade_abi_version() == NUVTRADE_ABI_VERSION;
    std::printf("%s\n", ok ? "consumer host: every answer came" : "consumer host: an answer is missing");
    return ok ? 0 : 1;
}
