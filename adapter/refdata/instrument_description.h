// The text that describes one instrument of the download to the host.
#ifndef NUVTRADE_REFDATA_INSTRUMENT_DESCRIPTION_H
#define NUVTRADE_REFDATA_INSTRUMENT_DESCRIPTION_H

#include <cstddef>

#include "ThostFtdcUserApiStruct.h"

// Room for the longest description the record's field widths allow.
constexpr std::size_t kInstrumentDescriptionSize = 512;

// Writes 25 of the record's fields joined by ',' into text: ExchangeID,
// InstrumentID, PriceTick ("%g" with the host's three-digit exponent, as the
// reports write prices), the names and ProductID, ProductClass
// ("%c"), the delivery and volume numbers, the five dates, InstLifePhase,
// IsTrading, PositionType, PositionDateType and the two margin ratios ("%g").
// Text fields are read up to their NUL or width. A "%c" flag that is the zero
// byte ends the text there, as the host receives it.
void describeInstrument(const CThostFtdcInstrumentField& instrument, char (&text)[kInstrumentDescriptionSize]);

#endif
