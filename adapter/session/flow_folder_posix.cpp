// POSIX: each missing folder of the path is made with mode 0700.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "session/flow_folder.h"

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool makeFlowFolder(const std::string& path, std::string& problem) {
    // Searching from 1 skips a leading '/': "/var/flow" gives "/var", then the whole path once
    // find() returns npos, so a parent precedes its child.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        // EEXIST passes, as another process may have made the folder since isFolder() looked; the
        // check after the loop refuses a path that ends in a plain file.
        if (!folder.empty() && !isFolder(folder) && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = "\"" + folder + "\" cannot be made: " + std::strerror(errno);
            return false;
        }
        if (end == std::string::npos) break;
    }
    if (!isFolder(path)) {
        problem = "\"" + path + "\" is not a folder";
        return false;
    }
    return true;
}
