/*
 * Turns "flow" into "flow/", while "flow/", "flow\" and "" come back unchanged.
 */
#include "session/flow_folder.h"

std::string flowPathWithSeparator(const std::string& path) {
    if (path.empty() || path.back() == '/' || path.back() == '\\') return path;
    return path + '/';
}
