// The two-way mapping between host contract codes and exchange instruments.
#ifndef NUVTRADE_REFDATA_CODE_MAP_H
#define NUVTRADE_REFDATA_CODE_MAP_H

#include <cstddef>
#include <string_view>

#include "ThostFtdcUserApiStruct.h"
#include "refdata/CodeBean.h"

// Builds the record for instrument (only ExchangeID and InstrumentID are read)
// and stores it under each of its keys that is still free. Instruments of an
// unknown exchange, or with a code outside 4 to 15 characters, are not mapped.
// Safe to call while other threads look codes up. Always 0.
int makeCodeMap(const CThostFtdcInstrumentField* instrument);

// Host code to instrument: the record stored under qbCode, or null. Builds no
// temporary string. A record found stays valid and unchanged until
// releaseCodeMap().
const CodeBean* findByHostCode(std::string_view qbCode);

// Instrument to host code: the record stored under instrumentID, or null.
const CodeBean* findByInstrument(std::string_view instrumentID);

// Host code to instrument, copied into out (size bytes, the rest zeroed)
// under the maps' lock, so the caller keeps nothing that releaseCodeMap() on
// another thread could free. Returns the instrument's length, or kNotMapped
// (out untouched) when qbCode is not mapped or its instrument would not fit.
inline constexpr std::size_t kNotMapped = static_cast<std::size_t>(-1);
std::size_t copyInstrumentOf(std::string_view qbCode, char* out, std::size_t size);
// The same for the instrument's exchange ("SHFE", ...).
std::size_t copyExchangeOf(std::string_view qbCode, char* out, std::size_t size);
// Both, as the two above copy them, with one lookup: every order names its
// instrument and its exchange.
void copyInstrumentAndExchangeOf(std::string_view qbCode, char* instrument, std::size_t instrumentSize, char* exchange,
                                 std::size_t exchangeSize);

// Frees every record and empties both maps; later lookups find nothing.
// Called by stop() once no request or callback can look a code up.
void releaseCodeMap();

#endif
