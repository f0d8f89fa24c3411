// The start-time check of an SDK build: the adapter calls the trader API
// through the virtual slots and record layouts of the headers it was compiled
// against, so a library of another release (or, before 6.7.11, of the other
// flavour) would take the login through another function and stall. The
// library's own version text tells them apart.
#include "session/trader_library.h"

std::string traderLibraryMismatch() {
    const char* expected = builtForTraderApiVersion();
    if (expected == nullptr) return {};
    const TraderLibrary loaded = loadedTraderLibrary();
    if (loaded.version == expected) return {};
    return "start: the trader API library loaded is \"" + loaded.version + "\" (" +
           (loaded.path.empty() ? std::string("file not known") : loaded.path) +
           "), but this adapter was built for \"" + expected + "\" (" + builtForTraderApiFlavour() +
           "); rebuild the adapter against the library you deploy; the API is not started; refused";
}
