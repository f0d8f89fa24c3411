#include "refdata/instrument_description.h"

#include <cstdio>

#include "base/number_format.h"
#include "base/record_field.h"

namespace {

// A price as the host's "%g" writes it (three-digit exponent), NUL-terminated.
struct PriceText {
    explicit PriceText(double value) { text[formatPrice(text, value)] = '\0'; }
    char text[kPriceChars + 1];
};

}  // namespace

void describeInstrument(const CThostFtdcInstrumentField& in, char (&text)[kInstrumentDescriptionSize]) {
    const PriceText tick(in.PriceTick);
    const PriceText longMargin(in.LongMarginRatio);
    const PriceText shortMargin(in.ShortMarginRatio);
    // PriceTick stands third, ahead of the names: the host reads it there.
    std::snprintf(text, sizeof text,
                  "%.*s,%.*s,%s,%.*s,%.*s,%.*s,%c,%d,%d,%d,%d,%d,%d,%d,%.*s,%.*s,%.*s,%.*s,%.*s,%c,%d,%c,%c,%s,%s",
                  RECORD_FIELD(in.ExchangeID), RECORD_FIELD(in.InstrumentID), tick.text,
                  RECORD_FIELD(in.InstrumentName), RECORD_FIELD(in.ExchangeInstID), RECORD_FIELD(in.ProductID),
                  in.ProductClass, in.DeliveryYear, in.DeliveryMonth, in.MaxMarketOrderVolume,
                  in.MinMarketOrderVolume, in.MaxLimitOrderVolume, in.MinLimitOrderVolume, in.VolumeMultiple,
                  RECORD_FIELD(in.CreateDate), RECORD_FIELD(in.OpenDate), RECORD_FIELD(in.ExpireDate),
                  RECORD_FIELD(in.StartDelivDate), RECORD_FIELD(in.EndDelivDate), in.InstLifePhase, in.IsTrading,
                  in.PositionType, in.PositionDateType, longMargin.text, shortMargin.text);
}
