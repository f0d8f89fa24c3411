// A small host that runs one whole session through the facade on the stand-in
// front: connect, authenticate, login, settlement, instrument download, a
// filled order, a resting order cancelled, stop. Built the same way against
// our trader API headers and against the stand-in SDK; the two transcripts it
// writes must be equal byte for byte (but for the line naming the library).
//   sdk_host WORKDIR TRANSCRIPT [--refused]
// With --refused the host only starts the adapter and expects start to refuse
// the trader API library it finds: one log line naming both libraries, and
// nothing else of the session.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"

namespace {

// Every call of the adapter's, as one line; bytes under 0x20 escaped.
class TranscriptHost : public NUVTradeInterface::CommunicationServer {
public:
    // Each callback puts its kind first in the line, and waitFor picks lines out by that prefix.
    void SendString(const std::string& message) override { add("message " + escaped(message)); }
    void onUpperEvent(int code, const std::string& text) override {
        add("event " + std::to_string(code) + " " + escaped(text));
    }
    void writeLog(int level, const std::string& line) override {
        add("log " + std::to_string(level) + " " + escaped(line));
    }

    // Waits up to ten seconds for a line that starts with prefix.
    bool waitFor(const std::string& prefix) { return waitForWithin(prefix, std::chrono::seconds(10)); }
    bool waitForWithin(const std::string& prefix, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            for (const std::string& line : lines_)
                if (line.compare(0, prefix.size(), prefix) == 0) return true;
            return false;
        });
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    static std::string escaped(const std::string& text) {
        std::string out;
        // Unsigned matters: where char is signed, bytes from 0x80 up would be negative, fall below
        // 0x20 and be escaped. A 0x01 byte becomes the four characters \x01.
        for (unsigned char c : text) {
            if (c >= 0x20) {
                out += static_cast<char>(c);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
        }
        return out;
    }
    void add(std::string line) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(std::move(line));
        }
        // Notifying after the lock is released lets a woken waiter take the mutex at once.
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

std::string command(std::vector<std::pair<int, std::string>> fields, int count) {
    // Fields not named stay empty but keep their separators: {0, "A"} and {2, "B"} with count 4
    // give "A@@B@". Each index must be below count.
    std::vector<std::string> f(count);
    for (auto& [index, value] : fields) f[index] = value;
    std::string line = f[0];
    for (int i = 1; i < count; ++i) line += "@" + f[i];
    return line;
}

std::string order(const std::string& local, const std::string& price, const std::string& validity) {
    return command({{0, "ORDER001"},
                    {1, local},
                    {6, "SHFE"},
                    {15, "SQ-cu2501"},
                    {16, "1"},
                    {17, "1"},
                    {18, price},
                    {20, "1"},
                    {24, validity},
                    {25, "1"}},
                   26);
}

void writeConfig(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "config");
    const std::filesystem::path path = dir / "config" / "NUVFront.cfg";
    std::ofstream(path) << "AppID=standin_app_1.0\nAuthCode=STANDINAUTHCODE1\nUserProductInfo=nuvhost\n"
                           "FlowPath=flow/trader\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
}

bool step(TranscriptHost& host, const std::string& waitedFor) {
    if (host.waitFor(waitedFor)) return true;
    std::fprintf(stderr, "sdk_host: no \"%s\" within ten seconds\n", waitedFor.c_str());
    return false;
}

bool runSession(NUVTradeInterface::NUVTradeAdapterDN& adapter, TranscriptHost& host) {
    adapter.start();
    if (!step(host, "event 0 ")) return false;
    if (adapter.reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, "8001,pw8001") != NUVTRADE_CALL_SENT ||
        !step(host, "event 98 "))
        return false;
    if (adapter.reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, "") != NUVTRADE_CALL_SENT || !step(host, "event 101 "))
        return false;
    int32_t orderID = 0;
    if (adapter.placeOrder(order("G101", "75100", "1"), orderID) != 0 || !step(host, "message FILCST01")) return false;
    if (adapter.placeOrder(order("G102", "74500", "2"), orderID) != 0 || !step(host, "message ORDER001@G102@@@00000")) {
        return false;
    }
    adapter.cancelOrder(
        command({{0, "CANCEL01"}, {1, "G102"}, {6, "SHFE"}, {15, "      100002"}, {17, "SQ-cu2501"}}, 26));
    return step(host, "message CANCEL01");
}

// start() with a library of another layout: one line, and no connection.
bool refusedStart(NUVTradeInterface::NUVTradeAdapterDN& adapter, TranscriptHost& host) {
    adapter.start();
    int refusals = 0;
    for (const std::string& line : host.lines()) {
        if (line.rfind("log 2 start: the trader API library loaded is ", 0) == 0) ++refusals;
    }
    if (refusals != 1 || host.waitForWithin("event 0 ", std::chrono::milliseconds(200))) {
        std::fprintf(stderr, "sdk_host: start did not refuse the library with one line\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool refused = argc == 4 && std::string(argv[3]) == "--refused";
    if (argc != 3 && !refused) {
        std::fprintf(stderr, "usage: sdk_host WORKDIR TRANSCRIPT [--refused]\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::absolute(argv[1]);
    const std::filesystem::path transcript = std::filesystem::absolute(argv[2]);
    writeConfig(dir);
    std::filesystem::current_path(dir);
    auto host = std::make_shared<TranscriptHost>();
    bool done = false;
    {
        NUVTradeInterface::NUVTradeAdapterDN adapter(100);
        adapter.init(host, "tcp://127.0.0.1:17001", "9999", "8001", "pw8001");
        done = refused ? refusedStart(adapter, *host) : runSession(adapter, *host);
        adapter.stop();
        adapter.Dispose();
    }
    std::ofstream out(transcript, std::ios::binary);
    for (const std::string& line : host->lines()) out << line << "\n";
    return done ? 0 : 1;
}
