/*
 * Implements the platform helpers with mode bits, POSIX calls and fixed English texts.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "support/platform_files.h"

namespace testsupport {

bool letOthersRead(const std::string& path, bool othersMayRead) {
    // Success of chmod alone decides the result; the mode is not read back.
    return ::chmod(path.c_str(), othersMayRead ? 0644 : 0600) == 0;
}

std::string othersMayReadWarning() {
    return "readable by group or others (mode 644): it holds the AuthCode; chmod 600";
}

std::string reasonNoSuchFolder() { return "No such file or directory"; }
std::string reasonFolderInTheWay() { return "Is a directory"; }
const bool kFilesHaveModeBits = true;

bool canMakeSymlinks() { return true; }

std::vector<NotAFile> notAFileCases() {
    // The path must be free beforehand: mkfifo and symlink fail on an existing one, and their
    // results are dropped. The link's reason describes its target, not the link.
    return {
        {"FIFO", [](const char* path) { ::mkfifo(path, 0600); }, "it is a FIFO, not a regular file"},
        {"link to /dev/zero", [](const char* path) { static_cast<void>(::symlink("/dev/zero", path)); },
         "it is a character device, not a regular file"},
    };
}

}  // namespace testsupport
