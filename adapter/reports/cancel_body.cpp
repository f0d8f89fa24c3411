#include "base/code_table.h"
#include "base/record_field.h"
#include "refdata/code_map.h"
#include "reports/body_fields.h"
#include "reports/report_bodies.h"

void appendCancelBody(char* buf, std::size_t size, const CThostFtdcOrderField& order) {
    // Unlike the order body, the exchange comes from the contract record too.
    const CodeBean* bean = findByInstrument(recordField(order.InstrumentID));
    MessageWriter writer(buf, size);
    BodyFields f(writer);
    f.text(recordField(order.InvestorID));                                       // 0
    f.empty(2);                                                                  // 1, 2
    f.text(recordField(order.OrderSysID));                                       // 3
    f.empty();                                                                   // 4
    f.text(bean ? recordField(bean->exchangeID) : recordField(order.ExchangeID));  // 5
    f.text(bean ? recordField(bean->qbCode) : recordField(order.InstrumentID));    // 6
    f.code(toHost(kDirectionCodes, order.Direction));                                      // 7
    f.whole(order.VolumeTotalOriginal);                                          // 8
    f.price(order.LimitPrice);                                                   // 9
    f.whole(order.VolumeTraded);                                                 // 10
    f.whole(order.VolumeTotal);                                                  // 11
    f.empty();                                                                   // 12
    f.code(toHost(kPriceTypeCodes, order.OrderPriceType));                                 // 13, no stop rule
    f.empty();                                                                   // 14
    f.date(recordField(order.TradingDay));                                       // 15
    f.text(recordField(order.CancelTime));                                       // 16
    f.text(kResultOk);                                                           // 17
    f.empty();                                                                   // 18
}
