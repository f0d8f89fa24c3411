// The day of a served front kept on disk: every connection, disconnection and
// request the engine carried out, in order, with the time it used. The
// engine is deterministic, so a restarted server that carries them out again
// has the day's orders, trades, positions and private flows back as they
// were, with the same numbers. Append-only; one file per trading day.
//
//   file:    "NUVJRNL1" then records
//   record:  payload length (u32) | CRC-32 of the payload (u32) | payload
//   payload: kind (u8) | time in ms (i64) | connection id (i32)
//            | secret accepted (u8) | for a request, its frame as the wire encodes it
//
// No secret is kept: a login's password and an authentication's code are
// blanked, and the record says only whether they were the investor's.
//   (little-endian, the host's layout of the records, as on the wire)
#ifndef NUVTRADE_SIMFRONT_JOURNAL_H
#define NUVTRADE_SIMFRONT_JOURNAL_H

#include "simfront/journal_file.h"
#include "simfront/wire_names.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace simfront {

struct JournalEntry {
    enum class Kind : uint8_t { Connect = 1, Disconnect = 2, Request = 3 };
    Kind kind = Kind::Connect;
    int64_t timeMs = 0;
    int32_t connectionId = 0;
    Request request{RequestKind::UserLogin, 0, {}, {}};  // Kind::Request only
    // A login whose password, or an authentication whose code, was the
    // investor's when it was made (the request holds neither).
    bool secretAccepted = false;
};

// When the journal asks the system to put what it wrote on the disk.
enum class JournalSync {
    Never,   // left to the system: survives a killed server, not a power loss
    Always,  // at each flush, before the answers of what it holds go out
};

// The journal's file of a trading day in `folder`.
std::string journalPath(const std::string& folder, const std::string& tradingDay);

class Journal {
public:
    // Opens the file, creating it owner-only (an existing one is made
    // owner-only), and reads its records into `entries`. A record torn at the
    // end by a kill, or one that does not read back whole, is dropped with
    // all that follows it, logged, and cut off the file, never read as
    // garbage. Throws std::runtime_error naming the file when it cannot be
    // opened, read or is not a journal.
    Journal(std::string path, JournalSync sync, std::function<void(const std::string&)> log,
            std::vector<JournalEntry>& entries);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Adds one record; it reaches the file at the next flush (or when a
    // megabyte is waiting), and with the file closed.
    void append(const JournalEntry& entry);
    // Writes what was added in one write, and syncs it as the policy says.
    // A failed write is logged, once until a write succeeds again, and taken
    // back whole; the day goes on in memory.
    void flush();

    const std::string& path() const { return path_; }

private:
    void readAll(std::vector<JournalEntry>& entries);
    void log(const std::string& line) const {
        if (log_) log_(line);
    }

    std::string path_;
    JournalSync sync_;
    std::function<void(const std::string&)> log_;
    std::unique_ptr<JournalFile> file_;
    bool failing_ = false;
    std::vector<uint8_t> pending_;  // whole records not yet written
};

}  // namespace simfront

#endif
