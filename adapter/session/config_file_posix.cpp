// The POSIX side of config_file.h: the path is looked at before it is opened,
// so that nothing but a regular file is ever opened (opening a FIFO would wait
// for a writer, a device may act on being opened); the open itself does not
// block, and what was opened is checked again to be the file looked at.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "session/config_file.h"

namespace configfile {

namespace {

Contents refused(std::string problem) {
    Contents contents;
    contents.outcome = Outcome::Refused;
    contents.problem = std::move(problem);
    return contents;
}

std::string systemReason(int error) { return std::strerror(error); }

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

std::string tooLarge(std::size_t maxBytes) { return "it is larger than " + std::to_string(maxBytes) + " bytes"; }

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// What stat() failing with error means: nothing there (absent), a link to
// nothing, or a path that cannot be looked at.
Contents notLookedAt(const char* path, int error) {
    if (error == ENOENT || error == ENOTDIR) {
        struct stat link {};
        if (::lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
            return refused("it is a symbolic link to nothing there");
        }
        return Contents{};
    }
    return refused("it cannot be looked at: " + systemReason(error));
}

// Reads at most maxBytes + 1 bytes, to tell a file that grew past the limit.
Contents readAll(int fd, std::size_t maxBytes) {
    Contents contents;
    contents.outcome = Outcome::Read;
    char chunk[4096];
    while (contents.text.size() <= maxBytes) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refused("it cannot be read: " + systemReason(errno));
        if (got == 0) return contents;
        contents.text.append(chunk, static_cast<std::size_t>(got));
    }
    return refused(tooLarge(maxBytes));
}

void noteExposure(Contents& contents, mode_t mode) {
    if ((mode & (S_IRGRP | S_IROTH)) == 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "readable by group or others (mode %03o)", static_cast<unsigned>(mode & 0777));
    contents.exposure = text;
    contents.narrowing = "chmod 600";
}

}  // namespace

Contents read(const char* path, std::size_t maxBytes) {
    struct stat named {};
    if (::stat(path, &named) != 0) return notLookedAt(path, errno);
    if (!S_ISREG(named.st_mode)) return refused(std::string("it is ") + kindOf(named.st_mode) + ", not a regular file");
    if (static_cast<unsigned long long>(named.st_size) > maxBytes) return refused(tooLarge(maxBytes));
    const Descriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return refused("it cannot be opened: " + systemReason(errno));
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) return refused("it cannot be looked at: " + systemReason(errno));
    if (!S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        return refused("it was replaced while it was opened");
    }
    Contents contents = readAll(file.get(), maxBytes);
    if (contents.outcome == Outcome::Read) noteExposure(contents, opened.st_mode);
    return contents;
}

}  // namespace configfile
