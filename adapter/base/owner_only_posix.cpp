#include <sys/stat.h>

#include <cstdio>

#include "base/owner_only.h"

namespace owneronly {

std::string othersMayRead(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0 || (info.st_mode & (S_IRGRP | S_IROTH)) == 0) return {};
    char line[160];
    std::snprintf(line, sizeof line, "readable by group or others (mode %03o): it holds the AuthCode; chmod 600",
                  static_cast<unsigned>(info.st_mode & 0777));
    return line;
}

}  // namespace owneronly
