/*
 * Lays out a trade record as the trade report body. As one template lists the fields for both
 * writers, the bounds-checked append and the unchecked whole report cannot differ in their order.
 * A field added or widened here also has to be counted in bodywidth::kTrade, which sizes the
 * buffer for the unchecked path.
 */
#include "base/code_table.h"
#include "base/record_field.h"
#include "refdata/code_map.h"
#include "reports/body_fields.h"
#include "reports/proven_writer.h"
#include "reports/report_bodies.h"

namespace {

template <class Writer>
void writeTradeBody(Writer& writer, const CThostFtdcTradeField& trade) {
    const CodeBean* bean = findByInstrument(recordField(trade.InstrumentID));
    BodyFields f(writer);
    f.field(trade.InvestorID);                         // 0
    f.empty();                                         // 1
    f.field(trade.TradeID);                            // 2
    f.field(trade.OrderSysID);                         // 3
    f.empty();                                         // 4
    f.localSystemCode(recordField(trade.OrderRef));    // 5
    f.field(trade.ExchangeID);                         // 6
    f.contract(bean, trade);                           // 7
    f.code(toHost(kDirectionCodes, trade.Direction));  // 8
    f.whole(trade.Volume);                             // 9
    f.price(trade.Price);                              // 10
    f.date(recordField(trade.TradeDate));              // 11
    f.field(trade.TradeTime);                          // 12
    // Seven empties after field 12 fill 13 to 19, so the offset lands on 20; another count would
    // shift it.
    f.empty(7);                                        // 13 to 19
    f.code(toHost(kOffsetCodes, trade.OffsetFlag));    // 20
}

}  // namespace

void appendTradeBody(char* buf, std::size_t size, const CThostFtdcTradeField& trade) {
    MessageWriter writer(buf, size);
    writeTradeBody(writer, trade);
}

// No size is passed in: ProvenWriter relies on the caller's buffer holding kProvenReportSize
// bytes.
std::size_t writeTradeReport(char* buf, const CThostFtdcTradeField& trade) {
    ProvenWriter writer(buf);
    writeHeader(writer, kTradeMessage, recordField(trade.OrderRef), kResultOk);
    writeTradeBody(writer, trade);
    return writer.finish();
}
