// The client's tests make their clients on the test clock.
#include "ctp/src/client_factory.h"
#include "support/sim_harness.h"

namespace simtest {

CThostFtdcTraderApi* newTestClient(const std::string& flowPath) {
    return nuvtrade::makeTraderClient(flowPath.c_str(), sharedTestClock());
}

}  // namespace simtest
