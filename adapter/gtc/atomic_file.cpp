#include "gtc/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace atomicfile {

namespace {

std::string failure(const char* step, const std::string& path, int error) {
    return std::string(step) + " " + path + ": " + std::strerror(error);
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

// Writes and flushes the temporary file; on failure returns the problem.
std::string writeTemporary(const std::string& tmp, const std::string& target, std::string_view content) {
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) mode = old.st_mode & 07777;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return failure("cannot create", tmp, errno);
    std::string problem;
    if (::fchmod(fd, mode) != 0) problem = failure("cannot set the mode of", tmp, errno);
    else if (!writeAll(fd, content)) problem = failure("cannot write", tmp, errno);
    else if (::fsync(fd) != 0) problem = failure("cannot flush", tmp, errno);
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
    const std::string target = dir + "/" + name;
    const std::string tmp = target + ".tmp";
    struct stat dirStat {};
    if (::stat(dir.c_str(), &dirStat) != 0 && errno == ENOENT) {
        result.missingDirectory = true;
        result.problem = failure("no directory", dir, ENOENT);
        return result;
    }
    result.problem = writeTemporary(tmp, target, content);
    if (result.problem.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) {
        result.problem = failure("cannot rename over", target, errno);
    }
    if (!result.problem.empty()) {
        ::unlink(tmp.c_str());
        return result;
    }
    result.replaced = true;
    result.problem = flushDirectory(dir);
    return result;
}

}  // namespace atomicfile
