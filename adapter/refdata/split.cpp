/*
 * Cuts a string at each delimiter and returns the pieces in order, with a substitute for empty
 * ones.
 */
#include "refdata/contracts_file.h"

std::vector<std::string> split(const std::string& src, std::string delimit, std::string null_subst) {
    if (src.empty() || delimit.empty()) throw "split: empty string";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = src.find(delimit, start); at != std::string::npos; at = src.find(delimit, start)) {
        pieces.push_back(at == start ? null_subst : src.substr(start, at - start));
        start = at + delimit.size();  // occurrences never overlap
    }
    // Runs after a trailing delimiter too: "a,,b," cut at "," with "0" as substitute gives a, 0,
    // b, 0.
    pieces.push_back(start == src.size() ? null_subst : src.substr(start));
    return pieces;
}
