// The demo's host: a CommunicationServer that prints what the adapter sends
// and lets the session wait for it.
#ifndef NUVTRADE_TOOLS_DEMO_HOST_H
#define NUVTRADE_TOOLS_DEMO_HOST_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "nuvtrade/CommunicationServer.h"
#include "sync/annotated_mutex.h"

namespace demo {

struct HostEntry {
    enum class Kind { Message, Event, Log } kind;
    int code;  // event code or log level
    std::string text;
};

struct PrintOptions {
    bool raw = false;      // messages as the bytes sent (0x01 written \x01)
    bool verbose = false;  // log lines and every instrument description too
};

class DemoHost : public NUVTradeInterface::CommunicationServer {
public:
    // out null: prints nothing, only keeps what the adapter says.
    DemoHost(std::FILE* out, PrintOptions options) : out_(out), options_(options) {}

    void SendString(const std::string& message) override;
    void onUpperEvent(int code, const std::string& text) override;
    void writeLog(int level, const std::string& line) override;

    // Index that the next entry will get: waits look from such a mark on.
    std::size_t mark() const;
    // The first entry at or after from that matches, waiting up to timeout.
    std::optional<HostEntry> waitFor(std::size_t from, const std::function<bool(const HostEntry&)>& match,
                                     std::chrono::milliseconds timeout);
    // The exchange order number the last report of an order gave, or "".
    std::string orderSysID(const std::string& localSystemCode) const;

    std::vector<HostEntry> entries() const;
    // Prints a line of the session's own (not from the adapter).
    void note(const std::string& line);

private:
    void add(HostEntry entry, const std::string& printed);

    std::FILE* out_;
    PrintOptions options_;
    // A leaf lock: the adapter's callbacks take it, and nothing is called
    // under it but the printing.
    mutable Mutex mutex_;
    std::condition_variable added_;
    std::vector<HostEntry> entries_ GUARDED_BY(mutex_);
    std::map<std::string, std::string> sysIDs_ GUARDED_BY(mutex_);
    int instrumentEvents_ GUARDED_BY(mutex_) = 0;
};

}  // namespace demo

#endif
