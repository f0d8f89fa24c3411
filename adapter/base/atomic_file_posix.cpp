#include "base/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace atomicfile {

namespace {

// As many links as the system itself follows in one path before it gives up.
constexpr int kMaxLinks = 40;

std::string failure(const char* step, const std::string& path, int error) {
    return std::string(step) + " " + path + ": " + std::strerror(error);
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that path names once every symbolic link is followed: the one to
// replace, so that a link stays a link. A path that does not exist (a link to
// a file not yet made, too) is the file to create.
std::string followLinks(const std::string& path, std::string& problem) {
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) problem = failure("cannot look at", current, errno);
            return current;
        }
        if (!S_ISLNK(st.st_mode)) return current;
        if (links == kMaxLinks) {
            problem = failure("cannot follow the links of", path, ELOOP);
            return current;
        }
        char text[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), text, sizeof text);
        if (n < 0 || n == static_cast<ssize_t>(sizeof text)) {
            problem = failure("cannot read the link", current, n < 0 ? errno : ENAMETOOLONG);
            return current;
        }
        const std::string target(text, static_cast<std::size_t>(n));
        current = target.front() == '/' ? target : directoryOf(current) + "/" + target;
    }
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the temporary file new: one left by a killed writer is removed, and
// whatever appears under its name meanwhile (a planted link above all) makes
// the create fail instead of being written through. Returns the open file or
// -1 with the problem.
int createTemporary(const std::string& tmp, std::string& problem) {
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
        problem = failure("cannot remove the stale", tmp, errno);
        return -1;
    }
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) problem = failure("cannot create", tmp, errno);
    return fd;
}

// Writes and flushes the temporary file with the target's permission bits; on
// failure returns the problem.
std::string writeTemporary(const std::string& tmp, const std::string& target, std::string_view content) {
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) mode = old.st_mode & 07777;
    std::string problem;
    const int fd = createTemporary(tmp, problem);
    if (fd < 0) return problem;
    if (::fchmod(fd, mode) != 0)
        problem = failure("cannot set the mode of", tmp, errno);
    else if (!writeAll(fd, content))
        problem = failure("cannot write", tmp, errno);
    else if (::fsync(fd) != 0)
        problem = failure("cannot flush", tmp, errno);
    if (::close(fd) != 0 && problem.empty()) problem = failure("cannot close", tmp, errno);
    return problem;
}

// Flushes the directory entry of the rename; returns the problem, if any.
std::string flushDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failure("cannot open the directory", dir, errno);
    std::string problem;
    if (::fsync(fd) != 0) problem = failure("cannot flush the directory", dir, errno);
    ::close(fd);
    return problem;
}

}  // namespace

Result replace(const std::string& dir, const std::string& name, std::string_view content) {
    Result result;
    struct stat dirStat {};
    if (::stat(dir.c_str(), &dirStat) != 0 && errno == ENOENT) {
        result.missingDirectory = true;
        result.problem = failure("no directory", dir, ENOENT);
        return result;
    }
    const std::string target = followLinks(dir + "/" + name, result.problem);
    if (!result.problem.empty()) return result;
    const std::string tmp = target + ".tmp";
    result.problem = writeTemporary(tmp, target, content);
    if (result.problem.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) {
        result.problem = failure("cannot rename over", target, errno);
    }
    if (!result.problem.empty()) {
        ::unlink(tmp.c_str());  // removes a link itself, never what it names
        return result;
    }
    result.replaced = true;
    result.problem = flushDirectory(directoryOf(target));
    return result;
}

}  // namespace atomicfile
