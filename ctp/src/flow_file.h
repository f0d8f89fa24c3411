// The private flow's resume point, so that a RESUME subscription continues
// where the last session of the same broker and user left off. The point in
// memory is the truth while the client lives; the file under the flow path
// keeps it across a restart.
//
// The file is an array of fixed-size slots, one per client that has the
// file open: each client writes only its own slot, in place, at its offset
// (no file is replaced). A client holds its slot with a lock that the system
// gives back when the client ends or its process dies, so the next client
// may take the slot over. A slot keeps two checksummed copies of the point,
// written in turn, each with a rising generation: a write torn by a crash
// spoils only the copy being written, and the slot falls back to the other,
// the point before (one line on standard error says so). A starting client
// resumes after the lowest point any slot of the newest trading day holds (a
// slot of an older day, or one whose two copies are both spoilt, counts as
// the day's start): a crash may replay notices already seen, never skip one.
//
//   slot (128 bytes): two copies of 64 bytes, each little-endian:
//   +0  magic "NUVF"  +4 last sequence (u32)  +8 trading day (12 bytes, NUL padded)
//   +20 generation (u32; the higher copy is the newer)  +24 zero (32 bytes)
//   +56 FNV-1a of bytes 0..55 (u64)
// (A file of the earlier layout, one copy per slot, reads as slots whose
// two copies are the points of two clients: the lower one is taken.)
#ifndef NUVTRADE_CTP_FLOW_FILE_H
#define NUVTRADE_CTP_FLOW_FILE_H

#include "flow_file_io.h"

#include <cstdint>
#include <string>

namespace nuvtrade {

struct FlowPoint {
    std::string tradingDay;  // "" when nothing was received yet
    int lastSequence = 0;
    bool operator==(const FlowPoint&) const = default;
};

// The file of a broker and user under the flow path ("" is the working folder).
std::string flowFilePath(const std::string& flowPath, const std::string& broker, const std::string& user);

// The most slots a file gets; clients beyond keep their point in memory only.
constexpr int kMaxFlowSlots = 64;

class FlowFile {
public:
    // Reads where to resume and takes a slot. A file that cannot be opened
    // for writing is read if it can be, and the point kept in memory only;
    // that is said once on standard error.
    explicit FlowFile(std::string path);
    ~FlowFile();  // writes the point, flushes it to disk, gives the slot back
    FlowFile(const FlowFile&) = delete;
    FlowFile& operator=(const FlowFile&) = delete;

    const std::string& path() const { return path_; }
    // Where the file says to resume, as read when it was opened.
    const FlowPoint& start() const { return start_; }
    // Writes `point` into the slot when it differs from what was written.
    // A failure is said once on standard error; later writes try again.
    void write(const FlowPoint& point);
    // Whether a write is a store into memory the file is mapped to (no
    // system call): then it costs too little to be put off.
    bool writesAreStores() const;

private:
    void open();
    void readStart();
    void claimSlot();
    void complain(const std::string& what);

    std::string path_;
    FlowFileIo io_;
    int slot_ = -1;
    bool writable_ = false;
    bool complained_ = false;
    uint32_t generation_ = 0;  // of the copy written last
    FlowPoint start_;
    FlowPoint written_;
};

}  // namespace nuvtrade

#endif
