// Windows: the version text the trader API library in use reports. Its file
// is not looked up: our build links nuvtrade_traderapi.dll, and an SDK build
// for Windows loads thosttraderapi_se.dll beside the adapter by name.
#include "session/trader_api_calls.h"
#include "session/trader_library.h"

TraderLibrary loadedTraderLibrary() {
    TraderLibrary library;
    const char* version = traderApiVersion();
    library.version = version != nullptr ? version : "";
    return library;
}
