// The instrument download: each answer record is mapped when new and described
// to the host as event 100; event 101 ends the download.
#include <cstdio>

#include "base/CallbackWrapper.h"
#include "base/record_field.h"
#include "refdata/code_map.h"
#include "refdata/instrument_answer.h"
#include "refdata/instrument_description.h"

namespace {

// Spread instruments ("SP" codes) are never mapped; an instrument known from
// the contracts file or an earlier answer keeps its first record.
void mapIfNew(const CThostFtdcInstrumentField& instrument) {
    const std::string_view code = recordField(instrument.InstrumentID);
    if (code.starts_with("SP") || findByInstrument(code) != nullptr) return;
    makeCodeMap(&instrument);
}

}  // namespace

void answerInstrument(const CThostFtdcInstrumentField* pInstrument, bool bIsLast) {
    if (pInstrument != nullptr) {
        mapIfNew(*pInstrument);
        char text[kInstrumentDescriptionSize];
        describeInstrument(*pInstrument, text);
        gCallbackObj.triggerEvent(NUVTRADE_EVENT_INSTRUMENT, text);
    }
    if (bIsLast) gCallbackObj.triggerEvent(NUVTRADE_EVENT_INSTRUMENTS_END, "Download instrument completed!");
}
