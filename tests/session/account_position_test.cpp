// Account and position answers: each record as one '@'-joined event text,
// the end events, the error log lines, and records too long for 1023 bytes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "base/record_field.h"
#include "refdata/code_map.h"
#include "support/adapter_fixture.h"

namespace {

// Gives each test a code map with one instrument, cu1405 on SHFE, so that known and unknown
// instruments can be told apart in position texts.
class AccountPositionTest : public AdapterFixture {
protected:
    void SetUp() override {
        AdapterFixture::SetUp();
        CThostFtdcInstrumentField cu{};
        copyRecordField(cu.ExchangeID, "SHFE");
        copyRecordField(cu.InstrumentID, "cu1405");
        makeCodeMap(&cu);
        // Drops whatever the set-up caused, so each test sees only its own events and logs.
        host->clear();
    }

    std::vector<Event> events() const { return host->eventList(); }

    // Waits after delivering, so the expectations that follow read a finished list.
    void deliverAndWait(std::function<void(CThostFtdcTraderSpi&)> callback) {
        front->deliver(std::move(callback));
        front->waitIdle();
    }
};

CThostFtdcRspInfoField rspInfo(int errorID, const char* message) {
    CThostFtdcRspInfoField info{};
    info.ErrorID = errorID;
    copyRecordField(info.ErrorMsg, message);
    return info;
}

// Money field number n (counting from 1 in the text) holds n + 0.25;
// CloseProfit is negative and Balance is 100000.5.
CThostFtdcTradingAccountField account() {
    // Zeroed first, so the text fields end in a NUL and no value depends on stack contents.
    CThostFtdcTradingAccountField a{};
    copyRecordField(a.BrokerID, "9999");
    copyRecordField(a.AccountID, "8001");
    double* money[] = {&a.PreMortgage,  &a.PreCredit,        &a.PreDeposit, &a.PreBalance, &a.PreMargin,
                       &a.InterestBase, &a.Interest,         &a.Deposit,    &a.Withdraw,   &a.FrozenMargin,
                       &a.FrozenCash,   &a.FrozenCommission, &a.CurrMargin, &a.CashIn,     &a.Commission,
                       &a.CloseProfit,  &a.PositionProfit,   &a.Balance,    &a.Available,  &a.WithdrawQuota,
                       &a.Reserve};
    // The array follows the order of the text, where these are fields 3 to 23: PreMortgage at i =
    // 0 holds 3.25 and Reserve at i = 20 holds 23.25. A swapped or missing field therefore shows
    // in the text as a number out of sequence.
    for (int i = 0; i < 21; ++i) *money[i] = i + 3 + 0.25;
    // Must follow the loop, which has just put 18.25 here; Balance below likewise replaces 20.25.
    a.CloseProfit = -18.75;
    a.Balance = 100000.5;
    copyRecordField(a.TradingDay, "20140305");
    a.SettlementID = 1;
    a.Credit = 26.25;
    a.Mortgage = 27.25;
    a.ExchangeMargin = 28.25;
    a.DeliveryMargin = 29.25;
    a.ExchangeDeliveryMargin = 30.25;
    return a;
}

// Thirty fields, the doubles with six decimals as %f writes them. It has to be kept in step with
// account().
const char* const kAccountText =
    "9999@8001@3.250000@4.250000@5.250000@6.250000@7.250000@8.250000@9.250000@10.250000@11.250000@"
    "12.250000@13.250000@14.250000@15.250000@16.250000@17.250000@-18.750000@19.250000@100000.500000@"
    "21.250000@22.250000@23.250000@20140305@1@26.250000@27.250000@28.250000@29.250000@30.250000";

// Numbered like account(): most values show their position in the text. The instrument is a
// parameter because its text depends on the code map.
CThostFtdcInvestorPositionField position(const char* instrument) {
    CThostFtdcInvestorPositionField p{};
    copyRecordField(p.InstrumentID, instrument);
    copyRecordField(p.BrokerID, "9999");
    copyRecordField(p.InvestorID, "8001");
    p.PosiDirection = '3';
    p.HedgeFlag = '1';
    p.PositionDate = '2';
    p.YdPosition = 7;
    p.Position = 8;
    p.LongFrozen = 9;
    // Negative, to show that the sign of an integer field is kept.
    p.ShortFrozen = -10;
    p.LongFrozenAmount = 11.5;
    p.ShortFrozenAmount = 12.5;
    p.OpenVolume = 13;
    p.CloseVolume = 14;
    double* money[] = {&p.OpenAmount,   &p.CloseAmount,    &p.PositionCost,       &p.PreMargin,      &p.UseMargin,
                       &p.FrozenMargin, &p.FrozenCash,     &p.FrozenCommission,   &p.CashIn,         &p.Commission,
                       &p.CloseProfit,  &p.PositionProfit, &p.PreSettlementPrice, &p.SettlementPrice};
    // Fields 15 to 28 of the text: OpenAmount at i = 0 holds 15.5 and SettlementPrice at i = 13
    // holds 28.5.
    for (int i = 0; i < 14; ++i) *money[i] = i + 15 + 0.5;
    copyRecordField(p.TradingDay, "20140305");
    p.SettlementID = 30;
    p.OpenCost = 31.5;
    p.ExchangeMargin = -32.5;
    p.CombPosition = 33;
    p.CombLongFrozen = 34;
    p.CombShortFrozen = 35;
    p.CloseProfitByDate = 36.5;
    p.CloseProfitByTrade = 37.5;
    p.TodayPosition = 38;
    p.MarginRateByMoney = 0.07;
    // Too small for six decimals, so the expected text ends in 0.000000 and not in an exponent
    // form.
    p.MarginRateByVolume = 0.0000004;
    return p;
}

// The position text after its first field.
const char* const kPositionRest =
    "@9999@8001@3@1@2@7@8@9@-10@11.500000@12.500000@13@14@15.500000@16.500000@17.500000@18.500000@19.500000@"
    "20.500000@21.500000@22.500000@23.500000@24.500000@25.500000@26.500000@27.500000@28.500000@20140305@30@"
    "31.500000@-32.500000@33@34@35@36.500000@37.500000@38@0.070000@0.000000";

TEST_F(AccountPositionTest, AccountRecordText) {
    deliverAndWait([](CThostFtdcTraderSpi& spi) {
        CThostFtdcTradingAccountField a = account();
        CThostFtdcRspInfoField info = rspInfo(0, "");
        spi.OnRspQryTradingAccount(&a, &info, 5, true);
    });
    const std::vector<Event> expected = {{NUVTRADE_EVENT_ACCOUNT, kAccountText},
                                         {NUVTRADE_EVENT_ACCOUNT_END, "OnRspQryTradingAccount query completed!"}};
    EXPECT_EQ(expected, events());
    EXPECT_TRUE(host->logs().empty());
}

TEST_F(AccountPositionTest, AccountAnswers) {
    // The cases vary three things on their own: whether a record is there, whether an error is,
    // and whether the answer is the last. A record gives its event even beside an error, a nonzero
    // error gives a log line, and the end event follows the last flag, except that nothing at all
    // gives nothing.
    static const struct {
        const char* what;
        bool record;
        int errorID;  // -1: no response information
        bool last;
        std::vector<Event> events;
        std::vector<std::string> logs;
    } cases[] = {
        {"record, not last", true, 0, false, {{NUVTRADE_EVENT_ACCOUNT, kAccountText}}, {}},
        {"record without response information",
         true,
         -1,
         true,
         {{NUVTRADE_EVENT_ACCOUNT, kAccountText},
          {NUVTRADE_EVENT_ACCOUNT_END, "OnRspQryTradingAccount query completed!"}},
         {}},
        {"error without record",
         false,
         31,
         true,
         {{NUVTRADE_EVENT_ACCOUNT_END, "OnRspQryTradingAccount query completed!"}},
         {"OnRspQryTradingAccount() : code=31 Msg=no account"}},
        {"error with record",
         true,
         31,
         false,
         {{NUVTRADE_EVENT_ACCOUNT, kAccountText}},
         {"OnRspQryTradingAccount() : code=31 Msg=no account"}},
        {"nothing at all", false, -1, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's events, which would otherwise add up.
        host->clear();
        deliverAndWait([&c](CThostFtdcTraderSpi& spi) {
            CThostFtdcTradingAccountField a = account();
            CThostFtdcRspInfoField info = rspInfo(c.errorID, "no account");
            // With -1 the info built above is not passed, so the callback gets a null pointer in
            // its place.
            spi.OnRspQryTradingAccount(c.record ? &a : nullptr, c.errorID >= 0 ? &info : nullptr, 5, c.last);
        });
        EXPECT_EQ(c.events, events());
        EXPECT_EQ(c.logs, host->logs());
    }
}

TEST_F(AccountPositionTest, PositionAnswerOfThreeRecords) {
    // Three separate callbacks form one answer; only the third carries the last flag, so just one
    // end event is expected.
    for (int i = 0; i < 3; ++i) {
        front->deliver([i](CThostFtdcTraderSpi& spi) {
            const char* instruments[] = {"cu1405", "zn1405", "cu1405"};
            CThostFtdcInvestorPositionField p = position(instruments[i]);
            // A nonzero error next to a record, which must leave no log line; the account answer
            // does log in that case.
            CThostFtdcRspInfoField info = rspInfo(17, "ignored with a record");
            spi.OnRspQryInvestorPosition(&p, &info, 6, i == 2);
        });
    }
    front->waitIdle();
    // A known instrument shows its host code, an unknown one its own code.
    const std::vector<Event> expected = {
        {NUVTRADE_EVENT_POSITION, std::string("SQ-cu1405") + kPositionRest},
        {NUVTRADE_EVENT_POSITION, std::string("zn1405") + kPositionRest},
        {NUVTRADE_EVENT_POSITION, std::string("SQ-cu1405") + kPositionRest},
        {NUVTRADE_EVENT_POSITIONS_END, "OnRspQryInvestorPosition query completed!"},
    };
    EXPECT_EQ(expected, events());
    EXPECT_TRUE(host->logs().empty());
}

// A missing record ends the position query at once: the end event is expected even when the last
// flag is false. Any response information is logged, code 0 included, and only a null one leaves
// the log empty.
TEST_F(AccountPositionTest, PositionAnswerWithoutRecord) {
    static const struct {
        const char* what;
        int errorID;  // -1: no response information
        bool last;
        std::vector<std::string> logs;
    } cases[] = {
        {"empty answer", 0, true, {"OnRspQryInvestorPosition() : code=0 Msg=none"}},
        {"error, not last", 12, false, {"OnRspQryInvestorPosition() : code=12 Msg=none"}},
        {"no response information", -1, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host->clear();
        deliverAndWait([&c](CThostFtdcTraderSpi& spi) {
            CThostFtdcRspInfoField info = rspInfo(c.errorID, "none");
            spi.OnRspQryInvestorPosition(nullptr, c.errorID >= 0 ? &info : nullptr, 6, c.last);
        });
        const std::vector<Event> expected = {
            {NUVTRADE_EVENT_POSITIONS_END, "pInvestorPosition is null pointer from callback!"}};
        EXPECT_EQ(expected, events());
        EXPECT_EQ(c.logs, host->logs());
    }
}

TEST_F(AccountPositionTest, TextFieldsWithoutNulAreReadToTheirWidth) {
    deliverAndWait([](CThostFtdcTraderSpi& spi) {
        CThostFtdcTradingAccountField a = account();
        // Fills the whole array, NUL included. Reading on to the next NUL would run into the
        // neighbouring members and show up as extra characters.
        std::memset(a.BrokerID, 'B', sizeof a.BrokerID);
        std::memset(a.AccountID, 'A', sizeof a.AccountID);
        spi.OnRspQryTradingAccount(&a, nullptr, 5, false);
    });
    const auto got = events();
    ASSERT_EQ(1u, got.size());
    // Widths are 11 and 13. The first nine characters of the usual text, "9999@8001", are replaced
    // and the rest from the next '@' on must be unchanged.
    EXPECT_EQ(std::string(11, 'B') + "@" + std::string(13, 'A') + std::string(kAccountText).substr(9), got[0].text);
}

// Splits an event text at '@'.
std::vector<std::string> fieldsOf(const std::string& text) {
    // Starts with one field, so n separators give n + 1 fields and empty ones are kept: "a@@b"
    // gives "a", "" and "b".
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '@')
            fields.emplace_back();
        else
            fields.back().push_back(c);
    }
    return fields;
}

TEST_F(AccountPositionTest, RecordsTooLongForTheBufferReachTheHostWhole) {
    char largest[400];
    std::snprintf(largest, sizeof largest, "%f", -DBL_MAX);
    // A sign, 309 digits, the point and six decimals make 317. The checks on both ends make sure
    // that the digits are printed exactly, as the later comparisons use this text.
    ASSERT_EQ(317u, std::string(largest).size());
    ASSERT_TRUE(std::string(largest).starts_with("-179769313486231570"));
    ASSERT_TRUE(std::string(largest).ends_with("858368.000000"));

    deliverAndWait([](CThostFtdcTraderSpi& spi) {
        CThostFtdcTradingAccountField a = account();
        // Four such values make 1268 characters on their own, already past 1023. They are spread
        // over the record, so a cut anywhere would damage a field that is checked.
        double* money[] = {&a.PreMortgage, &a.Balance, &a.Reserve, &a.ExchangeDeliveryMargin};
        for (double* m : money) *m = -DBL_MAX;
        spi.OnRspQryTradingAccount(&a, nullptr, 5, false);
        // An instrument outside the code map, so the first field is expected to be its own code.
        CThostFtdcInvestorPositionField p = position("zn1405");
        p.OpenAmount = -DBL_MAX;
        p.SettlementPrice = -DBL_MAX;
        p.CloseProfitByTrade = -DBL_MAX;
        p.MarginRateByVolume = -DBL_MAX;
        spi.OnRspQryInvestorPosition(&p, nullptr, 6, false);
    });
    const auto got = events();
    ASSERT_EQ(2u, got.size());

    const std::vector<std::string> accountFields = fieldsOf(got[0].text);
    ASSERT_EQ(30u, accountFields.size());
    EXPECT_GT(got[0].text.size(), 1023u);
    // The places of PreMortgage, Balance, Reserve and ExchangeDeliveryMargin, counted from 1;
    // field 30 is the last, so the end of the text is covered too.
    for (int n : {3, 20, 23, 30}) EXPECT_EQ(largest, accountFields[n - 1]) << "field " << n;
    // Ordinary fields just behind a long one, to show that nothing has shifted.
    EXPECT_EQ("20140305", accountFields[23]);
    EXPECT_EQ("1", accountFields[24]);

    const std::vector<std::string> positionFields = fieldsOf(got[1].text);
    ASSERT_EQ(40u, positionFields.size());
    EXPECT_GT(got[1].text.size(), 1023u);
    // The places of OpenAmount, SettlementPrice, CloseProfitByTrade and MarginRateByVolume, the
    // last being the final field again.
    for (int n : {15, 28, 37, 40}) EXPECT_EQ(largest, positionFields[n - 1]) << "field " << n;
    EXPECT_EQ("zn1405", positionFields[0]);
    // TodayPosition is field 38, directly after a long value, and still holds its own number.
    EXPECT_EQ("38", positionFields[37]);
}

}  // namespace
