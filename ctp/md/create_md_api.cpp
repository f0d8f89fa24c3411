// The market-data API's factory: every client runs on the system clock and
// reaches its front through the trader API library's links, so that a
// process's sim:// market is one, whichever API it is reached by.
#include "ThostFtdcMdApi.h"
#include "md_client.h"
#include "md_client_factory.h"

namespace nuvtrade {

CThostFtdcMdApi* makeMdClient(std::shared_ptr<wire::Clock> clock) {
    return new MdClient(std::move(clock), makeFrontLink);
}

}  // namespace nuvtrade

const char* CThostFtdcMdApi::GetApiVersion() { return "nuvtrade mdapi " NUVTRADE_MDAPI_VERSION; }

CThostFtdcMdApi* CThostFtdcMdApi::CreateFtdcMdApi(const char* pszFlowPath, const bool bIsUsingUdp,
                                                  const bool bIsMulticast) {
    (void)pszFlowPath;  // nothing of a market-data session is kept on disk
    (void)bIsUsingUdp;
    (void)bIsMulticast;
    return nuvtrade::makeMdClient(wire::systemClock());
}
