// The simulated front's exchange engine: sessions, logins, settlement
// statements, order checks, matching, positions, accounts and private flows.
// One engine serves every session of a front; all its work runs under one
// lock, and notices are handed to the sessions' sinks under that lock, those
// of one request together once it is done. The public calls take that lock
// (a sink that called back into the engine would wait on itself).
#ifndef NUVTRADE_SIMFRONT_ENGINE_H
#define NUVTRADE_SIMFRONT_ENGINE_H

#include "simfront/accounts_file.h"
#include "simfront/instrument.h"
#include "simfront/journal.h"
#include "simfront/pinned_clock.h"
#include "simfront/market_feed.h"
#include "simfront/settings.h"
#include "simfront/wire_names.h"
#include "sync/annotated_mutex.h"
#include "wire/local_front.h"

#include <memory>
#include <string>
#include <vector>

namespace simfront {

struct EngineState;

struct EngineData {
    std::vector<Instrument> instruments;
    AccountsData accounts;
};

// The bundled data, or the files the settings name. Throws std::exception with
// a message naming the file at fault.
EngineData loadEngineData(const Settings& settings);

class Engine final : public wire::LocalFront {
public:
    Engine(const Settings& settings, EngineData data, std::shared_ptr<Clock> clock);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A new connection whose notices go to `sink`, which must outlive it.
    // Returns its connection id.
    int connect(NoticeSink* sink) override EXCLUDES(mutex_);
    // After it returns, nothing more is delivered to the connection's sink.
    void disconnect(int connectionId) override EXCLUDES(mutex_);
    // Carries out one request of the connection; answers and notices reach the
    // sinks before it returns.
    void handle(int connectionId, const Request& request) override EXCLUDES(mutex_);
    // Whether the connection's session has an accepted login, and why its
    // last login was refused ("" when none was).
    struct LoginState {
        bool loggedIn = false;
        std::string refusal;
    };
    LoginState loginState(int connectionId) EXCLUDES(mutex_);
    wire::FrontLimits limits() const override {
        return wire::FrontLimits{settings_.queryRate, settings_.orderRate, settings_.reconnectMs};
    }

    // Applies one recorded tick to its instrument's market (see MarketFeed).
    void applyRecordedTick(const RecordedTick& tick) EXCLUDES(mutex_);
    // From now on every connection, disconnection and request is appended to
    // `journal`, after `past` (what it held) has been carried out again with
    // the times it holds: the day it kept is back, its notices delivered to
    // no one. Sessions the past left open are closed, as their clients are
    // gone. Throws std::runtime_error when `past` does not fit this engine.
    // Call before the first connection. Returns how many logins the journal
    // holds as accepted that these accounts refuse (another accounts file
    // than the day's: the day then differs from what its clients saw).
    int resumeJournal(std::unique_ptr<Journal> journal, const std::vector<JournalEntry>& past) EXCLUDES(mutex_);
    // Writes the journal's waiting records. Call it before the answers of
    // the requests carried out go out (the server does, after each read's
    // requests): a request whose answers a client saw is then kept.
    void flushJournal() EXCLUDES(mutex_);
    // The trading day its clock gave when it was made.
    std::string tradingDay() EXCLUDES(mutex_);

    const Settings& settings() const { return settings_; }
    // The investors its accounts hold, and their broker.
    size_t investorCount() EXCLUDES(mutex_);
    std::string broker() EXCLUDES(mutex_);
    Clock& clock() const { return *clock_; }
    const std::shared_ptr<Clock>& sharedClock() const { return clock_; }

private:
    int connectLocked(NoticeSink* sink) REQUIRES(mutex_);
    void disconnectLocked(int connectionId) REQUIRES(mutex_);
    void handleLocked(int connectionId, const Request& request) REQUIRES(mutex_);
    // Appends to the journal, if there is one, with the pinned time.
    void keep(JournalEntry::Kind kind, int connectionId, const Request* request = nullptr) REQUIRES(mutex_);

    const Settings settings_;
    std::shared_ptr<Clock> clock_;
    // Taken before any sink's lock: notices reach the sinks under it.
    Mutex mutex_;
    PinnedClock engineClock_ GUARDED_BY(mutex_);  // what the state reads; pinned under it
    const std::unique_ptr<EngineState> state_ PT_GUARDED_BY(mutex_);
    std::unique_ptr<Journal> journal_ GUARDED_BY(mutex_);  // null: the day is not kept
    // The recorded market, when the settings name one; stopped first.
    std::unique_ptr<MarketFeed> feed_;
};

}  // namespace simfront

#endif
