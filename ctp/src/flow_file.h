// The private flow's resume point, so that a RESUME subscription continues
// where the last session of the same broker and user left off. The point in
// memory is the truth while the client lives; the file under the flow path
// keeps it across a restart.
//
// The file is an array of fixed-size slots, one per client that has the
// file open: each client writes only its own slot, in place, at its offset
// (no file is replaced). A client holds its slot with an open-file lock,
// which the system gives back when the client ends or its process dies, so
// the next client may take the slot over. A starting client resumes after
// the lowest point any slot of the newest trading day holds (a slot of an
// older day, or one that does not read back whole, counts as the day's
// start): a crash may replay notices already seen, never skip one.
//
//   slot (64 bytes, little-endian):
//   +0  magic "NUVF"  +4 last sequence (u32)  +8 trading day (12 bytes, NUL padded)
//   +20 zero (36 bytes)                       +56 FNV-1a of bytes 0..55 (u64)
#ifndef NUVTRADE_CTP_FLOW_FILE_H
#define NUVTRADE_CTP_FLOW_FILE_H

#include <string>

#include "wire/slot_file.h"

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

private:
    void open();
    void readStart();
    void claimSlot();
    void complain(const std::string& what);

    std::string path_;
    wire::SlotFile file_;
    int slot_ = -1;
    bool writable_ = false;
    bool complained_ = false;
    FlowPoint start_;
    FlowPoint written_;
};

}  // namespace nuvtrade

#endif
