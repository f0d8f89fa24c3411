// Which trader API library the process has loaded and what it says it is,
// and the library an SDK build was made for. Finding the loaded library is
// the platform's business: one file per platform defines
// loadedTraderLibrary() (trader_library_posix.cpp: the library the linker
// bound the adapter to).
#ifndef NUVTRADE_SESSION_TRADER_LIBRARY_H
#define NUVTRADE_SESSION_TRADER_LIBRARY_H

#include <string>

struct TraderLibrary {
    std::string path;     // the library's file, or empty when not known
    std::string version;  // its GetApiVersion text
};

// The trader API library in use.
TraderLibrary loadedTraderLibrary();

// What the configure step of an SDK build read from the SDK's library (its
// GetApiVersion text) and the flavour the build uses ("production" or
// "evaluation"); null in our own build, where the adapter and our trader API
// are built together and nothing is recorded (sdk_identity.cpp.in).
const char* builtForTraderApiVersion();
const char* builtForTraderApiFlavour();

// Empty when the loaded library is the one the adapter was built for (or the
// build recorded none); else the log line that names both and what to do.
std::string traderLibraryMismatch();

#endif
