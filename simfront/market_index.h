// The markets by instrument id, for the lookups every order makes: open
// addressing over a table of pointers kept at most half full, so that a
// lookup costs a short hash of the id and a compare or two instead of a walk
// down a tree of strings, and the table takes two to four pointers per instrument.
#ifndef NUVTRADE_SIMFRONT_MARKET_INDEX_H
#define NUVTRADE_SIMFRONT_MARKET_INDEX_H

#include <cstdint>
#include <string_view>
#include <vector>

namespace simfront {

struct Market;

class MarketIndex {
public:
    // Indexes the markets by their instrument's id; a market whose id is
    // indexed already is left out (the first one is found).
    void build(const std::vector<Market*>& markets);
    Market* find(std::string_view instrumentId) const;

private:
    std::vector<Market*> slots_;  // null: empty
    std::size_t mask_ = 0;
};

}  // namespace simfront

#endif
