// The text that describes one instrument of the download to the host.
#ifndef NUVTRADE_REFDATA_INSTRUMENT_DESCRIPTION_H
#define NUVTRADE_REFDATA_INSTRUMENT_DESCRIPTION_H

#include <algorithm>
#include <cstddef>

#include "ThostFtdcUserApiStruct.h"
#include "base/number_format.h"
#include "base/text_widths.h"

namespace descriptionwidth {
using I = CThostFtdcInstrumentField;
inline constexpr std::size_t kTexts = sizeof(I::ExchangeID) + sizeof(I::InstrumentID) + sizeof(I::InstrumentName) +
                                      sizeof(I::ExchangeInstID) + sizeof(I::ProductID);
inline constexpr std::size_t kDates = sizeof(I::CreateDate) + sizeof(I::OpenDate) + sizeof(I::ExpireDate) +
                                      sizeof(I::StartDelivDate) + sizeof(I::EndDelivDate);
inline constexpr std::size_t kNumbers = 8 * kLongestWhole + 3 * kLongestG + 4 * kCodeChars;
// The writer puts numbers straight into the text, each given the room its
// formatter may use (kWholeChars, kPriceChars) wherever the text stands: the
// buffer holds that too, so no write needs a bounds check.
inline constexpr std::size_t kNumberRoom = 8 * kWholeChars + 3 * kPriceChars + 4 * kCodeChars;
static_assert(kNumbers <= kNumberRoom);
}  // namespace descriptionwidth

// Room for the longest description the record's field widths allow: five
// text fields and five dates at their whole width, seven volume and delivery
// numbers and IsTrading as "%d", PriceTick and the two ratios as "%g", four
// one-byte flags, 24 commas, and the NUL. 512 bytes hold it with our
// records; headers with wider fields (81-byte instrument codes) get more.
constexpr std::size_t kInstrumentDescriptionSize = std::max<std::size_t>(
    512, descriptionwidth::kTexts + descriptionwidth::kDates + descriptionwidth::kNumberRoom + 24 + 1);

// Writes 25 of the record's fields joined by ',' into text: ExchangeID,
// InstrumentID, PriceTick ("%g" with the host's three-digit exponent, as the
// reports write prices), the names and ProductID, ProductClass
// ("%c"), the delivery and volume numbers, the five dates, InstLifePhase,
// IsTrading, PositionType, PositionDateType and the two margin ratios ("%g").
// Text fields are read up to their NUL or width. A "%c" flag that is the zero
// byte ends the text there, as the host receives it.
void describeInstrument(const CThostFtdcInstrumentField& instrument, char (&text)[kInstrumentDescriptionSize]);

#endif
