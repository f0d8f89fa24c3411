// The journal's file through the system's own calls: one source per platform
// (journal_file_posix.cpp, journal_file_win32.cpp).
#ifndef NUVTRADE_SIMFRONT_JOURNAL_FILE_H
#define NUVTRADE_SIMFRONT_JOURNAL_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simfront {

class JournalFile {
public:
    // Opens path to read and append, creating it owner-only; a link there is
    // not followed. Throws std::runtime_error naming the file and the
    // system's reason.
    explicit JournalFile(std::string path);
    // Puts what was written on the disk and closes the file.
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // The whole file; throws as above.
    std::vector<uint8_t> readAll();
    // Cuts the file to size bytes; the next append goes there. Throws as above.
    void cutAt(std::size_t size);
    // Writes data at the end in one write. A write cut short is taken back,
    // so that what follows comes after whole records; false when it failed.
    bool append(const uint8_t* data, std::size_t size);
    // Makes an existing file owner-only (it holds the day's logins); throws as
    // above.
    void makeOwnerOnly();
    // Puts the data written on the disk; false when the system could not.
    bool sync();
    // The system's text for the last failure, for a log line.
    std::string lastError() const;

private:
    std::string path_;
    std::intptr_t handle_ = -1;
};

}  // namespace simfront

#endif
