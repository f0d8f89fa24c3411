// The operating system's side of the flow file, behind one seam: open, read
// whole, lock a byte range for as long as the file is open, write at an
// offset, flush to disk. This file's POSIX form is flow_file_io_posix.cpp
// (open-file locks, which the system gives back when the process dies; the
// bytes a write has put in the file are mapped, so that writing them again
// is a store, not a system call), its Windows form flow_file_io_win32.cpp
// (LockFileEx, WriteFile); CMake builds one.
#ifndef NUVTRADE_CTP_FLOW_FILE_IO_H
#define NUVTRADE_CTP_FLOW_FILE_IO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nuvtrade {

class FlowFileIo {
public:
    FlowFileIo() = default;
    ~FlowFileIo();  // closes, which gives every lock back
    FlowFileIo(const FlowFileIo&) = delete;
    FlowFileIo& operator=(const FlowFileIo&) = delete;

    // Opens for reading and writing, made if absent (never through a
    // symbolic link); false, with the system's reason in `why`, otherwise.
    bool openForWriting(const std::string& path, std::string& why);
    // Opens for reading only.
    bool openForReading(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // The file's bytes from the start, at most `most` of them.
    std::vector<unsigned char> readAll(std::size_t most) const;
    // Takes the range for this open file, without waiting: false when
    // another open file holds any of it.
    bool lockRange(uint64_t offset, uint64_t length);
    // False, with the reason in `why`, unless every byte was written.
    bool writeAt(const unsigned char* bytes, std::size_t size, uint64_t offset, std::string& why);
    void flushToDisk();
    // Whether writes to these bytes are stores into a mapping of the file
    // (POSIX, once a write has reached them), not system calls.
    bool maps(uint64_t offset, std::size_t size) const;

private:
    // POSIX: maps the pages from `offset`'s to the end of the bytes just
    // written, together with those mapped before.
    void mapWritten(uint64_t offset, std::size_t size);

    int fd_ = -1;
    // POSIX: the pages from mappedFrom_ to the end of the furthest write,
    // shared with the file; empty until a write put bytes in it.
    unsigned char* mapped_ = nullptr;
    uint64_t mappedFrom_ = 0;
    std::size_t mappedLength_ = 0;
};

}  // namespace nuvtrade

#endif
