// New orders through the facade: the insert record, the code conversions, the
// calling order, refused calls and commands refused before anything is sent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "orders/command_lines.h"
#include "support/adapter_fixture.h"

namespace {

// Places new orders through the adapter and compares the insert record at the front, the returned
// order number and the host's record. SetUp maps the copper contract, logs in and clears the
// host's record, so later entries come from the order under test. Test commands start from a
// default order in which single fields are replaced by index. Failures are provoked either by
// queueing a result for the front's next call or by a command the adapter itself refuses, and the
// two differ in return value and in whether a request number is used.
class OrderInsert : public AdapterFixture {
protected:
    void SetUp() override {
        AdapterFixture::SetUp();
        mapCopperContract();
        login();
        // Drops whatever set-up and login recorded, since a successful order is expected to leave
        // no message and no log line.
        host->clear();
    }

    // Places the order and returns the one insert record the front received.
    CThostFtdcInputOrderField place(const std::string& command, int32_t expectedResult = 0) {
        int32_t orderID = -1;
        EXPECT_EQ(expectedResult, adapter->placeOrder(command, orderID));
        const auto inserts = front->orderInserts();
        EXPECT_EQ(1u, inserts.size());
        return inserts.empty() ? CThostFtdcInputOrderField{} : inserts.back().record;
    }
};

TEST_F(OrderInsert, FillsTheRecordFromCommandAndLogin) {
    // Taken before the order is placed; the insert must carry the number right after the last one
    // used.
    const int nextNumber = front->requestIDs().back() + 1;
    int32_t orderID = -1;
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder("G123"), orderID));
    const auto inserts = front->orderInserts();
    ASSERT_EQ(1u, inserts.size());
    const CThostFtdcInputOrderField& r = inserts[0].record;
    EXPECT_STREQ("9999", r.BrokerID);
    EXPECT_STREQ("8001", r.InvestorID);
    EXPECT_STREQ("8001", r.UserID);
    EXPECT_STREQ("cu1405", r.InstrumentID);
    EXPECT_STREQ("SHFE", r.ExchangeID) << "production fronts refuse an insert without its exchange";
    // An insert sends the reference as it stands after the marker, without the zero padding a
    // cancel applies.
    EXPECT_STREQ("123", r.OrderRef);
    EXPECT_EQ('2', r.OrderPriceType);
    EXPECT_EQ('0', r.Direction);
    // Five bytes are compared so that the places after the first flag are known to be zero as
    // well; a string comparison would stop at the first NUL.
    EXPECT_EQ(0, std::memcmp(r.CombOffsetFlag, "0\0\0\0", 5));
    EXPECT_EQ(0, std::memcmp(r.CombHedgeFlag, "1\0\0\0", 5));
    EXPECT_DOUBLE_EQ(52300.0, r.LimitPrice);
    EXPECT_EQ(2, r.VolumeTotalOriginal);
    EXPECT_EQ('3', r.TimeCondition);
    EXPECT_STREQ("", r.GTDDate);
    EXPECT_EQ('1', r.VolumeCondition);
    EXPECT_EQ(0, r.MinVolume);
    EXPECT_EQ('1', r.ContingentCondition);
    EXPECT_DOUBLE_EQ(0.0, r.StopPrice);
    EXPECT_EQ('0', r.ForceCloseReason);
    EXPECT_EQ(0, r.IsAutoSuspend);
    EXPECT_STREQ("", r.BusinessUnit);
    EXPECT_EQ(0, r.UserForceClose);
    EXPECT_EQ(0, r.IsSwapOrder);
    // The number passed to the call and the one inside the record must agree.
    EXPECT_EQ(nextNumber, inserts[0].requestID);
    EXPECT_EQ(nextNumber, r.RequestID);
    // The returned order number is the order reference read as an integer.
    EXPECT_EQ(123, orderID);
    EXPECT_TRUE(host->messages().empty());
    EXPECT_TRUE(host->logs().empty());
}

