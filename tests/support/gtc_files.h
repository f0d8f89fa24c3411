// Helpers for the tests and the fuzzer of the good-till-cancel store: its
// file's name, stored lines built from their parts, the registry as a fresh
// process has it, and a store's round trip through the file. Working
// directories and whole-file reads and writes are in support/scoped_workdir.h;
// the tests' fixture is support/gtc_store_fixture.h.
#ifndef NUVTRADE_TESTS_SUPPORT_GTC_FILES_H
#define NUVTRADE_TESTS_SUPPORT_GTC_FILES_H

#include <string>

#include "gtc/gtc_store.h"
#include "orders/XRefMap.h"
#include "support/scoped_workdir.h"

namespace gtctest {

inline const std::string kFile = "config/GTC_China.dat";

// A stored line without its line end: command fields 0 to 25 (field 1 "G1",
// field 24 the validity, the others "f<index>"), the two texts and the key text.
inline std::string gtcLine(const std::string& validity, const std::string& info1, const std::string& info2,
                           const std::string& key, char separator = '@') {
    std::string line;
    for (int i = 0; i < 26; ++i) {
        if (i == 1)
            line += "G1";
        else if (i == 24)
            line += validity;
        else
            line += "f" + std::to_string(i);
        line += separator;
    }
    return line + info1 + separator + info2 + separator + key;
}

// The registry as a fresh process has it.
inline void startEmpty() { gXRefMap.releaseAll(); }

// Loads the file with a fresh store and writes it back, as a start and a stop
// of the adapter do.
inline void loadAndPersist() {
    GtcStore store;
    store.loadGTC();
    store.persistGTC();
}

}  // namespace gtctest

#endif
