#include "refdata/instrument_description.h"

#include <cstring>
#include <string_view>

#include "base/number_format.h"
#include "base/record_field.h"

namespace {

// Appends fields joined by ',' without bounds checks: the size proofs beside
// kInstrumentDescriptionSize show the widest record fits, every number given
// its formatter's whole room. A zero flag ends the text, as the host would
// read it anyway, and every later write is dropped.
class DescriptionWriter {
public:
    explicit DescriptionWriter(char* text) : at_(text) {}

    // A record text field: copied at its whole width (the proof counts it),
    // the text advanced by its length.
    template <std::size_t N>
    void text(const char (&field)[N]) {
        separate();
        std::memcpy(at_, field, N);
        at_ += fieldLength(field);
    }
    void flag(char value) {
        separate();
        if (value == '\0') ended_ = true;
        *at_++ = value;
    }
    void whole(int value) {
        separate();
        at_ += formatWhole(at_, value);
    }
    void price(double value) {
        separate();
        at_ += formatPrice(at_, value);
    }
    void finish() {
        if (!ended_) *at_ = '\0';
    }

private:
    // After a zero flag the writer goes on writing past it, harmlessly (the
    // room is there), so the common path has no branch per byte.
    void separate() {
        if (!first_) *at_++ = ',';
        first_ = false;
    }

    char* at_;
    bool first_ = true;
    bool ended_ = false;
};

}  // namespace

void describeInstrument(const CThostFtdcInstrumentField& in, char (&text)[kInstrumentDescriptionSize]) {
    DescriptionWriter w(text);
    w.text(in.ExchangeID);
    w.text(in.InstrumentID);
    w.price(in.PriceTick);  // third, ahead of the names: the host reads it there
    w.text(in.InstrumentName);
    w.text(in.ExchangeInstID);
    w.text(in.ProductID);
    w.flag(in.ProductClass);
    for (const int n : {in.DeliveryYear, in.DeliveryMonth, in.MaxMarketOrderVolume, in.MinMarketOrderVolume,
                        in.MaxLimitOrderVolume, in.MinLimitOrderVolume, in.VolumeMultiple}) {
        w.whole(n);
    }
    w.text(in.CreateDate);
    w.text(in.OpenDate);
    w.text(in.ExpireDate);
    w.text(in.StartDelivDate);
    w.text(in.EndDelivDate);
    w.flag(in.InstLifePhase);
    w.whole(in.IsTrading);
    w.flag(in.PositionType);
    w.flag(in.PositionDateType);
    w.price(in.LongMarginRatio);
    w.price(in.ShortMarginRatio);
    w.finish();
}