// Field 16 is the direction, 25 the offset, 24 the time condition, 20 the price type, 18 the limit
// price, 23 the trigger price and 17 the quantity. Known codes are translated, such as price type
// "1" to '2' and time condition "2" to '5'; others pass through as their first character. A code
// is taken without skipping blanks, so " 1" becomes ' ', whereas the quantity " 5" is read as 5.
TEST_F(OrderInsert, ConvertsTheHostCodes) {
    static const struct {
        const char* name;
        CommandFields fields;
        // The expected codes and numbers follow the command fields in declaration order, so each
        // row must keep that order.
        char priceType, direction, offset, timeCondition, contingent;
        double limitPrice, stopPrice;
        int volume;
    } cases[] = {
        {"market order carries no price", {{20, "2"}, {18, "3500"}}, '1', '0', '0', '3', '1', 0.0, 0.0, 2},
        {"limit order carries its price", {{20, "1"}, {18, "3500.6"}}, '2', '0', '0', '3', '1', 3500.6, 0.0, 2},
        {"stop order: whole trigger price",
         {{20, "3"}, {18, "3500"}, {23, "3456.8"}},
         '3',
         '0',
         '0',
         '3',
         '2',
         0.0,
         3456.0,
         2},
        {"good till cancelled", {{24, "2"}}, '2', '0', '0', '5', '1', 52300.0, 0.0, 2},
        {"sell to close", {{16, "2"}, {25, "2"}}, '2', '1', '1', '3', '1', 52300.0, 0.0, 2},
        {"unknown codes pass unchanged",
         {{16, "0"}, {25, "3"}, {24, "9"}, {20, "4"}},
         '4',
         '0',
         '3',
         '9',
         '1',
         0.0,
         0.0,
         2},
        {"codes read by their first character",
         {{16, "2x"}, {20, "1yz"}, {24, "2-"}},
         '2',
         '1',
         '0',
         '5',
         '1',
         52300.0,
         0.0,
         2},
        {"blank before a code is the code", {{16, " 1"}}, '2', ' ', '0', '3', '1', 52300.0, 0.0, 2},
        {"blanks before a quantity are skipped", {{17, " 5"}}, '2', '0', '0', '3', '1', 52300.0, 0.0, 5},
        {"quantity with a zero fraction is whole", {{17, "2.0"}}, '2', '0', '0', '3', '1', 52300.0, 0.0, 2},
        {"price with an exponent", {{18, "3.5e3"}}, '2', '0', '0', '3', '1', 3500.0, 0.0, 2},
        {"market order's price is not read", {{20, "2"}, {18, "any"}}, '1', '0', '0', '3', '1', 0.0, 0.0, 2},
        {"limit order's trigger is not read", {{23, "x"}}, '2', '0', '0', '3', '1', 52300.0, 0.0, 2},
    };
    // A limit price is sent for price type "1" alone: the market, stop and unknown types go out
    // with 0. The trigger is read for the stop type and cut to a whole number, so 3456.8 becomes
    // 3456.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t orderID = 0;
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder("G123", c.fields), orderID));
        // Copies the record, so it does not depend on how long the returned list lives.
        const CThostFtdcInputOrderField r = front->orderInserts().back().record;
        EXPECT_EQ(c.priceType, r.OrderPriceType);
        EXPECT_EQ(c.direction, r.Direction);
        EXPECT_EQ(c.offset, r.CombOffsetFlag[0]);
        EXPECT_EQ(c.timeCondition, r.TimeCondition);
        EXPECT_EQ(c.contingent, r.ContingentCondition);
        EXPECT_DOUBLE_EQ(c.limitPrice, r.LimitPrice);
        EXPECT_DOUBLE_EQ(c.stopPrice, r.StopPrice);
        EXPECT_EQ(c.volume, r.VolumeTotalOriginal);
    }
}

