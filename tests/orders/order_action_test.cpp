// Cancels and modifies through the facade: the action record, the order
// reference's alignment, refused calls and commands refused unsent.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orders/command_lines.h"
#include "support/adapter_fixture.h"

namespace {

// Sends cancels and modifies through the adapter and checks both ends: the action record the front
// received, and the messages and log lines the host recorded. SetUp maps the copper contract, logs
// in with front 7 and session -12345, then empties the host's record, so the tests start from
// known login values. A request that is sent leaves the host's record empty. A refused one leaves
// a message followed by a log line, while the call itself still returns 0.
class OrderAction : public AdapterFixture {
protected:
    void SetUp() override {
        AdapterFixture::SetUp();
        mapCopperContract();
        login(7, -12345);
        // Comes last so that nothing recorded during set-up or login is counted by tests that
        // expect an empty record or exactly two entries.
        host->clear();
    }

    // Returns the newest action record by value, since the list it comes from is local. With no
    // action the expectation fails and a zeroed record is returned, because back() on an empty
    // vector is undefined.
    CThostFtdcInputOrderActionField lastAction() {
        const auto actions = front->orderActions();
        EXPECT_FALSE(actions.empty());
        return actions.empty() ? CThostFtdcInputOrderActionField{} : actions.back().record;
    }
};

TEST_F(OrderAction, CancelFillsTheRecord) {
    // Read before the call, because the cancel adds its own number to the list. It relies on the
    // login having left at least one number there.
    const int nextNumber = front->requestIDs().back() + 1;
    ASSERT_EQ(0, adapter->cancelOrder(cancelCommand("G123")));
    const auto actions = front->orderActions();
    ASSERT_EQ(1u, actions.size());
    const CThostFtdcInputOrderActionField& r = actions[0].record;
    EXPECT_STREQ("9999", r.BrokerID);
    EXPECT_STREQ("8001", r.InvestorID);
    EXPECT_EQ(0, r.OrderActionRef);
    // A cancel drops the marker G and pads with zeros to 12 characters; a modify of the same code
    // sends plain "123".
    EXPECT_STREQ("000000000123", r.OrderRef);
    EXPECT_EQ(nextNumber, r.RequestID);
    EXPECT_EQ(nextNumber, actions[0].requestID);
    EXPECT_EQ(7, r.FrontID);
    EXPECT_EQ(-12345, r.SessionID);
    EXPECT_STREQ("SHFE", r.ExchangeID);
    // The six leading blanks belong to the order number and must reach the front untrimmed.
    EXPECT_STREQ("      100234", r.OrderSysID);
    EXPECT_EQ('0', r.ActionFlag);
    EXPECT_DOUBLE_EQ(0.0, r.LimitPrice);
    EXPECT_EQ(0, r.VolumeChange);
    EXPECT_STREQ("8001", r.UserID);
    EXPECT_STREQ("cu1405", r.InstrumentID);
    EXPECT_TRUE(host->entries().empty());
}

// The first character is dropped as the marker, whatever it is, and the rest is right-aligned over
// twelve zeros. "X 12" leaves " 12", three characters, so nine zeros precede it and the blank
// stays. A lone marker and an empty code both give twelve zeros, and twelve characters leave no
// room for padding.
TEST_F(OrderAction, CancelRightAlignsTheOrderReference) {
    static const struct {
        const char* localSystemCode;
        const char* orderRef;
    } cases[] = {
        {"G123", "000000000123"},          {"G", "000000000000"},    {"", "000000000000"},
        {"G123456789012", "123456789012"}, {"X 12", "000000000 12"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(0, adapter->cancelOrder(cancelCommand(c.localSystemCode))) << c.localSystemCode;
        const CThostFtdcInputOrderActionField r = lastAction();
        // Thirteen bytes cover the twelve characters and the terminating NUL.
        EXPECT_EQ(0, std::memcmp(c.orderRef, r.OrderRef, 13)) << c.localSystemCode;
    }
}

// Field 21 becomes LimitPrice and field 20 VolumeChange. Numbers stop at the first character that
// does not fit: "2.9" gives 2, "3510.5x" gives 3510.5, and empty or digitless text gives 0, which
// is still sent.
TEST_F(OrderAction, ModifyFillsTheRecordLeavingTheIdentityEmpty) {
    static const struct {
        const char* name;
        CommandFields fields;
        double price;
        int volume;
    } cases[] = {
        {"price and quantity", {{21, "3510"}, {20, "2"}}, 3510.0, 2},
        {"empty price", {{21, ""}, {20, "3"}}, 0.0, 3},
        {"decimal price, blank quantity", {{21, "3510.5"}, {20, " 4"}}, 3510.5, 4},
        {"empty quantity, zero fraction", {{21, "3510.0"}, {20, ""}}, 3510.0, 0},
        // Read as atoi and atof read them, never refused.
        {"padded quantity and price", {{21, "3510 "}, {20, "2 "}}, 3510.0, 2},
        {"fractional quantity, price with a tail", {{21, "3510.5x"}, {20, "2.9"}}, 3510.5, 2},
        {"quantity without digits", {{21, "3510"}, {20, "abc"}}, 3510.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, adapter->modifyOrder(modifyCommand("G123", c.fields)));
        const auto actions = front->orderActions();
        // Refers into the local list, so that list has to stay alive for the checks below.
        const CThostFtdcInputOrderActionField& r = actions.back().record;
        EXPECT_STREQ("", r.BrokerID);
        EXPECT_STREQ("", r.InvestorID);
        EXPECT_STREQ("", r.UserID);
        EXPECT_STREQ("", r.InstrumentID);
        EXPECT_STREQ("123", r.OrderRef);
        EXPECT_EQ(actions.back().requestID, r.RequestID);
        EXPECT_EQ(7, r.FrontID);
        EXPECT_EQ(-12345, r.SessionID);
        EXPECT_STREQ("SHFE", r.ExchangeID);
        EXPECT_STREQ("      100234", r.OrderSysID);
        // '3' is the API's modify flag; a cancel carries '0', the delete flag.
        EXPECT_EQ('3', r.ActionFlag);
        EXPECT_DOUBLE_EQ(c.price, r.LimitPrice);
        EXPECT_EQ(c.volume, r.VolumeChange);
    }
}

// Result -1 is reported to the host as 20002, and the -2 and -3 cases as 20000. The message
// repeats the command's own header fields around that code. As the return value is 0 in these
// cases too, the message is how the host learns of the failure.
TEST_F(OrderAction, RefusedCallIsReportedAndStillReturnsZero) {
    static const struct {
        bool cancel;
        int result;
        const char* message;
        const char* log;
    } cases[] = {
        {true, -1, "CANCEL01@G123@h2@h3@20002@h5@SHFE&", "ErrorCode=[-1], ErrorMsg=[API接口网络连接失败]\n"},
        {true, -3, "CANCEL01@G123@h2@h3@20000@h5@SHFE&", "ErrorCode=[-3], ErrorMsg=[每秒发送请求数超过许可数]\n"},
        {false, -2, "MODIFY01@G123@h2@h3@20000@h5@SHFE&", "ErrorCode=[-2], ErrorMsg=[未处理请求超过许可数]\n"},
        {false, -1, "MODIFY01@G123@h2@h3@20002@h5@SHFE&", "ErrorCode=[-1], ErrorMsg=[API接口网络连接失败]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The entry count below is per case, so the previous case's two entries must go first.
        host->clear();
        front->queueResult("ReqOrderAction", c.result);
        EXPECT_EQ(0, c.cancel ? adapter->cancelOrder(cancelCommand()) : adapter->modifyOrder(modifyCommand()));
        const auto entries = host->entries();
        ASSERT_EQ(2u, entries.size());
        EXPECT_EQ(RecordingHost::Kind::Message, entries[0].kind);
        EXPECT_EQ(c.message, entries[0].text);
        EXPECT_EQ(RecordingHost::Kind::Log, entries[1].kind);
        EXPECT_EQ(c.log, entries[1].text);
    }
}

// Limits are checked before a request number is taken. A command of 17 fields ends at index 16, so
// a cancel, which reads index 17, needs 18; a modify reads index 21 and needs 22. The order number
// is field 15 in a cancel but field 13 in a modify. These refusals carry 20014 for a cancel and
// 20016 for a modify, unlike the 20000 and 20002 of a call the API turned down.
TEST_F(OrderAction, CommandsThatCannotBeSentAreRefusedBeforeAnything) {
    static const struct {
        const char* name;
        bool cancel;
        std::string command;
        const char* message;
        const char* problemStart;
    } cases[] = {
        {"cancel: too short for field 17", true, cancelCommand("G123", {}, 17), "CANCEL01@G123@h2@h3@20014@h5@SHFE&",
         "cancelOrder: the command holds 17 fields, the operation reads 18"},
        {"cancel: reference of 13", true, cancelCommand("G1234567890123"),
         "CANCEL01@G1234567890123@h2@h3@20014@h5@SHFE&",
         "cancelOrder: order reference '1234567890123' is 13 characters, OrderRef holds 12"},
        {"cancel: exchange of 9", true, cancelCommand("G123", {{6, "SHFE12345"}}),
         "CANCEL01@G123@h2@h3@20014@h5@SHFE12345&", "cancelOrder: ExchangeID 'SHFE12345' is 9 characters"},
        {"cancel: order number of 21", true, cancelCommand("G123", {{15, std::string(21, '7')}}),
         "CANCEL01@G123@h2@h3@20014@h5@SHFE&", "cancelOrder: OrderSysID '777777777777777777777' is 21 characters"},
        {"modify: too short for field 21", false, modifyCommand("G123", {}, 21), "MODIFY01@G123@h2@h3@20016@h5@SHFE&",
         "modifyOrder: the command holds 21 fields, the operation reads 22"},
        {"modify: reference of 13", false, modifyCommand("G1234567890123"),
         "MODIFY01@G1234567890123@h2@h3@20016@h5@SHFE&", "modifyOrder: order reference '1234567890123'"},
        {"modify: exchange of 9", false, modifyCommand("G123", {{6, "SHFE12345"}}),
         "MODIFY01@G123@h2@h3@20016@h5@SHFE12345&", "modifyOrder: ExchangeID 'SHFE12345' is 9 characters"},
        {"modify: order number of 21", false, modifyCommand("G123", {{13, std::string(21, '7')}}),
         "MODIFY01@G123@h2@h3@20016@h5@SHFE&", "modifyOrder: OrderSysID '777777777777777777777'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        const auto numbersBefore = front->requestIDs();
        EXPECT_EQ(0, c.cancel ? adapter->cancelOrder(c.command) : adapter->modifyOrder(c.command));
        // An unchanged list shows that the refused command used up no request number.
        EXPECT_EQ(numbersBefore, front->requestIDs());
        EXPECT_TRUE(front->orderActions().empty());
        const auto entries = host->entries();
        ASSERT_EQ(2u, entries.size());
        EXPECT_EQ(RecordingHost::Kind::Message, entries[0].kind);
        EXPECT_EQ(c.message, entries[0].text);
        EXPECT_EQ(RecordingHost::Kind::Log, entries[1].kind);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(0u, entries[1].text.rfind(c.problemStart, 0)) << entries[1].text;
        EXPECT_TRUE(entries[1].text.ends_with("; refused")) << entries[1].text;
    }
}

// The front finds an order by ExchangeID and OrderSysID: a cancel of an
// instrument the maps lack (an INE or GFEX one) is sent without instrument,
// and the front's answer is the host's answer.
TEST_F(OrderAction, CancelOfAnUnmappedContractIsSentWithoutInstrument) {
    // Field 6 is the exchange and field 17 the contract; both are replaced so that the lookup
    // finds nothing.
    ASSERT_EQ(0, adapter->cancelOrder(cancelCommand("G123", {{6, "INE"}, {17, "INE-sc2501"}})));
    const CThostFtdcInputOrderActionField r = lastAction();
    EXPECT_STREQ("", r.InstrumentID);
    EXPECT_STREQ("INE", r.ExchangeID);
    EXPECT_STREQ("      100234", r.OrderSysID);
    EXPECT_STREQ("000000000123", r.OrderRef);
    EXPECT_TRUE(host->entries().empty());
    front->deliver([](CThostFtdcTraderSpi& spi) {
        CThostFtdcInputOrderActionField action{};
        std::snprintf(action.OrderRef, sizeof action.OrderRef, "%s", "000000000123");
        action.ActionFlag = THOST_FTDC_AF_Delete;
        CThostFtdcRspInfoField info{};
        info.ErrorID = 25;
        spi.OnRspOrderAction(&action, &info, 9, true);
    });
    // The answer must have been delivered before the host's messages are read.
    front->waitIdle();
    // The answer's zero-padded reference comes back as the host's own code: "000000000123" becomes
    // "G123".
    EXPECT_EQ(std::vector<std::string>{"CANCEL01@G123@@@20014@@@@\x01"}, host->messages());
}

// Eight characters of exchange and twenty of order number are the longest accepted; nine and
// twenty-one are refused in the test above.
TEST_F(OrderAction, IdentifiersOfFullWidthAreSent) {
    const std::string sysID(20, '9');
    ASSERT_EQ(0, adapter->cancelOrder(cancelCommand("G1", {{6, "ABCDEFGH"}, {15, sysID}})));
    const CThostFtdcInputOrderActionField r = lastAction();
    EXPECT_STREQ("ABCDEFGH", r.ExchangeID);
    EXPECT_EQ(sysID, r.OrderSysID);
}

}  // namespace
