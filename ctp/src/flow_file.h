// The private flow's resume point, kept in a file under the client's flow
// path so that a RESUME subscription continues where the last session of the
// same broker and user left off.
#ifndef NUVTRADE_CTP_FLOW_FILE_H
#define NUVTRADE_CTP_FLOW_FILE_H

#include <string>

namespace nuvtrade {

struct FlowPoint
{
    std::string tradingDay; // "" when nothing was received yet
    int lastSequence = 0;
};

// The file of a broker and user under the flow path ("" is the working folder).
std::string flowFilePath(const std::string &flowPath, const std::string &broker, const std::string &user);

// An absent or unreadable file gives an empty point.
FlowPoint readFlowPoint(const std::string &path);

// Replaces the file whole (written beside it, then renamed). Returns false,
// leaving the old file, when it cannot be written.
bool writeFlowPoint(const std::string &path, const FlowPoint &point);

} // namespace nuvtrade

#endif
