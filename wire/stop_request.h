// Waiting for the user's request to stop a server: SIGINT or SIGTERM on Linux
// (stop_request_posix.cpp, taken by sigwait, not by a handler on a random
// thread), Ctrl-C, Ctrl-Break or the console closing on Windows
// (stop_request_win32.cpp).
#ifndef NUVTRADE_WIRE_STOP_REQUEST_H
#define NUVTRADE_WIRE_STOP_REQUEST_H

namespace wire {

// Call before any thread is started, so that every thread leaves the
// requests to waitForStopRequest.
void holdStopRequests();

// Returns once a stop was requested.
void waitForStopRequest();

}  // namespace wire

#endif
