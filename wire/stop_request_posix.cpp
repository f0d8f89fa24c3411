/*
 * Blocks SIGINT and SIGTERM in the calling thread, whose mask later threads inherit, so that
 * either signal stays pending until sigwait takes it.
 */
#include <pthread.h>

#include <csignal>

#include "wire/stop_request.h"

namespace wire {

namespace {

sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void holdStopRequests() {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void waitForStopRequest() {
    const sigset_t set = stopSignals();
    int signal = 0;
    sigwait(&set, &signal);
}

}  // namespace wire
