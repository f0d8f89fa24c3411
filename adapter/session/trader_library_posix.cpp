// Linux: the trader API library is the shared object the dynamic linker bound
// the adapter's GetApiVersion call to, found by that function's address.
#include <dlfcn.h>

#include "ThostFtdcTraderApi.h"
#include "session/trader_library.h"

TraderLibrary loadedTraderLibrary() {
    TraderLibrary library;
    const char* version = CThostFtdcTraderApi::GetApiVersion();
    library.version = version != nullptr ? version : "";
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&CThostFtdcTraderApi::GetApiVersion), &info) != 0 &&
        info.dli_fname != nullptr) {
        library.path = info.dli_fname;
    }
    return library;
}
