#include "flow_file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvtrade {

FlowFileIo::~FlowFileIo() {
    if (mapped_) ::munmap(mapped_, mappedLength_);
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

// A client writes its point after the notices of every order when orders
// come now and then, and a pwrite is 13-24 microseconds of the file
// system's work each time (the file's times are journalled too). So once a
// write has put bytes in the file, their pages are mapped, and the next
// writes there are stores into the page cache, which the kernel writes back
// as it does written pages: the same bytes in the same file, seen at once
// by every reader of it. Bytes past the furthest write are never stored to
// (they may be past the file's end): they go through pwrite, which maps
// them afterwards. (No client shortens the file; one cut shorter by hand
// under a running client would fault its next store.)
bool FlowFileIo::writeAt(const unsigned char* bytes, std::size_t size, uint64_t offset, std::string& why) {
    if (maps(offset, size)) {
        std::memcpy(mapped_ + (offset - mappedFrom_), bytes, size);
        return true;
    }
    ssize_t put = ::pwrite(fd_, bytes, size, off_t(offset));
    if (put != ssize_t(size)) {
        why = put < 0 ? std::strerror(errno) : "short write";
        return false;
    }
    mapWritten(offset, size);
    return true;
}

void FlowFileIo::mapWritten(uint64_t offset, std::size_t size) {
    const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
    uint64_t from = offset / page * page, end = offset + size;
    if (mapped_) {
        from = std::min(from, mappedFrom_);
        end = std::max(end, mappedFrom_ + mappedLength_);
        ::munmap(mapped_, mappedLength_);
        mapped_ = nullptr;
    }
    void* at = ::mmap(nullptr, std::size_t(end - from), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, off_t(from));
    if (at == MAP_FAILED) return;  // the writes go on through pwrite
    mapped_ = static_cast<unsigned char*>(at);
    mappedFrom_ = from;
    mappedLength_ = std::size_t(end - from);
}

bool FlowFileIo::maps(uint64_t offset, std::size_t size) const {
    return mapped_ && offset >= mappedFrom_ && offset + size <= mappedFrom_ + mappedLength_;
}

void FlowFileIo::flushToDisk() {
    if (mapped_) ::msync(mapped_, mappedLength_, MS_SYNC);
    if (fd_ >= 0) ::fdatasync(fd_);
}

}  // namespace nuvtrade
