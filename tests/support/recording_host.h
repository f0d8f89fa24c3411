// A CommunicationServer that records every call, in order, for the tests.
#ifndef NUVTRADE_TESTS_RECORDING_HOST_H
#define NUVTRADE_TESTS_RECORDING_HOST_H

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "nuvtrade/CommunicationServer.h"

// An event as a test expects it: its code and text.
struct Event {
    int code;
    std::string text;
    // Compares code and text, which lets whole event lists be compared with ==.
    bool operator==(const Event&) const = default;
};

// Code 3 with text "down" prints as 3 [down].
inline std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.code << " [" << e.text << "]"; }

// The three overrides feed one locked list, so the order across messages, events and log lines is
// kept. The readers filter copies of that list.
class RecordingHost : public NUVTradeInterface::CommunicationServer {
public:
    // The enumerators are scoped, so Event inside this class still means the struct above.
    enum class Kind { Message, Event, Log };
    struct Entry {
        Kind kind;
        int code;  // event code or log level; 0 for a message
        std::string text;
    };

    void SendString(const std::string& message) override { add({Kind::Message, 0, message}); }
    void onUpperEvent(int code, const std::string& text) override { add({Kind::Event, code, text}); }
    void writeLog(int level, const std::string& line) override { add({Kind::Log, level, line}); }

    // Returns a copy made under the lock, so a test can walk it while other threads keep adding.
    std::vector<Entry> entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }
    std::vector<std::string> messages() const { return texts(Kind::Message); }
    std::vector<std::string> logs() const { return texts(Kind::Log); }
    std::vector<Entry> events() const {
        std::vector<Entry> out;
        // The loop works on its own copy; the lock is already free while it filters.
        for (const Entry& e : entries()) {
            if (e.kind == Kind::Event) out.push_back(e);
        }
        return out;
    }
    // The events alone, as codes and texts, in order.
    std::vector<Event> eventList() const {
        std::vector<Event> out;
        for (const Entry& e : entries()) {
            if (e.kind == Kind::Event) out.push_back({e.code, e.text});
        }
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
    }

private:
    void add(Entry e) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(std::move(e));
    }
    std::vector<std::string> texts(Kind kind) const {
        std::vector<std::string> out;
        for (const Entry& e : entries()) {
            if (e.kind == kind) out.push_back(e.text);
        }
        return out;
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

#endif
