// The settlement statement of an investor's previous day, as GBK text, and its
// cutting into the records' content fields.
#ifndef NUVTRADE_SIMFRONT_SETTLEMENT_H
#define NUVTRADE_SIMFRONT_SETTLEMENT_H

#include <string>
#include <vector>

namespace simfront {

struct Investor;

// The statement: funds at the start of the day and the positions carried over.
std::string settlementStatement(const std::string& broker, const std::string& tradingDay, const Investor& investor);

// Pieces of at most `chunkBytes` bytes; a two-byte GBK character is never cut.
std::vector<std::string> chunkGbk(const std::string& text, size_t chunkBytes);

}  // namespace simfront

#endif
