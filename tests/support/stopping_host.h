// A host that stops the adapter from inside the first of its callbacks that
// matches a trigger, and keeps every call it gets, with how many it had got
// when stop() returned. Header only: the tests of our trader API and those of
// the SDK build (which has no test support library) share it.
#ifndef NUVTRADE_TESTS_SUPPORT_STOPPING_HOST_H
#define NUVTRADE_TESTS_SUPPORT_STOPPING_HOST_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "nuvtrade/NUVTradeAdapterDN.h"
#include "support/watchdog.h"

class StoppingHost : public NUVTradeInterface::CommunicationServer {
public:
    enum class Kind { Message, Event, Log };
    struct Trigger {
        const char* name;
        Kind kind;
        std::string start;  // a message's or log line's start, an event's code
    };
    // The callbacks a session gives the host, each a place to stop from.
    static std::vector<Trigger> everyCallback() {
        return {{"connection event", Kind::Event, "0"},
                {"connection log line", Kind::Log, "Upper Server connected!"},
                {"authentication log line", Kind::Log, "Client authentication completed!"},
                {"login event", Kind::Event, "3"},
                {"settlement event", Kind::Event, "98"},
                {"instrument download end", Kind::Event, "101"},
                {"order notice", Kind::Message, "ORDER001"},
                {"fill", Kind::Message, "FILCST01"}};
    }

    explicit StoppingHost(Trigger trigger) : trigger_(std::move(trigger)) {}
    NUVTradeInterface::NUVTradeAdapterDN* adapter = nullptr;

    void SendString(const std::string& message) override {
        const bool stops = triggers(Kind::Message, message);
        add("message " + message);
        if (stops) stop();
    }
    void onUpperEvent(int code, const std::string& text) override {
        const bool stops = triggers(Kind::Event, std::to_string(code));
        add("event " + std::to_string(code) + " " + text);
        if (stops) stop();
    }
    void writeLog(int, const std::string& line) override {
        const bool stops = triggers(Kind::Log, line);
        add("log " + line);
        if (stops) stop();
    }

    bool stopReturned() const { return stopReturned_.load(); }
    // The calls the host got after stop() returned.
    std::vector<std::string> callsAfterStop() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::vector<std::string>(lines_.begin() + static_cast<std::ptrdiff_t>(atStop_), lines_.end());
    }
    bool saw(const std::string& start) const { return count(start) > 0; }
    std::size_t count(const std::string& start) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t n = 0;
        for (const std::string& line : lines_) n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }

    // A whole session, step by step, until stop() has returned: connect,
    // login (authenticating), settlement, instrument download, a filled order.
    // True once stop() has returned.
    bool runSessionUntilStopped(const std::string& login, const std::string& order) {
        runSession(login, order);
        return waitUntil([this] { return stopReturned(); }, std::chrono::milliseconds(10000));
    }

private:
    void runSession(const std::string& login, const std::string& order) {
        // The trigger is marked before its call is kept: once the session
        // sees a line, it knows whether stop() is under way, and sends no
        // request that would race it (its refusal would reach the host).
        const auto step = [this](const std::string& awaited) {
            waitUntil([&] { return stopping_.load() || saw(awaited); }, std::chrono::milliseconds(10000));
            return !stopping_.load();
        };
        int32_t orderID = 0;
        if (!step("event 0 ") || adapter->reqMiscellaneous(NUVTRADE_REQUEST_LOGIN, login) != NUVTRADE_CALL_SENT) return;
        if (!step("event 98 ") || adapter->reqMiscellaneous(NUVTRADE_REQUEST_INSTRUMENTS, "") != NUVTRADE_CALL_SENT)
            return;
        if (!step("event 101 ") || adapter->placeOrder(order, orderID) != 0) return;
        step("message FILCST01");
    }
    void add(std::string line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(std::move(line));
    }
    // True for the first call that matches the trigger.
    bool triggers(Kind kind, const std::string& text) {
        const bool matches = kind == trigger_.kind &&
                             (kind == Kind::Event ? text == trigger_.start : text.rfind(trigger_.start, 0) == 0);
        return matches && !stopping_.exchange(true);
    }
    void stop() {
        adapter->stop();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            atStop_ = lines_.size();
        }
        stopReturned_.store(true);
    }

    const Trigger trigger_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::size_t atStop_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> stopReturned_{false};
};

#endif
