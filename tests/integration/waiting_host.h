// A recording host that a test can wait on, for the tests that run the
// adapter on the simulated front.
#ifndef NUVTRADE_TESTS_INTEGRATION_WAITING_HOST_H
#define NUVTRADE_TESTS_INTEGRATION_WAITING_HOST_H

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "support/sim_harness.h"
#include "support/recording_host.h"

// A recording host that a test can wait on.
class WaitingHost : public RecordingHost {
public:
    // Each of the three overrides records through the base class inside notify(), so a waiter
    // wakes when the entry can already be found.
    void SendString(const std::string& m) override {
        notify([&] { RecordingHost::SendString(m); });
    }
    void onUpperEvent(int c, const std::string& t) override {
        notify([&] { RecordingHost::onUpperEvent(c, t); });
    }
    void writeLog(int l, const std::string& t) override {
        notify([&] { RecordingHost::writeLog(l, t); });
    }

    // The first entry that matches, waiting up to ten seconds.
    std::optional<RecordingHost::Entry> waitFor(const std::function<bool(const RecordingHost::Entry&)>& match) {
        // match runs with mutex_ held, so it must not call the host's own callbacks or wait
        // functions, which lock the same mutex.
        std::unique_lock<std::mutex> lock(mutex_);
        std::optional<RecordingHost::Entry> found;
        // The scan runs once before any sleep, so an entry recorded before the call is found at
        // once; after a timeout found stays empty.
        changed_.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const RecordingHost::Entry& e : entries())
                if (match(e)) return found = e, true;
            return false;
        });
        return found;
    }
    std::optional<RecordingHost::Entry> waitEvent(int code) {
        return waitFor(
            [code](const RecordingHost::Entry& e) { return e.kind == RecordingHost::Kind::Event && e.code == code; });
    }
    std::optional<RecordingHost::Entry> waitMessage(const std::string& prefix, std::size_t nth = 1) {
        return waitFor([&, seen = std::size_t(0)](const RecordingHost::Entry& e) mutable {
            // compare() clamps to the text's length, so a message shorter than the prefix counts
            // as different instead of throwing.
            return e.kind == RecordingHost::Kind::Message && e.text.compare(0, prefix.size(), prefix) == 0 &&
                   ++seen == nth;
        });
    }

private:
    template <class Add>
    void notify(Add add) {
        add();
        // Taken after the entry is in place: a waiter that scanned too early holds the mutex until
        // it sleeps, so this notification cannot fall between its scan and its sleep and be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
};

#endif
