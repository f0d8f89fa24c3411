// Replacing a file so that a crash or kill at any moment leaves either its old
// content or its new content whole.
#ifndef NUVTRADE_GTC_ATOMIC_FILE_H
#define NUVTRADE_GTC_ATOMIC_FILE_H

#include <string>
#include <string_view>

namespace atomicfile {

struct Result {
    bool replaced = false;
    // When not replaced: what failed, with the system's reason; the old file is
    // untouched. When replaced: empty, or a note that the directory could not
    // be flushed (the new content is in place but may not yet be on disk).
    std::string problem;
    // Not replaced because the directory does not exist.
    bool missingDirectory = false;
};

// Writes content to dir/name.tmp, flushes it to disk, renames it over
// dir/name and flushes dir. The new file takes the old file's permission bits.
// On a failure before the rename the temporary file is removed.
Result replace(const std::string& dir, const std::string& name, std::string_view content);

}  // namespace atomicfile

#endif
