/*
 * Sends file descriptor 1 through a pipe and has a thread convert each line from GBK to UTF-8 on
 * its way to a duplicate of the real output. The constructor swaps the descriptor and starts pass;
 * the destructor swaps it back, which ends the pipe, then joins the thread once it has drained the
 * rest. If the setup fails, readFd_ stays -1 and the destructor returns at once.
 */
#include "demo/gbk_stdout.h"

#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace demo {

namespace {

// GBK to UTF-8; a byte that starts no GBK character becomes U+FFFD.
std::string gbkToUtf8(const std::string& gbk) {
    static iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return gbk;
    std::string out(gbk.size() * 3 + 3, '\0');
    char* src = const_cast<char*>(gbk.data());
    std::size_t srcLeft = gbk.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0 && iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG || dstLeft < 3) break;
        for (char c : std::string("\xEF\xBF\xBD")) *dst++ = c;
        dstLeft -= 3;
        ++src;
        --srcLeft;
    }
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

GbkStdout::GbkStdout() {
    int fds[2];
    // Text buffered so far goes out before the swap, not into the pipe.
    std::fflush(stdout);
    savedFd_ = dup(STDOUT_FILENO);
    if (savedFd_ < 0 || pipe(fds) != 0) return;
    std::FILE* terminal = fdopen(savedFd_, "w");
    if (terminal == nullptr || dup2(fds[1], STDOUT_FILENO) < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    close(fds[1]);
    readFd_ = fds[0];
    terminal_ = terminal;
    reader_ = std::thread([this] { pass(); });
}

GbkStdout::~GbkStdout() {
    if (readFd_ < 0) return;
    std::fflush(stdout);
    dup2(savedFd_, STDOUT_FILENO);  // the pipe's last writer is gone: the reader sees its end
    reader_.join();
    close(readFd_);
    std::fflush(terminal_);
}

void GbkStdout::pass() {
    std::string pending;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(readFd_, chunk, sizeof chunk);
        if (n > 0) pending.append(chunk, static_cast<std::size_t>(n));
        std::size_t end;
        // A read may end inside a two-byte character, so whole lines are converted; a newline
        // cannot be a GBK trail byte, as those start at 0x40. At the end an unfinished line goes
        // out too.
        while ((end = pending.find('\n')) != std::string::npos || (n <= 0 && !pending.empty())) {
            if (end == std::string::npos) end = pending.size() - 1;
            const std::string line = gbkToUtf8(pending.substr(0, end + 1));
            std::fwrite(line.data(), 1, line.size(), terminal_);
            std::fflush(terminal_);
            pending.erase(0, end + 1);
        }
        if (n <= 0) return;
    }
}

}  // namespace demo
