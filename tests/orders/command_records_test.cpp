// Cutting command lines into fields: separators, empty fields, blanks, the
// field table's capacity, the number reading, reverse() and setGTCInfo().
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orders/CCancelInfo.h"
#include "orders/CModifyInfo.h"
#include "orders/COrderInfo.h"
#include "orders/command_lines.h"
#include "base/number_reading.h"

namespace {

// Copies out the fields that the table holds. fieldCount() counts the fields of the whole text,
// which may be more than FIELD_CNT, so the loop stops at the smaller of the two: 35 fields in the
// text give the 29 kept ones.
std::vector<std::string> fieldsOf(COrderInfo& order) {
    std::vector<std::string> out;
    const int n = order.fieldCount() < COrderInfo::FIELD_CNT ? order.fieldCount() : COrderInfo::FIELD_CNT;
    for (int i = 0; i < n; ++i) out.push_back(order.getHeader()[i]);
    return out;
}

// n separators make n + 1 fields, wherever they stand: "A@" has an empty second field, "&" has two
// empty ones and "" still has one. Blanks belong to their field and are not trimmed.
TEST(CommandRecords, CutsAtEitherSeparatorKeepingEmptyFieldsAndBlanks) {
    static const struct {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"A@B&C", {"A", "B", "C"}},
        {"A@@C", {"A", "", "C"}},
        {"A@", {"A", ""}},
        {"A", {"A"}},
        {"", {""}},
        {"&", {"", ""}},
        {" 1@ x @", {" 1", " x ", ""}},
    };
    for (const auto& c : cases) {
        COrderInfo order(c.text);
        EXPECT_EQ(c.fields, fieldsOf(order)) << c.text;
        EXPECT_EQ(static_cast<int>(c.fields.size()), order.fieldCount()) << c.text;
    }
}

// A short command reads as "" at the missing indices, not as a null pointer, so the accessors can
// be called before the field count is known. "c" and "m" hold just field 0, while the accessors
// tried here read fields 15, 17 and 21.
TEST(CommandRecords, IndicesPastTheLastFieldReadEmpty) {
    COrderInfo order("A@B");
    for (int i = 2; i < COrderInfo::FIELD_CNT; ++i) EXPECT_STREQ("", order.field(i)) << i;
    CCancelInfo cancel("c");
    EXPECT_STREQ("", cancel.getCode());
    EXPECT_STREQ("", cancel.getOrderNo());
    CModifyInfo modify("m");
    EXPECT_STREQ("", modify.getModifyPrice());
}

// A null text gives the same single empty field as "".
TEST(CommandRecords, NullTextReadsAsEmpty) {
    COrderInfo order(nullptr);
    EXPECT_EQ(1, order.fieldCount());
    EXPECT_STREQ("", order.field(0));
}

// The text runs from f0 to f34. The count still tells all 35, which lets a caller see that the
// command is longer than the table, while the tables end at f28 for an order, f25 for a cancel and
// f26 for a modify.
TEST(CommandRecords, KeepsTheFirstFieldCntFieldsOfALongerCommand) {
    std::string text;
    for (int i = 0; i < 35; ++i) text += (i ? "@f" : "f") + std::to_string(i);
    COrderInfo order(text.c_str());
    EXPECT_EQ(35, order.fieldCount());
    EXPECT_STREQ("f28", order.field(COrderInfo::FIELD_CNT - 1));  // cut at its own separator
    CCancelInfo cancel(text.c_str());
    EXPECT_STREQ("f25", cancel.getHeader()[CCancelInfo::FIELD_CNT - 1]);
    CModifyInfo modify(text.c_str());
    EXPECT_STREQ("f26", modify.getHeader()[CModifyInfo::FIELD_CNT - 1]);
    // reverse() brings back the fields beyond the table too, up to f34. The result equals the
    // input because this text was joined with '@' alone.
    order.reverse();
    EXPECT_EQ(text, order.text());
}

// The values name their own index, so an accessor that reads a wrong field shows which one it
// took. The order number stands in field 15 of a cancel but in field 13 of a modify.
TEST(CommandRecords, AccessorsReadTheirFields) {
    const std::string cancelText = cancelCommand("G77", {{6, "DCE"}, {15, "no15"}, {17, "code17"}});
    CCancelInfo cancel(cancelText.c_str());
    EXPECT_STREQ("G77", cancel.getLocalSystemCode());
    EXPECT_STREQ("DCE", cancel.getHExchangeCode());
    EXPECT_STREQ("no15", cancel.getOrderNo());
    EXPECT_STREQ("code17", cancel.getCode());
    const std::string modifyText = modifyCommand("G78", {{6, "CZCE"}, {13, "no13"}, {20, "q20"}, {21, "p21"}});
    CModifyInfo modify(modifyText.c_str());
    EXPECT_STREQ("G78", modify.getLocalSystemCode());
    EXPECT_STREQ("CZCE", modify.getHExchangeCode());
    EXPECT_STREQ("no13", modify.getOrderNo());
    EXPECT_STREQ("q20", modify.getModifyNumber());
    EXPECT_STREQ("p21", modify.getModifyPrice());
    // "2" differs from the "1" that newOrder() puts in field 25, so reading the neighbour would
    // fail.
    const std::string orderText = newOrder("G1", {{24, "2"}});
    COrderInfo order(orderText.c_str());
    EXPECT_STREQ("2", order.getValidDate());
}

// One character replaces another, so the length stays 7 and the two empty fields at the end
// survive. The '&' is not restored: a text that held one comes back different from its input.
TEST(CommandRecords, ReverseWritesEverySeparatorAsAt) {
    COrderInfo order("A@B&C@@");
    order.reverse();
    EXPECT_STREQ("A@B@C@@", order.text());
    EXPECT_EQ(7, order.textLength());
}

