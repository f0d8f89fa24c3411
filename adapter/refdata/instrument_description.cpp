#include "refdata/instrument_description.h"

#include <cstdio>

#include "base/record_field.h"

void describeInstrument(const CThostFtdcInstrumentField& in, char (&text)[kInstrumentDescriptionSize]) {
    // PriceTick stands third, ahead of the names: the host reads it there.
    std::snprintf(text, sizeof text,
                  "%.*s,%.*s,%g,%.*s,%.*s,%.*s,%c,%d,%d,%d,%d,%d,%d,%d,%.*s,%.*s,%.*s,%.*s,%.*s,%c,%d,%c,%c,%g,%g",
                  RECORD_FIELD(in.ExchangeID), RECORD_FIELD(in.InstrumentID), in.PriceTick,
                  RECORD_FIELD(in.InstrumentName), RECORD_FIELD(in.ExchangeInstID), RECORD_FIELD(in.ProductID),
                  in.ProductClass, in.DeliveryYear, in.DeliveryMonth, in.MaxMarketOrderVolume,
                  in.MinMarketOrderVolume, in.MaxLimitOrderVolume, in.MinLimitOrderVolume, in.VolumeMultiple,
                  RECORD_FIELD(in.CreateDate), RECORD_FIELD(in.OpenDate), RECORD_FIELD(in.ExpireDate),
                  RECORD_FIELD(in.StartDelivDate), RECORD_FIELD(in.EndDelivDate), in.InstLifePhase, in.IsTrading,
                  in.PositionType, in.PositionDateType, in.LongMarginRatio, in.ShortMarginRatio);
}
