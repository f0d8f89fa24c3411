/*
 * Hands out one process-wide list, created empty on first call.
 */
#include "gtc/unread_lines.h"

namespace gtcfile {

std::vector<std::string>& unreadLines() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace gtcfile
