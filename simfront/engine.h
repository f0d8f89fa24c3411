// The simulated front's exchange engine: sessions, logins, settlement
// statements, order checks, matching, positions, accounts and private flows.
// One engine serves every session of a front; all its work runs under one
// lock, and notices are handed to the sessions' sinks under that lock, those
// of one request together once it is done.
#ifndef NUVTRADE_SIMFRONT_ENGINE_H
#define NUVTRADE_SIMFRONT_ENGINE_H

#include "simfront/accounts_file.h"
#include "simfront/instrument.h"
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
    int connect(NoticeSink* sink) override;
    // After it returns, nothing more is delivered to the connection's sink.
    void disconnect(int connectionId) override;
    // Carries out one request of the connection; answers and notices reach the
    // sinks before it returns.
    void handle(int connectionId, const Request& request) override;
    wire::FrontLimits limits() const override {
        return wire::FrontLimits{settings_.queryRate, settings_.orderRate, settings_.reconnectMs};
    }

    const Settings& settings() const { return settings_; }
    Clock& clock() const { return *clock_; }
    const std::shared_ptr<Clock>& sharedClock() const { return clock_; }

private:
    const Settings settings_;
    std::shared_ptr<Clock> clock_;
    // Taken before any sink's lock: notices reach the sinks under it.
    Mutex mutex_;
    const std::unique_ptr<EngineState> state_ PT_GUARDED_BY(mutex_);
};

}  // namespace simfront

#endif
