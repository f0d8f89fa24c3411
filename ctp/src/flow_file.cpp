#include "flow_file.h"

#include <cstdio>
#include <fstream>

namespace nuvtrade {

std::string flowFilePath(const std::string &flowPath, const std::string &broker, const std::string &user)
{
    std::string folder = flowPath;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "PrivateFlow_" + broker + "_" + user + ".con";
}

FlowPoint readFlowPoint(const std::string &path)
{
    FlowPoint point;
    std::ifstream in(path);
    if (!(in >> point.tradingDay >> point.lastSequence))
        return FlowPoint{};
    return point;
}

bool writeFlowPoint(const std::string &path, const FlowPoint &point)
{
    std::string temporary = path + ".tmp";
    std::FILE *file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    bool written = std::fprintf(file, "%s %d\n", point.tradingDay.c_str(), point.lastSequence) > 0;
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace nuvtrade
