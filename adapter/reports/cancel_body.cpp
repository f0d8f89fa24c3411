/*
 * Builds the body of the cancelled-order message from an order record: 19 positions, 0 to 18, some
 * of them left empty. One template writes the fields for both entry points, so the bounded and the
 * unchecked output keep the same layout. The contract is looked up once, and its record, when
 * found, supplies both the exchange and the contract code.
 */
#include "base/code_table.h"
#include "base/record_field.h"
#include "refdata/code_map.h"
#include "reports/body_fields.h"
#include "reports/proven_writer.h"
#include "reports/report_bodies.h"

namespace {

template <class Writer>
void writeCancelBody(Writer& writer, const CThostFtdcOrderField& order) {
    // Unlike the order body, the exchange comes from the contract record too.
    const CodeBean* bean = findByInstrument(recordField(order.InstrumentID));
    // Each call below fills the next position, so one added or dropped shifts every field after
    // it.
    BodyFields f(writer);
    f.field(order.InvestorID);  // 0
    f.empty(2);                 // 1, 2
    f.field(order.OrderSysID);  // 3
    f.empty();                  // 4
    if (bean != nullptr)
        f.field(bean->exchangeID);  // 5
    else
        f.field(order.ExchangeID);
    f.contract(bean, order);                                // 6
    f.code(toHost(kDirectionCodes, order.Direction));       // 7
    f.whole(order.VolumeTotalOriginal);                     // 8
    f.price(order.LimitPrice);                              // 9
    f.whole(order.VolumeTraded);                            // 10
    f.whole(order.VolumeTotal);                             // 11
    f.empty();                                              // 12
    f.code(toHost(kPriceTypeCodes, order.OrderPriceType));  // 13, no stop rule
    f.empty();                                              // 14
    f.date(recordField(order.TradingDay));                  // 15
    f.field(order.CancelTime);                              // 16
    f.text(kResultOk);                                      // 17
    f.empty();                                              // 18
}

}  // namespace

// Appends after the text already in buf, which must be NUL-terminated, and cuts off what does not
// fit.
void appendCancelBody(char* buf, std::size_t size, const CThostFtdcOrderField& order) {
    MessageWriter writer(buf, size);
    writeCancelBody(writer, order);
}

// Writes header and body from the start of buf. No size is passed, so the buffer must be one that
// the writer's size proof covers.
std::size_t writeCancelReport(char* buf, const CThostFtdcOrderField& order) {
    ProvenWriter writer(buf);
    writeHeader(writer, kCancelMessage, recordField(order.OrderRef), kResultOk);
    writeCancelBody(writer, order);
    return writer.finish();
}
