#include "demo/gbk_stdout.h"

#include <string>

#include "base/system_gbk.h"
#include "demo/stdout_pipe.h"

namespace demo {

namespace {

// GBK to UTF-8; a byte that starts no GBK character becomes U+FFFD.
std::string gbkToUtf8(const std::string& gbk) {
    std::string out(gbk.size() * 3, '\0');
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    if (!systemgbk::toUtf8(gbk, dst, dstLeft)) return gbk;
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

GbkStdout::GbkStdout() {
    int fds[2];
    fd::prepareStandardStreams();
    std::fflush(stdout);
    savedFd_ = fd::duplicate(fd::kStdout);
    if (savedFd_ < 0 || !fd::makePipe(fds)) return;
    std::FILE* terminal = fd::openStream(savedFd_);
    if (terminal == nullptr || fd::duplicateOnto(fds[1], fd::kStdout) < 0) {
        fd::close(fds[0]);
        fd::close(fds[1]);
        return;
    }
    fd::close(fds[1]);
    readFd_ = fds[0];
    terminal_ = terminal;
    reader_ = std::thread([this] { pass(); });
}

GbkStdout::~GbkStdout() {
    if (readFd_ < 0) return;
    std::fflush(stdout);
    fd::duplicateOnto(savedFd_, fd::kStdout);  // the pipe's last writer is gone: the reader sees its end
    reader_.join();
    fd::close(readFd_);
    std::fflush(terminal_);
}

void GbkStdout::pass() {
    std::string pending;
    char chunk[4096];
    for (;;) {
        const long long n = fd::readSome(readFd_, chunk, sizeof chunk);
        if (n > 0) pending.append(chunk, static_cast<std::size_t>(n));
        std::size_t end;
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
