#include "base/code_table.h"
#include "base/record_field.h"
#include "refdata/code_map.h"
#include "reports/body_fields.h"
#include "reports/report_bodies.h"

namespace {

// A stop order (touch condition '2') is written as order type '3'.
char hostOrderType(const CThostFtdcOrderField& order) {
    return order.ContingentCondition == '2' ? '3' : toHost(kPriceTypeCodes, order.OrderPriceType);
}

}  // namespace

void appendOrderBody(char* buf, std::size_t size, const CThostFtdcOrderField& order) {
    const CodeBean* bean = findByInstrument(recordField(order.InstrumentID));
    MessageWriter writer(buf, size);
    BodyFields f(writer);
    f.text(recordField(order.InvestorID));                         // 0
    f.empty(2);                                                    // 1, 2
    f.localSystemCode(recordField(order.OrderRef));                // 3
    f.text(recordField(order.OrderSysID));                         // 4
    f.empty(3);                                                    // 5 to 7
    f.text(recordField(order.ExchangeID));                         // 8
    f.text(bean ? recordField(bean->qbCode) : recordField(order.InstrumentID));  // 9
    f.code(toHost(kDirectionCodes, order.Direction));                        // 10
    f.whole(order.VolumeTotalOriginal);                            // 11
    f.price(order.LimitPrice);                                     // 12
    f.empty(3);                                                    // 13 to 15
    f.code(hostOrderType(order));                                  // 16
    f.empty();                                                     // 17
    f.date(recordField(order.InsertDate));                         // 18
    f.text(recordField(order.InsertTime));                         // 19
    f.empty();                                                     // 20
    f.code(order.OrderStatus);                                     // 21
    f.empty(2);                                                    // 22, 23
    f.price(order.StopPrice);                                      // 24
    f.code(toHost(kTimeConditionCodes, order.TimeCondition));                // 25
    f.code(toHost(kOffsetCodes, order.CombOffsetFlag[0]));                   // 26
}
