// What tests need to know or do about files that differs by platform:
// permissions (mode bits on Linux, an ACL on Windows), the system's words for
// a failure as the adapter's log lines give them, and whether symbolic links
// can be made. platform_files_posix.cpp and platform_files_win32.cpp.
#ifndef NUVTRADE_TESTS_SUPPORT_PLATFORM_FILES_H
#define NUVTRADE_TESTS_SUPPORT_PLATFORM_FILES_H

#include <string>
#include <vector>

namespace testsupport {

// Gives others than the owner read access to path (mode 0644; on Windows an
// ACL of the owner and Everyone reading), or takes it away (0600; the owner
// alone). True when the file's permissions say so afterwards: Wine keeps no
// ACL, so there it is false for taking read access away.
bool letOthersRead(const std::string& path, bool othersMayRead);

// The warning the front config's check gives for a file letOthersRead(path,
// true) made, as it reaches the log after "config/NUVFront.cfg: ".
std::string othersMayReadWarning();

// The system's reason in a log line for a folder that is not there, and for
// a folder where a file to remove was expected (on Windows the system's own
// words, which differ between Windows and Wine).
std::string reasonNoSuchFolder();
std::string reasonFolderInTheWay();

// Whether files have mode bits (Linux) rather than ACLs.
extern const bool kFilesHaveModeBits;

// Something the platform can put at a path that is there but is no regular
// file, and the config reader's reason for refusing it: on Linux a FIFO and a
// link to /dev/zero, on Windows a folder.
struct NotAFile {
    const char* name;
    void (*place)(const char* path);
    const char* problem;
};
std::vector<NotAFile> notAFileCases();

// Whether this system (and this user) can make a symbolic link: Windows needs
// a privilege or developer mode, and Wine does not make them at all.
bool canMakeSymlinks();

}  // namespace testsupport

#endif
