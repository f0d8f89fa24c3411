// The host's code characters and the front's, one table read both ways: a new
// order's codes go to the front through it, and the reports' codes come back
// through the same rows. A character a table does not hold passes through
// unchanged either way.
#ifndef NUVTRADE_BASE_CODE_TABLE_H
#define NUVTRADE_BASE_CODE_TABLE_H

struct CodePair {
    char host;
    char front;
};

// Two rows each: every code the host writes has two known values.
struct CodeTable {
    CodePair rows[2];
};

// Buy '1' / '0', sell '2' / '1'.
inline constexpr CodeTable kDirectionCodes{{{'1', '0'}, {'2', '1'}}};
// Open '1' / '0', close '2' / '1' (CombOffsetFlag's first character or
// OffsetFlag; close today and close yesterday pass through).
inline constexpr CodeTable kOffsetCodes{{{'1', '0'}, {'2', '1'}}};
// Limit '1' / limit price '2', market '2' / any price '1'; the host's '3'
// passes through and reads as the front's best price '3'.
inline constexpr CodeTable kPriceTypeCodes{{{'1', '2'}, {'2', '1'}}};
// For the day '1' / '3', good till cancelled '2' / '5'.
inline constexpr CodeTable kTimeConditionCodes{{{'1', '3'}, {'2', '5'}}};

constexpr char toFront(const CodeTable& table, char host) {
    for (const CodePair& row : table.rows) {
        if (row.host == host) return row.front;
    }
    return host;
}

constexpr char toHost(const CodeTable& table, char front) {
    for (const CodePair& row : table.rows) {
        if (row.front == front) return row.host;
    }
    return front;
}

// A table reads both ways only when no code stands in two of its rows on
// either side.
constexpr bool readsBothWays(const CodeTable& table) {
    return table.rows[0].host != table.rows[1].host && table.rows[0].front != table.rows[1].front;
}
static_assert(readsBothWays(kDirectionCodes) && readsBothWays(kOffsetCodes) && readsBothWays(kPriceTypeCodes) &&
              readsBothWays(kTimeConditionCodes));

#endif
