#include "base/code_table.h"
#include "base/record_field.h"
#include "refdata/code_map.h"
#include "reports/body_fields.h"
#include "reports/report_bodies.h"

void appendTradeBody(char* buf, std::size_t size, const CThostFtdcTradeField& trade) {
    const CodeBean* bean = findByInstrument(recordField(trade.InstrumentID));
    MessageWriter writer(buf, size);
    BodyFields f(writer);
    f.text(recordField(trade.InvestorID));                                      // 0
    f.empty();                                                                  // 1
    f.text(recordField(trade.TradeID));                                         // 2
    f.text(recordField(trade.OrderSysID));                                      // 3
    f.empty();                                                                  // 4
    f.localSystemCode(recordField(trade.OrderRef));                             // 5
    f.text(recordField(trade.ExchangeID));                                      // 6
    f.text(bean ? recordField(bean->qbCode) : recordField(trade.InstrumentID));  // 7
    f.code(toHost(kDirectionCodes, trade.Direction));                                     // 8
    f.whole(trade.Volume);                                                      // 9
    f.price(trade.Price);                                                       // 10
    f.date(recordField(trade.TradeDate));                                       // 11
    f.text(recordField(trade.TradeTime));                                       // 12
    f.empty(7);                                                                 // 13 to 19
    f.code(toHost(kOffsetCodes, trade.OffsetFlag));                                       // 20
}
