// Test helpers for the good-till-cancel store: its file's name, stored lines
// built from their parts, and the registry as a fresh process has it. Working
// directories and whole-file reads and writes are in support/scoped_workdir.h.
#ifndef NUVTRADE_TESTS_GTC_FILES_H
#define NUVTRADE_TESTS_GTC_FILES_H

#include <string>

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

}  // namespace gtctest

#endif