// Every number of a new order is read as the C library's atoi and atof read
// it: leading blanks skipped, the reading stops at the first character that
// does not fit, a field without a number reads 0. None is refused: a host that
// pads its fields ("5 ", "3500 ") trades as it always has.
TEST_F(OrderInsert, NumbersAreReadAsTheCLibraryReadsThem) {
    // The price type has to suit the field tested: type "1" makes the limit price count, and type
    // "3" the trigger price. The same text can therefore give different numbers: as a trigger
    // "1e3" is read by atoi and gives 1, while a limit price such as "3.5e3" gives 3500.
    static const struct {
        const char* name;
        const char* priceType;
        int field;
        const char* text;
        // A double serves for quantities and prices alike; the whole quantities here are held
        // exactly.
        double sent;
    } cases[] = {
        {"quantity padded with a blank", "1", 17, "5 ", 5},
        {"quantity padded with a tab", "1", 17, "5\t", 5},
        {"quantity with a fraction", "1", 17, "2.9", 2},
        {"quantity with an exponent", "1", 17, "1e3", 1},
        {"quantity without digits", "1", 17, "abc", 0},
        {"empty quantity", "1", 17, "", 0},
        {"limit price padded", "1", 18, "3500 ", 3500},
        {"limit price with a tail", "1", 18, "3500.5abc", 3500.5},
        {"limit price of a point alone", "1", 18, ".", 0},
        {"limit price in hex", "1", 18, "0x1p3", 8},
        {"trigger price padded", "3", 23, "100 ", 100},
        {"trigger price without digits", "3", 23, "abc", 0},
        {"trigger price with an exponent", "3", 23, "1e3", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        int32_t orderID = 0;
        ASSERT_EQ(NUVTRADE_CALL_SENT,
                  adapter->placeOrder(newOrder("G123", {{20, c.priceType}, {c.field, c.text}}), orderID));
        // The order number comes from the reference, so an odd quantity or price leaves it at 123.
        EXPECT_EQ(123, orderID);
        const CThostFtdcInputOrderField r = front->orderInserts().back().record;
        // Picks the record member the field ends up in, and checks it against both the table and
        // the C library's own reading.
        if (c.field == 17) {
            EXPECT_EQ(c.sent, r.VolumeTotalOriginal);
            EXPECT_EQ(std::atoi(c.text), r.VolumeTotalOriginal);
        } else if (c.field == 18) {
            EXPECT_DOUBLE_EQ(c.sent, r.LimitPrice);
            // atof is strtod(text, NULL) by the C standard; msvcrt's atof (the
            // MinGW build's) reads no hexadecimal, its strtod (MinGW's) does.
            EXPECT_DOUBLE_EQ(std::strtod(c.text, nullptr), r.LimitPrice);
        } else {
            // The trigger is compared with atoi, not strtod, because it is sent as a whole number.
            EXPECT_DOUBLE_EQ(c.sent, r.StopPrice);
            EXPECT_DOUBLE_EQ(std::atoi(c.text), r.StopPrice);
        }
        EXPECT_TRUE(host->messages().empty()) << "no failure message";
        EXPECT_TRUE(host->logs().empty()) << "no log line";
    }
}

// The reference keeps its leading zeros while the order number loses them: "X000000000123" sends
// "000000000123" and returns 123. The order number is 0 when the reference is empty, does not
// start with a digit, or exceeds an int32_t, as 999999999999 does; the order is sent all the same.
TEST_F(OrderInsert, OrderReferenceIsTheLocalSystemCodeAfterItsMarker) {
    static const struct {
        const char* localSystemCode;
        const char* orderRef;
        int32_t orderID;
    } cases[] = {
        {"G123", "123", 123},
        {"X000000000123", "000000000123", 123},
        {"G", "", 0},
        {"", "", 0},  // no marker, no reference: never the text of the next field
        {"G999999999999", "999999999999", 0},
        {"Gab7", "ab7", 0},
    };
    for (const auto& c : cases) {
        int32_t orderID = -1;
        ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder(c.localSystemCode), orderID)) << c.localSystemCode;
        EXPECT_STREQ(c.orderRef, front->orderInserts().back().record.OrderRef) << c.localSystemCode;
        EXPECT_EQ(c.orderID, orderID) << c.localSystemCode;
    }
}

