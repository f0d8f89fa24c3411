#include "flow_file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvtrade {

FlowFileIo::~FlowFileIo() {
    if (fd_ >= 0) ::close(fd_);
}

bool FlowFileIo::openForWriting(const std::string& path, std::string& why) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ >= 0) return true;
    why = std::strerror(errno);
    return false;
}

bool FlowFileIo::openForReading(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return fd_ >= 0;
}

std::vector<unsigned char> FlowFileIo::readAll(std::size_t most) const {
    std::vector<unsigned char> bytes;
    if (fd_ < 0) return bytes;
    unsigned char buffer[4096];
    off_t at = 0;
    ssize_t got;
    while (bytes.size() < most && (got = ::pread(fd_, buffer, sizeof buffer, at)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        at += got;
    }
    return bytes;
}

bool FlowFileIo::lockRange(uint64_t offset, uint64_t length) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(offset);
    lock.l_len = off_t(length);
    return fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

bool FlowFileIo::writeAt(const unsigned char* bytes, std::size_t size, uint64_t offset, std::string& why) {
    ssize_t put = ::pwrite(fd_, bytes, size, off_t(offset));
    if (put == ssize_t(size)) return true;
    why = put < 0 ? std::strerror(errno) : "short write";
    return false;
}

void FlowFileIo::flushToDisk() {
    if (fd_ >= 0) ::fdatasync(fd_);
}

}  // namespace nuvtrade
