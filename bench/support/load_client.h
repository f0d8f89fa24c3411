// A load client process: many trader API sessions against one front
// server, driven by a pacer at a fixed rate or with a fixed number of orders
// in flight each, its figures written back to the parent through a pipe.
#ifndef NUVTRADE_BENCH_LOAD_CLIENT_H
#define NUVTRADE_BENCH_LOAD_CLIENT_H

#include "support/load_session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace benchload {

struct ClientPlan {
    std::string address;              // tcp://HOST:PORT
    std::string flowPath;             // this process's folder for the API's flow files
    std::vector<Investor> investors;  // one session each
    double ordersPerSecond = 0;       // > 0: paced, over all sessions in turn
    int inFlightPerSession = 0;       // otherwise: each fill places the next
    double warmUpSeconds = 0.5;       // placed but not counted
    double seconds = 2;               // the measured window after the warm-up
};

// What a client reports; crosses the pipe as its bytes, then `samples` floats
// (microseconds from ReqOrderInsert to the fill, orders placed in the window).
struct ClientFigures {
    int32_t sessions = 0, ready = 0, connects = 0, disconnects = 0, refusedLogins = 0, lastRefusal = 0;
    int64_t placed = 0, filled = 0, failed = 0, filledInWindow = 0;
    double cpuSeconds = 0, windowSeconds = 0;  // this process's CPU over the window
    uint32_t samples = 0;
};

// Byte a client writes on its result pipe once its sessions are ready or
// have given up, before it waits for the go byte.
constexpr char kReadyByte = 'R';

// The body of a client process: logs every session in, says ready on
// `resultFd`, waits for a byte on `goFd`, runs the plan, then writes its
// figures and samples to `resultFd`. Returns the process's exit status.
int runClient(const ClientPlan& plan, int goFd, int resultFd);

// The parent's side: reads a client's figures and appends its samples.
bool readFigures(int fd, ClientFigures& figures, std::vector<float>& samples);

}  // namespace benchload

#endif