// Unlike a cancel, a new order hands the API's result back to the caller. Result -1 maps to code
// 20002 and the other results here to 20000. Any of these nonzero values counts as a failure,
// including the positive 7, and those without a known text are logged as unknown.
TEST_F(OrderInsert, RefusedCallIsReportedWithTheCommandsHeader) {
    static const struct {
        int result;
        const char* message;
        const char* log;
    } cases[] = {
        {-1, "ORDER001@G123@h2@h3@20002@h5@SHFE&", "ErrorCode=[-1], ErrorMsg=[API接口网络连接失败]\n"},
        {-2, "ORDER001@G123@h2@h3@20000@h5@SHFE&", "ErrorCode=[-2], ErrorMsg=[未处理请求超过许可数]\n"},
        {-3, "ORDER001@G123@h2@h3@20000@h5@SHFE&", "ErrorCode=[-3], ErrorMsg=[每秒发送请求数超过许可数]\n"},
        {-9, "ORDER001@G123@h2@h3@20000@h5@SHFE&", "ErrorCode=[-9], ErrorMsg=[unknown request result]\n"},
        {7, "ORDER001@G123@h2@h3@20000@h5@SHFE&", "ErrorCode=[7], ErrorMsg=[unknown request result]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        host->clear();
        front->queueResult("ReqOrderInsert", c.result);
        int32_t orderID = -1;
        EXPECT_EQ(c.result, adapter->placeOrder(newOrder("G123"), orderID));
        // The order number is set even when the API turns the call down, so the caller can still
        // match the failure to its order.
        EXPECT_EQ(123, orderID);
        const auto entries = host->entries();
        // The message must come before the log line, and there may be no third entry.
        ASSERT_EQ(2u, entries.size());
        EXPECT_EQ(RecordingHost::Kind::Message, entries[0].kind);
        EXPECT_EQ(c.message, entries[0].text);
        EXPECT_EQ(RecordingHost::Kind::Log, entries[1].kind);
        EXPECT_EQ(NUVTRADE_LOG_LEVEL, entries[1].code);
        EXPECT_EQ(c.log, entries[1].text);
    }
}

TEST_F(OrderInsert, CallingOrderTakesTheNumberBeforeTheCall) {
    // The queued result is used by the first order alone; the second goes through normally.
    front->queueResult("ReqOrderInsert", -2);
    int32_t orderID = 0;
    adapter->placeOrder(newOrder("G1"), orderID);
    adapter->placeOrder(newOrder("G2"), orderID);
    const auto inserts = front->orderInserts();
    // The front lists the refused call too, which makes it possible to compare the two numbers.
    ASSERT_EQ(2u, inserts.size());
    // The refused call used its number up.
    EXPECT_EQ(inserts[0].requestID + 1, inserts[1].requestID);
    EXPECT_EQ(inserts[1].requestID, inserts[1].record.RequestID);
}

// The highest index read is 25, so 26 fields are needed and a command of 25 is refused. A
// reference may have 12 characters after its marker. The adapter's own refusal returns
// NUVTRADE_CALL_REFUSED and sends code 20000.
TEST_F(OrderInsert, CommandsThatCannotBeSentAreRefusedBeforeAnything) {
    const int nextNumber = front->requestIDs().back() + 1;
    static const struct {
        const char* name;
        std::string command;
        const char* problemStart;
    } cases[] = {
        {"too short for field 25", newOrder("G123", {}, 25),
         "placeOrder: the command holds 25 fields, the operation reads 26"},
        {"order reference of 13", newOrder("G1234567890123"),
         "placeOrder: order reference '1234567890123' is 13 characters, OrderRef holds 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        const auto numbersBefore = front->requestIDs();
        int32_t orderID = -1;
        EXPECT_EQ(NUVTRADE_CALL_REFUSED, adapter->placeOrder(c.command, orderID));
        // Starting from -1 shows that a refusal sets the order number to 0 rather than leaving it
        // alone.
        EXPECT_EQ(0, orderID);
        EXPECT_EQ(numbersBefore, front->requestIDs());
        EXPECT_TRUE(front->orderInserts().empty());
        const auto entries = host->entries();
        ASSERT_EQ(2u, entries.size());
        EXPECT_EQ(RecordingHost::Kind::Message, entries[0].kind);
        EXPECT_EQ(0u, entries[0].text.rfind("ORDER001@G", 0));
        // The local code differs between the cases, so the header is checked around it instead of
        // as a whole.
        EXPECT_NE(std::string::npos, entries[0].text.find("@h3@20000@h5@SHFE&"));
        EXPECT_EQ(RecordingHost::Kind::Log, entries[1].kind);
        EXPECT_EQ(0u, entries[1].text.rfind(c.problemStart, 0)) << entries[1].text;
        EXPECT_TRUE(entries[1].text.ends_with("; refused")) << entries[1].text;
    }
    // No request number was taken: the next order gets the next one after login.
    int32_t orderID = 0;
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder("G5"), orderID));
    EXPECT_EQ(nextNumber, front->orderInserts().back().requestID);
}

// A host code the maps do not hold is sent with an empty instrument; the
// front refuses it through its answers, which reach the host as ORDER001.
TEST_F(OrderInsert, UnmappedContractIsSentWithoutInstrument) {
    int32_t orderID = 0;
    // The contract is field 15 in a new order, while a cancel has it in field 17.
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder("G123", {{15, "INE-sc2501"}}), orderID));
    EXPECT_EQ(123, orderID);
    const auto inserts = front->orderInserts();
    ASSERT_EQ(1u, inserts.size());
    EXPECT_STREQ("", inserts[0].record.InstrumentID);
    EXPECT_STREQ("123", inserts[0].record.OrderRef);
    EXPECT_EQ(2, inserts[0].record.VolumeTotalOriginal);
    EXPECT_TRUE(host->entries().empty());
    // Plays the front's refusal by calling the adapter's callback with an error; the reference is
    // what ties the answer to the order.
    front->deliver([](CThostFtdcTraderSpi& spi) {
        CThostFtdcInputOrderField order{};
        std::snprintf(order.OrderRef, sizeof order.OrderRef, "%s", "123");
        CThostFtdcRspInfoField info{};
        info.ErrorID = 16;
        spi.OnRspOrderInsert(&order, &info, 9, true);
    });
    // Reading the messages earlier could miss an answer that is still being delivered.
    front->waitIdle();
    EXPECT_EQ(std::vector<std::string>{"ORDER001@G123@@@20000@@@@\x01"}, host->messages());
}

