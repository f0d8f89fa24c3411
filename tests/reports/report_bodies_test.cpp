// The order, cancel and trade bodies: the worked examples byte for byte, the
// value mappings, unmapped instruments, bounded writing and no heap memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "nuvtrade/host_codes.h"
#include "refdata/code_map.h"
#include "reports/bounded_buffer_check.h"
#include "reports/message_framing.h"
#include "reports/report_bodies.h"
#include "support/copper_contract.h"
#include "support/records.h"
#include "support/widest_records.h"

using namespace testsupport;

namespace {
// Compares the order, cancel and trade reports with literal texts and picks out single body fields
// by position. Three helpers build a report as the bounded path does, header first and body
// appended to the same buffer, and most tests change one example record and look at the fields it
// feeds. Later tests press on size: cut buffers, records at their widest, and the unchecked
// writers against the bounded ones. This counter, fed by the replaced operator new below, lets the
// last test show that building a report takes no heap memory.
std::atomic<long> gAllocations{0};
}

// Counts every allocation of this test program (malloc underneath, so the
// matching deletes free).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough because the count guards no other data; a test compares two readings
    // of it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for no bytes
    // asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The code map is filled before each test and released after it, so no test sees another's
// mapping. The expected SQ-cu1405 for the record's cu1405 depends on it.
class ReportBodies : public ::testing::Test {
protected:
    void SetUp() override { mapCopperContract(); }
    void TearDown() override { releaseCodeMap(); }
};

// The body is appended behind the header, so makeHeader has to run first. OrderRef is measured
// with a limit of 13, its width, because a full field carries no NUL.
std::string orderReport(const CThostFtdcOrderField& o) {
    char buf[512] = {};
    makeHeader(buf, sizeof buf, "ORDER001", std::string_view(o.OrderRef, strnlen(o.OrderRef, 13)), "00000");
    appendOrderBody(buf, sizeof buf, o);
    return buf;
}

std::string cancelReport(const CThostFtdcOrderField& o) {
    char buf[512] = {};
    makeHeader(buf, sizeof buf, "CANCEL01", std::string_view(o.OrderRef, strnlen(o.OrderRef, 13)), "00000");
    appendCancelBody(buf, sizeof buf, o);
    return buf;
}

std::string tradeReport(const CThostFtdcTradeField& t) {
    char buf[512] = {};
    makeHeader(buf, sizeof buf, "FILCST01", std::string_view(t.OrderRef, strnlen(t.OrderRef, 13)), "00000");
    appendTradeBody(buf, sizeof buf, t);
    return buf;
}

