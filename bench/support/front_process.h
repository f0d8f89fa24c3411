// The front server a load benchmark runs against: the built nuvfront binary
// as a child process, on a free loopback port, with an accounts file of the
// benchmark's own investors, its log in a file of the working folder.
#ifndef NUVTRADE_BENCH_FRONT_PROCESS_H
#define NUVTRADE_BENCH_FRONT_PROCESS_H

#include "support/load_session.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace benchload {

// `count` investors with money for millions of round trips, written as an
// accounts file at `path` (broker 9999).
std::vector<Investor> writeLoadAccounts(const std::string& path, int count);

class FrontProcess {
public:
    // Starts `binary` with the accounts file and the sim:// settings query;
    // throws std::runtime_error (with the log's end) when it does not serve.
    FrontProcess(const std::string& binary, const std::string& accountsFile, const std::string& settings,
                 const std::string& logFile);
    ~FrontProcess();  // stops it
    FrontProcess(const FrontProcess&) = delete;
    FrontProcess& operator=(const FrontProcess&) = delete;

    const std::string& address() const { return address_; }
    // User and system CPU the server has used so far.
    double cpuSeconds() const;
    // Stops it (SIGTERM) and waits; true when it ended by itself with status 0.
    bool stop();

private:
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace benchload

#endif
