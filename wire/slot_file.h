// A file of fixed-size slots that clients of one or more processes share,
// each holding its slot with a lock the system gives back when the handle
// is closed or its process ends. The one platform-specific part of the flow
// file: Linux (slot_file_posix.cpp) locks the slot's bytes with an open-file
// lock, which is advisory; Windows (slot_file_win32.cpp) locks with
// LockFileEx, whose locks are mandatory, so it locks one byte per slot far
// past the end instead, where no read of the slots runs into it.
#ifndef NUVTRADE_WIRE_SLOT_FILE_H
#define NUVTRADE_WIRE_SLOT_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace wire {

class SlotFile {
public:
    SlotFile() = default;
    ~SlotFile();  // closes, which gives the slot back
    SlotFile(const SlotFile&) = delete;
    SlotFile& operator=(const SlotFile&) = delete;

    // Opens path (created when missing) for reading and writing; a link at
    // path is not followed. False with the system's reason.
    bool openReadWrite(const std::string& path, std::string& why);
    // Opens path for reading only.
    bool openReadOnly(const std::string& path);
    bool isOpen() const;

    // Bytes read at offset (0 at the end), or -1.
    long long readAt(void* buffer, std::size_t size, std::uint64_t offset);
    // Bytes written at offset, or -1 with the system's reason.
    long long writeAt(const void* bytes, std::size_t size, std::uint64_t offset, std::string& why);
    // Takes slot index (of slotSize bytes) for this handle, unless another
    // handle holds it.
    bool holdSlot(int index, std::size_t slotSize);
    // Flushes what was written to disk.
    void flush();

private:
    std::intptr_t handle_ = -1;
};

}  // namespace wire

#endif
