// Reading a small configuration file so that nothing standing at its path can
// stall or flood the reader: a FIFO, a device, a folder or a file too large is
// refused with the reason, and a file that is there but cannot be read is told
// apart from one that is not there.
//
// What differs between platforms (opening without blocking, telling a regular
// file, who else may read it) lives behind this header, one file per platform:
// config_file_posix.cpp and config_file_win32.cpp, of which CMake builds one.
#ifndef NUVTRADE_SESSION_CONFIG_FILE_H
#define NUVTRADE_SESSION_CONFIG_FILE_H

#include <cstddef>
#include <string>

namespace configfile {

// Larger files are refused: a configuration is a few lines.
inline constexpr std::size_t kMaxBytes = 64 * 1024;

enum class Outcome {
    Absent,   // nothing at the path (nor the folder above it): as if not configured
    Read,     // text holds the whole file
    Refused,  // something is there that cannot be read as a file: problem says why
};

struct Contents {
    Outcome outcome = Outcome::Absent;
    std::string text;
    // Refused: a clause for a log line ("it is a FIFO, not a regular file",
    // "it cannot be opened: Permission denied"); never any of the content.
    std::string problem;
    // Read: set when users other than the owner may read the file ("readable
    // by group or others (mode 644)"), with how to narrow it in narrowing
    // ("chmod 600").
    std::string exposure;
    std::string narrowing;
};

// Reads the regular file at path (a symbolic link is followed), of at most
// maxBytes bytes, without ever blocking on what stands there.
Contents read(const char* path, std::size_t maxBytes = kMaxBytes);

}  // namespace configfile

#endif
