/*
 * Measures what passing one small message costs, either between two threads through a locked queue
 * or as a 64-byte echo over loopback TCP. Each measurement starts a helper thread and joins it
 * before using the results that thread wrote. The plain pair times one trip after another, while
 * the paced pair starts trips on a fixed timetable and adds up the CPU time of both threads.
 * Samples stay in the order taken until quantile sorts them.
 */
#include "latency_floors.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <time.h>

namespace benchfloors {
namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Turns off Nagle's algorithm, which could hold a small message back until earlier data is
// acknowledged.
void noDelay(int fd) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Moves exactly size bytes or returns false. A stream socket may take or give fewer than asked: if
// recv returns 40 of 64, the next turn asks for the other 24. Zero from recv means the peer has
// closed, which is how the echo loops end.
bool moveAll(int fd, uint8_t* bytes, std::size_t size, bool sending) {
    for (std::size_t done = 0; done < size;) {
        ssize_t n =
            sending ? send(fd, bytes + done, size - done, MSG_NOSIGNAL) : recv(fd, bytes + done, size - done, 0);
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// A listening loopback socket on a free port; returns its fd and port.
int listenOnLoopback(uint16_t& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one and getsockname reads it back.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 1) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on loopback");
    port = ntohs(address.sin_port);
    return fd;
}

// Counts only the calling thread's CPU time, so each thread must take its own readings; time
// asleep adds nothing.
double threadCpuMicros() {
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

}  // namespace

std::vector<double> threadHandOffs(std::size_t samples) {
    std::mutex mutex;
    std::condition_variable ready, back;
    std::deque<Clock::time_point> queue;
    std::vector<double> taken;
    taken.reserve(samples);
    bool received = false;
    std::thread consumer([&] {
        for (std::size_t i = 0; i < samples; ++i) {
            std::unique_lock<std::mutex> lock(mutex);
            // Testing the queue covers both a notification sent before this wait began and a
            // spurious wake-up.
            ready.wait(lock, [&] { return !queue.empty(); });
            taken.push_back(microsSince(queue.front()));
            queue.pop_front();
            received = true;
            back.notify_one();
        }
    });
    for (std::size_t i = 0; i < samples; ++i) {
        std::unique_lock<std::mutex> lock(mutex);
        // Cleared under the lock before the push; a true left from the last trip would let the
        // wait below return at once.
        received = false;
        queue.push_back(Clock::now());
        ready.notify_one();
        // Waiting releases the mutex, which the consumer needs before it can take the stamp.
        back.wait(lock, [&] { return received; });  // one message in flight, as one order in flight
    }
    consumer.join();
    return taken;
}

std::vector<double> loopbackRoundTrips(std::size_t samples, std::chrono::microseconds idleGap) {
    uint16_t port = 0;
    int listener = listenOnLoopback(port);
    std::thread echo([&] {
        int peer = accept(listener, nullptr, nullptr);
        noDelay(peer);
        std::array<uint8_t, 64> message{};
        while (moveAll(peer, message.data(), message.size(), false) &&
               moveAll(peer, message.data(), message.size(), true)) {}
        close(peer);
    });
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect");
    noDelay(fd);
    std::vector<double> taken;
    taken.reserve(samples);
    std::array<uint8_t, 64> message{};
    for (std::size_t i = 0; i < samples; ++i) {
        if (idleGap.count() > 0) std::this_thread::sleep_for(idleGap);
        auto start = Clock::now();
        if (!moveAll(fd, message.data(), message.size(), true) || !moveAll(fd, message.data(), message.size(), false))
            throw std::runtime_error("loopback echo failed");
        taken.push_back(microsSince(start));
    }
    // Closing comes before the join: the echo thread leaves its loop only when a read or write
    // fails or the stream ends, so joining first would wait forever.
    close(fd);
    echo.join();
    close(listener);
    return taken;
}

PacedFloor pacedHandOffs(std::size_t samples, std::chrono::microseconds period) {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Clock::time_point> queue;
    PacedFloor floor;
    floor.micros.reserve(samples);
    double consumerCpu = 0;
    std::thread consumer([&] {
        double start = threadCpuMicros();
        for (std::size_t i = 0; i < samples; ++i) {
            std::unique_lock<std::mutex> lock(mutex);
            ready.wait(lock, [&] { return !queue.empty(); });
            floor.micros.push_back(microsSince(queue.front()));
            queue.pop_front();
        }
        consumerCpu = threadCpuMicros() - start;
    });
    double start = threadCpuMicros();
    auto next = Clock::now();
    for (std::size_t i = 0; i < samples; ++i) {
        // Advancing from the planned time keeps lateness from adding up: with a 1,000 microsecond
        // period, a first wake at 1,080 still leaves the next due at 2,000. If that time has
        // already passed, the sleep returns at once.
        next += period;
        std::this_thread::sleep_until(next);
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(Clock::now());
        }
        // Sent with the mutex released, so the woken consumer needn't wait for this thread to let
        // go. Several stamps can queue if the consumer lags, and each is still timed from its own
        // push.
        ready.notify_one();
    }
    double producerCpu = threadCpuMicros() - start;
    consumer.join();
    floor.cpuMicrosPerTrip = (producerCpu + consumerCpu) / double(samples);
    return floor;
}

PacedFloor pacedRoundTrips(std::size_t samples, std::chrono::microseconds period) {
    uint16_t port = 0;
    int listener = listenOnLoopback(port);
    double echoCpu = 0;
    std::thread echo([&] {
        double start = threadCpuMicros();
        int peer = accept(listener, nullptr, nullptr);
        noDelay(peer);
        std::array<uint8_t, 64> message{};
        while (moveAll(peer, message.data(), message.size(), false) &&
               moveAll(peer, message.data(), message.size(), true)) {}
        close(peer);
        // Covers accept and the final close as well as the trips; the other thread reads it only
        // after the join.
        echoCpu = threadCpuMicros() - start;
    });
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect");
    noDelay(fd);
    PacedFloor floor;
    floor.micros.reserve(samples);
    std::array<uint8_t, 64> message{};
    double start = threadCpuMicros();
    auto next = Clock::now();
    for (std::size_t i = 0; i < samples; ++i) {
        next += period;
        std::this_thread::sleep_until(next);
        auto sent = Clock::now();
        if (!moveAll(fd, message.data(), message.size(), true) || !moveAll(fd, message.data(), message.size(), false))
            throw std::runtime_error("loopback echo failed");
        floor.micros.push_back(microsSince(sent));
    }
    double clientCpu = threadCpuMicros() - start;
    close(fd);
    echo.join();
    close(listener);
    floor.cpuMicrosPerTrip = (clientCpu + echoCpu) / double(samples);
    return floor;
}

double quantile(std::vector<double>& samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // Picks an element without interpolation: 200 samples with q = 0.5 give index 100, and q = 1
    // gives 200, capped to 199.
    std::size_t at = std::min(samples.size() - 1, std::size_t(q * double(samples.size())));
    return samples[at];
}

}  // namespace benchfloors
