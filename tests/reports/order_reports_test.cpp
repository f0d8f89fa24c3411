// Order and trade notices through the front's thread: which notice gives
// which report, the log lines, and absent records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/adapter_fixture.h"
#include "support/copper_contract.h"
#include "support/records.h"

using namespace testsupport;

namespace {

using Kind = RecordingHost::Kind;

// Sends order and trade notices into the adapter's callbacks through the front and checks what the
// recording host collected. Each test delivers, waits until the front is idle and only then reads
// the host, because delivery and checks run on different threads. Set-up maps the copper contract,
// which the expected reports name as SQ-cu1405, and then clears the host, so that counts cover
// only the test's own notices.
class OrderReports : public AdapterFixture {
protected:
    void SetUp() override {
        AdapterFixture::SetUp();
        mapCopperContract();
        host->clear();
    }

    void deliverOrder(const CThostFtdcOrderField& order) {
        front->deliver([order](CThostFtdcTraderSpi& spi) {
            // The captured order is const inside the lambda, while the callback takes a pointer to
            // a record it could change, so it gets a local copy.
            CThostFtdcOrderField copy = order;
            spi.OnRtnOrder(&copy);
        });
        front->waitIdle();
    }
};

TEST_F(OrderReports, WorkedExamplesReachTheHostByteForByte) {
    deliverOrder(exampleOrder());
    deliverOrder(exampleCancelledOrder());
    front->deliver([](CThostFtdcTraderSpi& spi) {
        CThostFtdcTradeField trade = exampleTrade();
        spi.OnRtnTrade(&trade);
    });
    front->waitIdle();
    const auto entries = host->entries();
    // The order gives a log line and a message, the cancellation two log lines and a message, and
    // the trade a message alone: 2 + 3 + 1.
    ASSERT_EQ(6u, entries.size());
    EXPECT_EQ("OnRtnOrder() - OrderStatus:3 OrderRef:123", entries[0].text);
    EXPECT_EQ(kExampleOrderReport, entries[1].text);
    EXPECT_EQ("OnRtnOrder() - OrderStatus:5 OrderRef:123", entries[2].text);
    EXPECT_EQ(Kind::Log, entries[3].kind);
    EXPECT_EQ("onrtnorder撤单返回", entries[3].text);
    EXPECT_EQ(Kind::Message, entries[4].kind);
    EXPECT_EQ(kExampleCancelReport, entries[4].text);
    EXPECT_EQ(Kind::Message, entries[5].kind);
    EXPECT_EQ(kExampleTradeReport, entries[5].text);
}

// Status 'a' is reported only when the record carries an exchange order number; '4', 'b' and 'c'
// leave just their log line.
TEST_F(OrderReports, StatusDecidesTheReport) {
    static const struct {
        char status;
        const char* orderSysID;
        const char* reportStart;  // null: no message
    } cases[] = {
        {'0', "      100234", "ORDER001@G123@@@00000@@@@\x01"},
        {'1', "      100234", "ORDER001@G123@@@00000@@@@\x01"},
        {'2', "      100234", "ORDER001@G123@@@00000@@@@\x01"},
        {'3', "      100234", "ORDER001@G123@@@00000@@@@\x01"},
        {'a', "      100234", "ORDER001@G123@@@00000@@@@\x01"},
        {'a', "", nullptr},
        {'5', "      100234", "CANCEL01@G123@@@00000@@@@\x01"},
        {'4', "      100234", nullptr},
        {'b', "      100234", nullptr},
        {'c', "      100234", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.status) + c.orderSysID);
        host->clear();
        CThostFtdcOrderField order = exampleOrder();
        order.OrderStatus = c.status;
        // The zero-padded reference shows that the header shortens it to G123 while the log line
        // keeps it as received.
        setField(order.OrderRef, "000000000123");
        setField(order.OrderSysID, c.orderSysID);
        deliverOrder(order);
        const auto logs = host->logs();
        ASSERT_FALSE(logs.empty());
        EXPECT_EQ(std::string("OnRtnOrder() - OrderStatus:") + c.status + " OrderRef:000000000123", logs[0]);
        EXPECT_EQ(c.status == '5' ? 2u : 1u, logs.size());
        const auto messages = host->messages();
        if (c.reportStart == nullptr) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(1u, messages.size());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(0u, messages[0].rfind(c.reportStart, 0));
        if (c.status != '5') {
            // The tail is 11 characters long, for example "@@3@@@0@1@1", and carries the status
            // through unchanged.
            EXPECT_EQ(std::string("@@") + c.status + "@@@0@1@1", messages[0].substr(messages[0].size() - 11));
        }
    }
}

TEST_F(OrderReports, NoticesAreNeverMergedOrFiltered) {
    // Two identical notices must give two identical messages.
    deliverOrder(exampleOrder());
    deliverOrder(exampleOrder());
    const std::vector<std::string> expected(2, kExampleOrderReport);
    EXPECT_EQ(expected, host->messages());
}

TEST_F(OrderReports, AbsentRecordsAreLoggedNotRead) {
    front->deliver([](CThostFtdcTraderSpi& spi) {
        spi.OnRtnOrder(nullptr);
        spi.OnRtnTrade(nullptr);
    });
    front->waitIdle();
    EXPECT_TRUE(host->messages().empty());
    const std::vector<std::string> expected = {"OnRtnOrder() - order notice without its record",
                                               "OnRtnTrade() - trade notice without its record"};
    EXPECT_EQ(expected, host->logs());
}

TEST_F(OrderReports, TradeNoticeWritesNoLogLine) {
    front->deliver([](CThostFtdcTraderSpi& spi) {
        CThostFtdcTradeField trade = exampleTrade();
        // Padding the reference must not change the report: it still equals the one for "123".
        setField(trade.OrderRef, "000000000123");
        spi.OnRtnTrade(&trade);
    });
    front->waitIdle();
    EXPECT_TRUE(host->logs().empty());
    ASSERT_EQ(1u, host->messages().size());
    EXPECT_EQ(kExampleTradeReport, host->messages()[0]);
}

}  // namespace
