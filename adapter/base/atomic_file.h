// Replacing a file so that a crash or kill at any moment leaves either its old
// content or its new content whole.
#ifndef NUVTRADE_BASE_ATOMIC_FILE_H
#define NUVTRADE_BASE_ATOMIC_FILE_H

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

// Writes content to a temporary file beside the file, flushes it to disk,
// renames it over the file and flushes the directory. When dir/name is a
// symbolic link (or a chain of them), the file it names is replaced, in that
// file's directory, and the link stays as it is. The temporary (the file's
// name and ".tmp") is made new: a stale one is removed first, and a link in
// its place is never followed. The new file takes the old file's permission
// bits (0644 for a file that did not exist). On a failure before the rename
// the temporary file is removed.
// On Windows (atomic_file_win32.cpp) the temporary is created write-through
// with CREATE_NEW, never opening a reparse point planted at its name, and
// put in place with ReplaceFileW, which keeps the old file's permissions (a
// new file has its folder's inherited ones), or MoveFileExW with
// MOVEFILE_WRITE_THROUGH; there is no directory to flush.
Result replace(const std::string& dir, const std::string& name, std::string_view content);

}  // namespace atomicfile

#endif