// The body's field `index` (fields joined by '@' after the 0x01 byte).
std::string bodyField(const std::string& report, int index) {
    // Starting behind the 0x01 byte keeps the header's own separators out of the count. For index
    // 3 of "8001@@@G123@" three '@' are passed and G123 is returned; the last field runs to the
    // end of the report. The index must be one that the body has.
    std::size_t start = report.find('\x01') + 1;
    for (int i = 0; i < index; ++i) start = report.find('@', start) + 1;
    const std::size_t end = report.find('@', start);
    return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int bodySeparators(const std::string& report) {
    const std::string body = report.substr(report.find('\x01') + 1);
    return static_cast<int>(std::count(body.begin(), body.end(), '@'));
}

// The worked examples have the field counts the public header gives hosts.
TEST_F(ReportBodies, WorkedExamplesByteForByte) {
    EXPECT_EQ(kExampleOrderReport, orderReport(exampleOrder()));
    // Fields are joined, not terminated, so a body has one separator fewer than it has fields.
    EXPECT_EQ(NUVTRADE_ORDER_BODY_FIELDS - 1, bodySeparators(orderReport(exampleOrder())));
    EXPECT_EQ(kExampleCancelReport, cancelReport(exampleCancelledOrder()));
    EXPECT_EQ(NUVTRADE_CANCEL_BODY_FIELDS - 1, bodySeparators(cancelReport(exampleCancelledOrder())));
    EXPECT_EQ(kExampleTradeReport, tradeReport(exampleTrade()));
    EXPECT_EQ(NUVTRADE_TRADE_BODY_FIELDS - 1, bodySeparators(tradeReport(exampleTrade())));
}

// The two bodies work out the order type differently. In the order body a contingent condition
// other than '1' gives 3 whatever the price type; the cancel body goes by the price type alone.
// "limit with touch" tells them apart, with 3 in the order and 1 in the cancel report.
TEST_F(ReportBodies, OrderCodesAsTheHostWritesThem) {
    static const struct {
        const char* name;
        char priceType, contingent, timeCondition, offset, direction;
        const char* orderType;   // order body field 16
        const char* cancelType;  // cancel body field 13
        const char* validity;    // order body field 25
        const char* openClose;   // order body field 26
        const char* orderSide;   // order body field 10, cancel body field 7
    } cases[] = {
        {"stop order as placed", '3', '2', '3', '0', '0', "3", "3", "1", "1", "1"},
        {"limit with touch", '2', '2', '3', '0', '0', "3", "1", "1", "1", "1"},
        {"best price", '3', '1', '5', '1', '1', "3", "3", "2", "2", "2"},
        {"any price", '1', '1', '3', '0', '0', "2", "2", "1", "1", "1"},
        {"close today, immediate or cancel", '2', '1', '1', '3', '0', "1", "1", "1", "3", "1"},
        {"unknown direction passes", '2', '1', '3', '0', '9', "1", "1", "1", "1", "9"},
        {"no character writes an empty field", '2', '1', '\0', '\0', '\0', "1", "1", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CThostFtdcOrderField o = exampleOrder();
        o.OrderPriceType = c.priceType;
        o.ContingentCondition = c.contingent;
        o.TimeCondition = c.timeCondition;
        o.CombOffsetFlag[0] = c.offset;
        o.Direction = c.direction;
        const std::string order = orderReport(o);
        EXPECT_EQ(c.orderType, bodyField(order, 16));
        EXPECT_EQ(c.validity, bodyField(order, 25));
        EXPECT_EQ(c.openClose, bodyField(order, 26));
        EXPECT_EQ(c.orderSide, bodyField(order, 10));
        // An unset code leaves its field empty but keeps the separator, so the fields behind it
        // hold their positions.
        EXPECT_EQ(26, bodySeparators(order));
        const std::string cancel = cancelReport(o);
        EXPECT_EQ(c.cancelType, bodyField(cancel, 13));
        EXPECT_EQ(c.orderSide, bodyField(cancel, 7));
        EXPECT_EQ(18, bodySeparators(cancel));
    }
}

// Prices carry six significant digits, so 123456.7 becomes 123457, and an exponent has three
// digits: 1.23457e+006, where C's own %g would write e+06. Offsets '1' and '2' both come out as 2,
// while '3' and '4' keep their digit.
TEST_F(ReportBodies, TradeCodesAndPrices) {
    static const struct {
        char offset, direction;
        double price;
        const char* openClose;
        const char* side;
        const char* priceText;
    } cases[] = {
        {'3', '1', 52300.5, "3", "2", "52300.5"},
        {'4', '0', 123456.7, "4", "1", "123457"},
        {'2', '1', 1234567.0, "2", "2", "1.23457e+006"},
        {'1', '0', 0.0, "2", "1", "0"},
    };
    for (const auto& c : cases) {
        CThostFtdcTradeField t = exampleTrade();
        t.OffsetFlag = c.offset;
        t.Direction = c.direction;
        t.Price = c.price;
        const std::string report = tradeReport(t);
        EXPECT_EQ(c.openClose, bodyField(report, 20)) << c.priceText;
        EXPECT_EQ(c.side, bodyField(report, 8)) << c.priceText;
        EXPECT_EQ(c.priceText, bodyField(report, 10));
        EXPECT_EQ(20, bodySeparators(report));
        EXPECT_EQ('@', report[report.size() - 2]);  // ends with the code, no trailing '@'
    }
}

// The header adds a G when none leads the reference, but the bodies add one regardless, so "G7" is
// G7 in the header and GG7 in the body. Blanks and leading zeros are dropped in both.
TEST_F(ReportBodies, LocalSystemCodeAlwaysGetsItsG) {
    static const struct {
        const char* ref;
        const char* headerCode;
        const char* bodyCode;
    } cases[] = {{"000000000123", "G123", "G123"}, {"G7", "G7", "GG7"}, {"   ", "G", "G"}};
    for (const auto& c : cases) {
        CThostFtdcOrderField o = exampleOrder();
        setField(o.OrderRef, c.ref);
        const std::string order = orderReport(o);
        // rfind with position 0 tests for a prefix; the "@@@" behind the code makes sure the code
        // ends there.
        EXPECT_EQ(0u, order.rfind(std::string("ORDER001@") + c.headerCode + "@@@", 0)) << c.ref;
        EXPECT_EQ(c.bodyCode, bodyField(order, 3)) << c.ref;
        CThostFtdcTradeField t = exampleTrade();
        setField(t.OrderRef, c.ref);
        EXPECT_EQ(c.bodyCode, bodyField(tradeReport(t), 5)) << c.ref;
    }
}

// The map has no entry for zz9999, so the record's own instrument and exchange go out in place of
// mapped ones. DCE differs from the copper contract's SHFE, which shows that the exchange really
// comes from the record.
TEST_F(ReportBodies, UnmappedInstrumentKeepsTheFrontsCodes) {
    CThostFtdcOrderField o = exampleOrder();
    setField(o.InstrumentID, "zz9999");
    setField(o.ExchangeID, "DCE");
    const std::string order = orderReport(o);
    EXPECT_EQ("DCE", bodyField(order, 8));
    EXPECT_EQ("zz9999", bodyField(order, 9));
    const std::string cancel = cancelReport(o);
    EXPECT_EQ("DCE", bodyField(cancel, 5));
    EXPECT_EQ("zz9999", bodyField(cancel, 6));
    CThostFtdcTradeField t = exampleTrade();
    setField(t.InstrumentID, "zz9999");
    EXPECT_EQ("zz9999", bodyField(tradeReport(t), 7));
}

// For a mapped instrument the cancel body uses the map's exchange and ignores the record's, while
// the order body copies the record's field even when it is XXXX.
TEST_F(ReportBodies, CancelBodyTakesTheExchangeFromTheContract) {
    CThostFtdcOrderField o = exampleCancelledOrder();
    setField(o.ExchangeID, "XXXX");
    EXPECT_EQ("SHFE", bodyField(cancelReport(o), 5));
    EXPECT_EQ("XXXX", bodyField(orderReport(o), 8));
}

// A read that ran on to the next NUL would pull neighbouring fields into the text; the lengths of
// 13 and 21 show that it stops at the field's width.
TEST_F(ReportBodies, RecordFieldsWithoutNulAreReadToTheirWidth) {
    CThostFtdcOrderField o = exampleOrder();
    std::memset(o.InvestorID, '8', sizeof o.InvestorID);  // 13 bytes, no NUL
    std::memset(o.OrderSysID, '1', sizeof o.OrderSysID);  // 21 bytes, no NUL
    const std::string order = orderReport(o);
    EXPECT_EQ(std::string(13, '8'), bodyField(order, 0));
    EXPECT_EQ(std::string(21, '1'), bodyField(order, 4));
    EXPECT_EQ("SHFE", bodyField(order, 8));
}

// The order body dates itself from InsertDate and the cancel body from TradingDay, so each is
// shortened in turn.
TEST_F(ReportBodies, ShortDatesAreCopiedAsTheyStand) {
    CThostFtdcOrderField o = exampleOrder();
    setField(o.InsertDate, "201403");
    EXPECT_EQ("201403", bodyField(orderReport(o), 18));
    setField(o.TradingDay, "");
    EXPECT_EQ("", bodyField(cancelReport(o), 15));
}

// Both calls get the same size, so at small sizes the header is already cut when the body is
// appended, and the append must then leave the text as it is.
TEST_F(ReportBodies, NeverWritePastTheBuffer) {
    const CThostFtdcOrderField order = exampleOrder();
    const CThostFtdcOrderField cancelled = exampleCancelledOrder();
    const CThostFtdcTradeField trade = exampleTrade();
    expectBoundedAtEverySize(kExampleOrderReport, [&](char* buf, std::size_t size) {
        makeHeader(buf, size, "ORDER001", "123", "00000");
        appendOrderBody(buf, size, order);
    });
    expectBoundedAtEverySize(kExampleCancelReport, [&](char* buf, std::size_t size) {
        makeHeader(buf, size, "CANCEL01", "123", "00000");
        appendCancelBody(buf, size, cancelled);
    });
    expectBoundedAtEverySize(kExampleTradeReport, [&](char* buf, std::size_t size) {
        makeHeader(buf, size, "FILCST01", "123", "00000");
        appendTradeBody(buf, size, trade);
    });
}

TEST_F(ReportBodies, LongestReportsFitTheirBuffer) {
    // Every text field full to its width, numbers at their widest.
    CThostFtdcOrderField o{};
    // This fills the numbers with 'x' bytes too, so the codes, prices and volumes must be set
    // after it.
    std::memset(&o, 'x', sizeof o);
    o.OrderPriceType = o.Direction = o.OrderStatus = o.TimeCondition = o.ContingentCondition = '2';
    // Sign, six digits and a three-digit negative exponent make 13 characters; the volumes below,
    // at the lowest int, take 11.
    o.LimitPrice = o.StopPrice = -1.23456e-300;
    o.VolumeTotalOriginal = o.VolumeTraded = o.VolumeTotal = -2147483647 - 1;
    const std::string order = orderReport(o);
    // The helper's 512 bytes hold at most 511 characters, so a shorter text shows that nothing was
    // cut off.
    EXPECT_LT(order.size(), 511u);
    EXPECT_EQ(26, bodySeparators(order));
    // The last field comes from the offset flag, and an 'x' there passes through unmapped.
    EXPECT_EQ('x', order.back());
    const std::string cancel = cancelReport(o);
    EXPECT_EQ(18, bodySeparators(cancel));
    // The cancel body ends with the fixed "00000" and an empty last field, hence the closing '@'.
    EXPECT_EQ("@00000@", cancel.substr(cancel.size() - 7));
}

// The size proofs beside the report buffers count every field at its widest:
// records that reach every width at once give reports of exactly that length,
// so a proof that missed a field, or counted one short, fails here.
TEST_F(ReportBodies, WidestRecordsMeetTheSizeProofExactly) {
    const CThostFtdcOrderField o = widestOrder();
    const CThostFtdcTradeField t = widestTrade();
    const std::size_t header = longestHeader(sizeof o.OrderRef);
    // Equality also catches a width counted too large, which an upper bound would let through.
    EXPECT_EQ(header + bodywidth::kOrder, orderReport(o).size());
    EXPECT_EQ(header + bodywidth::kCancel, cancelReport(o).size());
    EXPECT_EQ(header + bodywidth::kTrade, tradeReport(t).size());
}

// The notice paths write whole reports without bounds checks, trusting
// kProvenReportSize: in a buffer of exactly that size followed by canaries,
// the widest records and the worked examples give the bounded builders' text
// and leave every canary byte as it was.
TEST_F(ReportBodies, UncheckedReportsStayInsideTheirProvenRoom) {
    constexpr char kCanary = '\x5a';
    const auto unchecked = [&](auto write, const auto& record) {
        // The room is filled with canaries, not zeros, so the writer has to set its own terminator
        // for the strlen check below to hold.
        std::vector<char> buf(kProvenReportSize + 64, kCanary);
        const std::size_t length = write(buf.data(), record);
        for (std::size_t i = kProvenReportSize; i < buf.size(); ++i) EXPECT_EQ(kCanary, buf[i]) << "byte " << i;
        EXPECT_EQ(length, std::strlen(buf.data()));
        return std::string(buf.data());
    };
    // Each order record goes through both writers, whatever its status, because either report must
    // fit the same proven size.
    for (const CThostFtdcOrderField& o : {widestOrder(), exampleOrder(), exampleCancelledOrder()}) {
        EXPECT_EQ(orderReport(o), unchecked(writeOrderReport, o));
        EXPECT_EQ(cancelReport(o), unchecked(writeCancelReport, o));
    }
    for (const CThostFtdcTradeField& t : {widestTrade(), exampleTrade()}) {
        EXPECT_EQ(tradeReport(t), unchecked(writeTradeReport, t));
    }
}

TEST_F(ReportBodies, BuildWithoutHeapMemory) {
    const CThostFtdcOrderField order = exampleOrder();
    const CThostFtdcTradeField trade = exampleTrade();
    char buf[512];
    // Read after the records are made, so that the difference covers nothing but the builders.
    const long before = gAllocations.load();
    for (int i = 0; i < 3; ++i) {
        // An empty string at the start of the buffer resets it; the appenders below then begin at
        // its first byte, without a header.
        buf[0] = '\0';
        makeHeader(buf, sizeof buf, "ORDER001", "123", "00000");
        appendOrderBody(buf, sizeof buf, order);
        buf[0] = '\0';
        appendCancelBody(buf, sizeof buf, order);
        buf[0] = '\0';
        appendTradeBody(buf, sizeof buf, trade);
    }
    EXPECT_EQ(before, gAllocations.load());
    // The counter does see an allocation.
    auto* probe = new std::string(100, 'p');
    // Without this check the comparison above would also pass if the replaced operator new were
    // not in use.
    EXPECT_LT(before, gAllocations.load());
    delete probe;
}

}  // namespace
