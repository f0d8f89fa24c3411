// The floors the end-to-end paths are measured against, each as a latency
// distribution of the same run: a hand-off of one message from one thread to
// another (a queue, a mutex and a condition variable, as the client's thread
// takes its notices), and a round trip of a small message over loopback TCP
// (TCP_NODELAY on both ends).
#ifndef NUVTRADE_BENCH_LATENCY_FLOORS_H
#define NUVTRADE_BENCH_LATENCY_FLOORS_H

#include <chrono>
#include <cstddef>
#include <vector>

namespace benchfloors {

// Microseconds, one per sample.
std::vector<double> threadHandOffs(std::size_t samples);
// With an idle gap before each round trip: both ends wake from sleep for
// every message, as the threads of a paced load do (the gap is not timed).
std::vector<double> loopbackRoundTrips(std::size_t samples, std::chrono::microseconds idleGap = {});

// A floor paced as a host that trades now and then: one message each
// `period` (the sender sleeps until its time), so that every trip starts
// with the threads asleep. The latencies, and the CPU both threads used per
// trip (their waking included).
struct PacedFloor {
    std::vector<double> micros;
    double cpuMicrosPerTrip = 0;
};
// The sender hands a time stamp to a thread that waits for it (a queue, a
// mutex and a condition variable) and goes back to sleep without waiting.
PacedFloor pacedHandOffs(std::size_t samples, std::chrono::microseconds period);
// A 64-byte loopback TCP round trip at each tick.
PacedFloor pacedRoundTrips(std::size_t samples, std::chrono::microseconds period);

// The q-quantile (0..1) of the samples, which it sorts.
double quantile(std::vector<double>& samples, double q);

}  // namespace benchfloors

#endif