TEST(CommandRecords, SetGTCInfoReadsFieldsTwentySixToTwentyEight) {
    static const struct {
        const char* key;
        int32_t expected;
    } cases[] = {{"17", 17}, {"x17", 0}, {" -5", -5}, {"", 0}};
    for (const auto& c : cases) {
        // 29 fields, because the 26 of newOrder() end at index 25, before the three fields read
        // here.
        const std::string text = commandLine(29, {{26, "20140305"}, {27, "gtc-two"}, {28, c.key}});
        COrderInfo order(text.c_str());
        // An unreadable or empty key does not make the call fail; it leaves the key at 0, so 0
        // does not tell a missing key from a bad one.
        ASSERT_TRUE(order.setGTCInfo()) << c.key;
        EXPECT_STREQ("20140305", order.m_gtcInfo1);
        EXPECT_STREQ("gtc-two", order.m_gtcInfo2);
        EXPECT_EQ(c.expected, order.m_gtcKey) << c.key;
    }
}

TEST(CommandNumbers, ReadAsTheCLibraryReadsThem) {
    static const struct {
        const char* text;
        int32_t whole;
        double price;
    } cases[] = {
        {" 5", 5, 5.0},
        {"5 ", 5, 5.0},
        {"5\t", 5, 5.0},
        {"abc", 0, 0.0},
        {"3500.5abc", 3500, 3500.5},
        {"-2", -2, -2.0},
        {"+7x", 7, 7.0},
        {"", 0, 0.0},
        {"3456.8", 3456, 3456.8},
        {"1e3", 1, 1000.0},
        {"\t12", 12, 12.0},
        {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.whole, readWhole(c.text)) << c.text;
        EXPECT_DOUBLE_EQ(c.price, readPrice(c.text)) << c.text;
    }
}

// The limits are tried from both sides. "abc" fits because it reads as 0; whether it is a number
// at all is for shapeOf() to tell. The twenty nines overflow 64 bits as well, so a check made
// through a 64-bit value must not wrap.
TEST(CommandNumbers, WholeNumbersBeyond32BitsAreTold) {
    static const struct {
        const char* text;
        bool fits;
    } cases[] = {{"2147483647", true},   {"-2147483648", true}, {"2147483648", false},
                 {"-2147483649", false}, {"abc", true},         {"99999999999999999999", false}};
    for (const auto& c : cases) EXPECT_EQ(c.fits, wholeFits32(c.text)) << c.text;
}

// Unlike readWhole(), an overflow gives 0 and not the 32-bit limit: a clamped "999999999999" would
// look the same as the genuine number 2147483647. Leading zeros are dropped, so a reference padded
// to 12 characters gives its plain number.
TEST(CommandNumbers, OrderNumberIsZeroWhenItDoesNotFit) {
    static const struct {
        const char* ref;
        int32_t number;
    } cases[] = {{"123", 123}, {"000000000123", 123}, {"abc", 0}, {"999999999999", 0}, {"2147483647", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(c.number, readOrderNumber(c.ref)) << c.ref;
}

}  // namespace

namespace {

// What atof makes of the text.
double cPrice(const char* text) { return std::strtod(text, nullptr); }

}  // namespace

TEST(CommandNumbers, PricesMatchTheCLibraryBitForBit) {
    // Among the texts are ones where a shortcut would slip: 9007199254740993 lies halfway between
    // two doubles, 4.9e-324 is the smallest subnormal, and 1e400 and 1e-400 leave the range at
    // either end.
    static const char* const texts[] = {
        ".5",
        "5.",
        "-.25",
        "+.5e2",
        "1e-3",
        "1E+3",
        "2.5e",
        "3.e1x",
        "0x10",
        "0x1p3",
        "inf",
        "-INF",
        "nan",
        "infinity",
        "1e400",
        "-1e400",
        "1e-400",
        "1.7976931348623157e308",
        "4.9e-324",
        "0.1234567890123456789",
        "123456789012345678901234567890",
        "-0",
        "-0.0",
        "12,5",
        "  \n 7.25",
        "00012.5000",
        "3500.60",
        "1.0000001",
        "9007199254740993",
        "0.30000000000000004",
        "75020",
        "52300.5",
        "1.",
    };
    for (const char* text : texts) {
        const double expected = cPrice(text);
        const double actual = readPrice(text);
        // NaN is tested by kind, since its bit pattern may differ between two correct readings.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << text;
        } else {
            // Comparing bytes tells -0.0 from 0.0, which == would call equal.
            EXPECT_EQ(0, std::memcmp(&expected, &actual, sizeof expected)) << text << ": " << actual;
        }
    }
}

TEST(CommandRecords, CutFindsEverySeparatorWhereverItStands) {
    // Long texts with separators at every offset, so that every position of a
    // word-wise scan is crossed; the fields must be those of a plain cut.
    for (std::size_t gap = 1; gap <= 19; ++gap) {
        std::string text;
        std::vector<std::string> expected(1);
        for (std::size_t i = 0; i < 240; ++i) {
            const bool separator = i % gap == gap - 1;
            const char c = separator ? (i % 2 ? '@' : '&') : static_cast<char>('a' + i % 26);
            text += c;
            if (separator) {
                expected.emplace_back();
            } else {
                expected.back() += c;
            }
        }
        COrderInfo order(text.c_str());
        ASSERT_EQ(static_cast<int>(expected.size()), order.fieldCount()) << gap;
        for (int i = 0; i < COrderInfo::FIELD_CNT && i < order.fieldCount(); ++i) {
            EXPECT_EQ(expected[std::size_t(i)], order.field(i)) << "gap " << gap << " field " << i;
        }
    }
}
