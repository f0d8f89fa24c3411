// A host's view: clients come from the shared library's factory and run on
// the system clock, as the adapter's own client does.
#include "support/sim_harness.h"

namespace simtest {

CThostFtdcTraderApi* newTestClient(const std::string& flowPath) {
    return CThostFtdcTraderApi::CreateFtdcTraderApi(flowPath.c_str());
}

}  // namespace simtest
