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

    void text(std::string_view value) {
        separate();
        std::memcpy(at_, value.data(), value.size());
        at_ += value.size();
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
    w.text(recordField(in.ExchangeID));
    w.text(recordField(in.InstrumentID));
    w.price(in.PriceTick);  // third, ahead of the names: the host reads it there
    w.text(recordField(in.InstrumentName));
    w.text(recordField(in.ExchangeInstID));
    w.text(recordField(in.ProductID));
    w.flag(in.ProductClass);
    for (const int n : {in.DeliveryYear, in.DeliveryMonth, in.MaxMarketOrderVolume, in.MinMarketOrderVolume,
                        in.MaxLimitOrderVolume, in.MinLimitOrderVolume, in.VolumeMultiple}) {
        w.whole(n);
    }
    w.text(recordField(in.CreateDate));
    w.text(recordField(in.OpenDate));
    w.text(recordField(in.ExpireDate));
    w.text(recordField(in.StartDelivDate));
    w.text(recordField(in.EndDelivDate));
    w.flag(in.InstLifePhase);
    w.whole(in.IsTrading);
    w.flag(in.PositionType);
    w.flag(in.PositionDateType);
    w.price(in.LongMarginRatio);
    w.price(in.ShortMarginRatio);
    w.finish();
}
