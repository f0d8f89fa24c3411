// The adapter writes a few lines of its own to standard output in GBK, the
// front's text. While a GbkStdout lives, file descriptor 1 goes through a pipe
// whose lines reach the real standard output as UTF-8, so they read right in
// a UTF-8 terminal; the demo prints its own (UTF-8) lines to terminal().
#ifndef NUVTRADE_TOOLS_GBK_STDOUT_H
#define NUVTRADE_TOOLS_GBK_STDOUT_H

#include <cstdio>
#include <thread>

namespace demo {

class GbkStdout {
public:
    GbkStdout();
    // Restores file descriptor 1 and passes on what is still in the pipe.
    ~GbkStdout();
    GbkStdout(const GbkStdout&) = delete;
    GbkStdout& operator=(const GbkStdout&) = delete;

    // The real standard output (stdout itself when the pipe could not be made).
    std::FILE* terminal() const { return terminal_; }

private:
    void pass();

    int savedFd_ = -1;
    int readFd_ = -1;
    std::FILE* terminal_ = stdout;
    std::thread reader_;
};

}  // namespace demo

#endif
