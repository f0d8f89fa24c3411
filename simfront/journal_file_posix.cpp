/*
 * Keeps the journal on a POSIX descriptor whose file offset is the place of the next append.
 * Opening leaves the offset at zero, so readAll must run before the first append to an existing
 * file: it moves the offset to the end. cutAt and a failed append move it back to the new end.
 */
#include "simfront/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace simfront {
namespace {

std::runtime_error failure(const char* what, const std::string& path) {
    return std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(errno));
}

}  // namespace

JournalFile::JournalFile(std::string path) : path_(std::move(path)) {
    // The mode counts only when the file is created; makeOwnerOnly covers one that already
    // existed.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw failure("cannot open the journal", path_);
    handle_ = fd;
}

JournalFile::~JournalFile() {
    ::fsync(int(handle_));
    ::close(int(handle_));
}

std::vector<uint8_t> JournalFile::readAll() {
    std::vector<uint8_t> all;
    uint8_t chunk[65536];
    // pread takes its position from the bytes gathered so far and leaves the offset alone; zero
    // means the end of the file.
    for (ssize_t n; (n = ::pread(int(handle_), chunk, sizeof chunk, off_t(all.size()))) != 0;) {
        if (n < 0) throw failure("cannot read the journal", path_);
        all.insert(all.end(), chunk, chunk + n);
    }
    if (::lseek(int(handle_), 0, SEEK_END) < 0) throw failure("cannot append to the journal", path_);
    return all;
}

void JournalFile::cutAt(std::size_t size) {
    if (::ftruncate(int(handle_), off_t(size)) != 0) throw failure("cannot cut the journal", path_);
    if (::lseek(int(handle_), 0, SEEK_END) < 0) throw failure("cannot append to the journal", path_);
}

bool JournalFile::append(const uint8_t* data, std::size_t size) {
    const int fd = int(handle_);
    const off_t before = ::lseek(fd, 0, SEEK_CUR);
    const bool written = ::write(fd, data, size) == ssize_t(size);
    if (!written && before >= 0) {
        // The calls that take the write back may overwrite errno, which lastError reads
        // afterwards.
        const int saved = errno;
        if (::ftruncate(fd, before) == 0) ::lseek(fd, before, SEEK_SET);
        errno = saved;
    }
    return written;
}

void JournalFile::makeOwnerOnly() {
    if (::fchmod(int(handle_), 0600) != 0) throw failure("cannot make owner-only the journal", path_);
}

bool JournalFile::sync() { return ::fdatasync(int(handle_)) == 0; }

std::string JournalFile::lastError() const { return std::strerror(errno); }

}  // namespace simfront
