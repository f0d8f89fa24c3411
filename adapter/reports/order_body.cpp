/*
 * Lays out an order record as the order state body, one field after another in the host's
 * numbering. A single template holds the field list and runs with either writer: the
 * bounds-checked MessageWriter when appending a body, or the unchecked ProvenWriter when building
 * a whole report behind its header. Both paths therefore give the same fields, and a change to the
 * list must be matched in bodywidth::kOrder, on which the unchecked path relies.
 */
#include "base/code_table.h"
#include "base/record_field.h"
#include "refdata/code_map.h"
#include "reports/body_fields.h"
#include "reports/proven_writer.h"
#include "reports/report_bodies.h"

namespace {

// A stop order (touch condition '2') is written as order type '3'.
char hostOrderType(const CThostFtdcOrderField& order) {
    // The touch condition is tested first, so a stop order's OrderPriceType is not looked up.
    return order.ContingentCondition == '2' ? '3' : toHost(kPriceTypeCodes, order.OrderPriceType);
}

template <class Writer>
void writeOrderBody(Writer& writer, const CThostFtdcOrderField& order) {
    const CodeBean* bean = findByInstrument(recordField(order.InstrumentID));
    BodyFields f(writer);
    f.field(order.InvestorID);                                 // 0
    // The host's fields go by position, so empty ones must be counted exactly: empty(1) here would
    // move the order reference from 3 to 2.
    f.empty(2);                                                // 1, 2
    f.localSystemCode(recordField(order.OrderRef));            // 3
    f.field(order.OrderSysID);                                 // 4
    f.empty(3);                                                // 5 to 7
    f.field(order.ExchangeID);                                 // 8
    f.contract(bean, order);                                   // 9
    f.code(toHost(kDirectionCodes, order.Direction));          // 10
    f.whole(order.VolumeTotalOriginal);                        // 11
    f.price(order.LimitPrice);                                 // 12
    f.empty(3);                                                // 13 to 15
    f.code(hostOrderType(order));                              // 16
    f.empty();                                                 // 17
    f.date(recordField(order.InsertDate));                     // 18
    f.field(order.InsertTime);                                 // 19
    f.empty();                                                 // 20
    f.code(order.OrderStatus);                                 // 21
    f.empty(2);                                                // 22, 23
    f.price(order.StopPrice);                                  // 24
    f.code(toHost(kTimeConditionCodes, order.TimeCondition));  // 25
    // Only the first character of the combined flag is reported.
    f.code(toHost(kOffsetCodes, order.CombOffsetFlag[0]));     // 26
}

}  // namespace

void appendOrderBody(char* buf, std::size_t size, const CThostFtdcOrderField& order) {
    MessageWriter writer(buf, size);
    writeOrderBody(writer, order);
}

std::size_t writeOrderReport(char* buf, const CThostFtdcOrderField& order) {
    ProvenWriter writer(buf);
    // The header must come first, as the body continues from the writer's position.
    writeHeader(writer, kOrderMessage, recordField(order.OrderRef), kResultOk);
    writeOrderBody(writer, order);
    return writer.finish();
}