TEST_F(OrderInsert, LongerCommandKeepsItsFirstFields) {
    int32_t orderID = 0;
    // The command has 31 fields with text in the last one; everything beyond index 25 is ignored,
    // so a longer command is not an error.
    ASSERT_EQ(NUVTRADE_CALL_SENT, adapter->placeOrder(newOrder("G42", {{30, "extra"}}, 31), orderID));
    EXPECT_STREQ("42", front->orderInserts().back().record.OrderRef);
}

// A cancel or modify returns 0 whatever happens: its failure message is the
// host's only word, so one longer than the usual buffer still goes out whole.
TEST_F(OrderInsert, FailureMessageLongerThanItsBufferIsSentWhole) {
    // The other parts of the new order's message take 32 characters, so with 250 here it reaches
    // 282 and cannot fit 255.
    const std::string longHost(250, 'h');
    static const struct {
        const char* name;
        const char* operation;
        const char* type;
        const char* code;
    } cases[] = {
        {"new order refused by the API", "ReqOrderInsert", "ORDER001", "20002"},
        {"cancel refused by the API", "ReqOrderAction", "CANCEL01", "20002"},
        {"modify refused by the API", "ReqOrderAction", "MODIFY01", "20002"},
        {"cancel refused by the adapter", nullptr, "CANCEL01", "20014"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        // Without an operation nothing is queued: in that case the adapter refuses the cancel
        // itself.
        if (c.operation != nullptr) front->queueResult(c.operation, -1);
        const std::string type = c.type;
        int32_t orderID = 0;
        if (type == "ORDER001") {
            // The queued -1 comes back to the caller here, while the modify and cancel branches
            // still expect 0.
            EXPECT_EQ(NUVTRADE_CALL_NOT_CONNECTED, adapter->placeOrder(newOrder("G123", {{2, longHost}}), orderID));
        } else if (type == "MODIFY01") {
            EXPECT_EQ(0, adapter->modifyOrder(modifyCommand("G123", {{2, longHost}})));
        } else {
            // Thirteen characters after the marker exceed the 12 allowed, which brings about the
            // adapter's own refusal.
            const char* local = c.operation != nullptr ? "G123" : "G1234567890123";
            EXPECT_EQ(0, adapter->cancelOrder(cancelCommand(local, {{2, longHost}})));
        }
        const std::string local = c.operation != nullptr ? "G123" : "G1234567890123";
        const std::string expected = type + "@" + local + "@" + longHost + "@h3@" + c.code + "@h5@SHFE&";
        EXPECT_GT(expected.size(), 255u);
        // Comparing the whole list shows that the message is sent once and neither cut nor split.
        EXPECT_EQ(std::vector<std::string>{expected}, host->messages());
    }
}

TEST_F(OrderInsert, FailureMessageOfExactlyTheBufferFitsWhole) {
    // 255 bytes of message and its NUL fill the 256-byte buffer.
    const std::size_t restOfMessage = std::string("ORDER001@G123@@h3@20000@h5@SHFE&").size();
    // The fixed parts are 32 characters long, so 223 are added to reach exactly 255.
    const std::string host2(255 - restOfMessage, 'h');
    front->queueResult("ReqOrderInsert", -2);
    int32_t orderID = 0;
    adapter->placeOrder(newOrder("G123", {{2, host2}}), orderID);
    const auto messages = host->messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(255u, messages[0].size());
    EXPECT_EQ("ORDER001@G123@" + host2 + "@h3@20000@h5@SHFE&", messages[0]);
}

// Characters outside ASCII in a header field must come back in the failure message just as the
// command held them.
TEST_F(OrderInsert, HeaderTextReachesTheHostAsItsCharacters) {
    front->queueResult("ReqOrderInsert", -3);
    int32_t orderID = 0;
    adapter->placeOrder(newOrder("G123", {{3, "备注"}}), orderID);
    const auto messages = host->messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("ORDER001@G123@h2@备注@20000@h5@SHFE&", messages[0]);
}

}  // namespace
