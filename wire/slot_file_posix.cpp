/*
 * Implements the slot file over one descriptor, with positioned reads and writes that leave no
 * file offset to keep track of, and a slot lock that belongs to the open file description.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "wire/slot_file.h"

namespace wire {

SlotFile::~SlotFile() {
    if (handle_ >= 0) ::close(int(handle_));
}

bool SlotFile::openReadWrite(const std::string& path, std::string& why) {
    handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (handle_ < 0) why = std::strerror(errno);
    return handle_ >= 0;
}

bool SlotFile::openReadOnly(const std::string& path) {
    handle_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return handle_ >= 0;
}

bool SlotFile::isOpen() const { return handle_ >= 0; }

long long SlotFile::readAt(void* buffer, std::size_t size, std::uint64_t offset) {
    return ::pread(int(handle_), buffer, size, off_t(offset));
}

long long SlotFile::writeAt(const void* bytes, std::size_t size, std::uint64_t offset, std::string& why) {
    const ssize_t put = ::pwrite(int(handle_), bytes, size, off_t(offset));
    if (put < 0) why = std::strerror(errno);
    return put;
}

bool SlotFile::holdSlot(int index, std::size_t slotSize) {
    // F_OFD_SETLK requires l_pid to be 0, which the zeroing ensures. With 100-byte slots, index 2
    // locks bytes 200 to 299; if another open of the file holds them, the call fails at once
    // instead of waiting.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(index) * off_t(slotSize);
    lock.l_len = off_t(slotSize);
    return fcntl(int(handle_), F_OFD_SETLK, &lock) == 0;
}

void SlotFile::flush() { ::fdatasync(int(handle_)); }

}  // namespace wire
