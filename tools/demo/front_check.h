// nuvtrade-demo --check: the first contact with a broker's front in one run.
// Connects, authenticates (when config/NUVFront.cfg has an AppID and
// AuthCode), logs in, confirms the settlement statement, downloads the
// instruments and stops, printing each step with the front's ErrorID and text,
// the trader API library's version and the front address.
#ifndef NUVTRADE_TOOLS_FRONT_CHECK_H
#define NUVTRADE_TOOLS_FRONT_CHECK_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace demo {

struct CheckSettings {
    std::string front;
    std::string broker;
    std::string user;
    std::string password;
    int32_t lastOrderID = 100;
    std::chrono::seconds stepTimeout{15};
};

// Runs the check in the current working directory; 0 when every step
// passed, 1 when one failed (the steps after it are not run).
int runFrontCheck(const CheckSettings& settings, std::FILE* out);

}  // namespace demo

#endif
