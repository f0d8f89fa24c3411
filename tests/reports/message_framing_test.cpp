// The layout-A header, the layout-B failure message and the date rewrite.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reports/bounded_buffer_check.h"
#include "reports/message_framing.h"

namespace {

// Holds the framing builders to literal text: the header, the failure message and the date
// rewrite. Header cases go through one helper, which builds into a zeroed 512-byte buffer and
// returns the text up to its first NUL, passing the builder's own length out separately so that a
// test can compare the two. The closing test runs both message builders over a range of buffer
// sizes, where the text is cut but the returned length must stay the same.
std::string header(const char* type, std::string_view ref, const char* code, std::size_t* length = nullptr) {
    char buf[512] = {};
    const std::size_t n = makeHeader(buf, sizeof buf, type, ref, code);
    if (length != nullptr) *length = n;
    return buf;
}

// Leading blanks and zeros are dropped, then a G goes in front unless a capital G already leads
// what is left: "00G7" gives G7, "g7" gives Gg7, and a reference of nothing but zeros leaves the
// bare G.
TEST(MessageFraming, HeaderCarriesTheLocalSystemCode) {
    static const struct {
        const char* ref;
        const char* text;
    } cases[] = {
        {"000000000123", "ORDER001@G123@@@00000@@@@\x01"},
        {"123", "ORDER001@G123@@@00000@@@@\x01"},
        {"  0 12", "ORDER001@G12@@@00000@@@@\x01"},
        {"1002", "ORDER001@G1002@@@00000@@@@\x01"},
        {"000000000000", "ORDER001@G@@@00000@@@@\x01"},
        {"  ", "ORDER001@G@@@00000@@@@\x01"},
        {"", "ORDER001@G@@@00000@@@@\x01"},
        {"G7", "ORDER001@G7@@@00000@@@@\x01"},
        {"00G7", "ORDER001@G7@@@00000@@@@\x01"},
        {"g7", "ORDER001@Gg7@@@00000@@@@\x01"},
    };
    for (const auto& c : cases) {
        std::size_t length = 0;
        const std::string text = header("ORDER001", c.ref, "00000", &length);
        EXPECT_EQ(c.text, text) << c.ref;
        EXPECT_EQ(text.size(), length) << c.ref;
        // One separator follows the type, three the system code and four the answer code, even
        // when the reference is empty.
        EXPECT_EQ(8, std::count(text.begin(), text.end(), '@')) << c.ref;
        EXPECT_EQ(std::string::npos, text.find('&')) << c.ref;
    }
}

// The sum is 8 for the type, 1, 4 for G123, 3, 5 for the answer code, 4, and 1 for the closing
// 0x01 byte.
TEST(MessageFraming, HeaderOfTheExampleAnswerIs26Bytes) {
    std::size_t length = 0;
    const std::string text = header("ORDER001", "000000000123", "00000", &length);
    EXPECT_EQ(26u, length);
    EXPECT_EQ(std::string("ORDER001@G123@@@00000@@@@") + '\x01', text);
    EXPECT_EQ(std::string("CANCEL01@G123@@@20014@@@@") + '\x01', header("CANCEL01", "123", "20014"));
}

// The code takes the place of field 4, so "ignored" does not appear in the text; the other six
// fields are echoed, empty ones included, and '&' ends the message.
TEST(MessageFraming, ErrorMessageEchoesTheHeaderBlock) {
    static const struct {
        std::vector<std::string> header;
        const char* code;
        const char* text;
    } cases[] = {
        {{"a", "b", "c", "d", "e", "f", "g"}, "20002", "a@b@c@d@20002@f@g&"},
        {{"", "", "", "", "", "", ""}, "20000", "@@@@20000@@&"},
        {{"ORDER001", "G123", "x y", "", "ignored", "5", "SHFE"}, "20014", "ORDER001@G123@x y@@20014@5@SHFE&"},
    };
    for (const auto& c : cases) {
        // The table takes writable char pointers, so the const case is copied; the copy must
        // outlive the call.
        std::vector<std::string> fields = c.header;
        char* table[7];
        for (std::size_t i = 0; i < 7; ++i) table[i] = fields[i].data();
        char buf[256] = {};
        const std::size_t length = makeErrorMessage(buf, sizeof buf, table, c.code);
        EXPECT_STREQ(c.text, buf);
        EXPECT_EQ(std::strlen(c.text), length);
    }
}

TEST(MessageFraming, ErrorMessageTellsItsFullLengthWhenCut) {
    std::string longField(300, 'x');
    std::string empty;
    char* table[7] = {longField.data(), empty.data(), empty.data(), empty.data(),
                      empty.data(),     empty.data(), empty.data()};
    char buf[256] = {};
    // 300 for the long field, 6 separators, 5 for the code and 1 for '&' make 312, although 255
    // characters and a NUL are all the buffer holds.
    EXPECT_EQ(300u + 6 + 5 + 1, makeErrorMessage(buf, sizeof buf, table, "20000"));
    EXPECT_EQ(255u, std::strlen(buf));
}

TEST(MessageFraming, DatesRewrittenAsYearMonthDay) {
    static const struct {
        const char* front;
        const char* text;
    } cases[] = {
        {"20140305", "2014-03-05"},
        {"19991231", "1999-12-31"},
        {"2014030", "2014030"},  // not eight characters: copied as it stands
        {"", ""},
    };
    for (const auto& c : cases) {
        char out[16];
        // The filler makes a stray terminator visible: out[n] must still be '#', and the text is
        // therefore read by its returned length.
        std::memset(out, '#', sizeof out);
        const std::size_t n = formatDate(out, c.front);
        EXPECT_EQ(c.text, std::string(out, n)) << c.front;
        EXPECT_EQ('#', out[n]) << c.front;  // no NUL written
    }
}

TEST(MessageFraming, BuildersNeverWritePastTheirBuffer) {
    expectBoundedAtEverySize(std::string("CANCEL01@G123@@@20014@@@@") + '\x01', [](char* buf, std::size_t size) {
        EXPECT_EQ(26u, makeHeader(buf, size, "CANCEL01", "000000000123", "20014"));
    });
    std::string f[7] = {"ORDER001", "G123", "h2", "h3", "h4", "h5", "SHFE"};
    char* table[7];
    for (int i = 0; i < 7; ++i) table[i] = f[i].data();
    const std::string whole = "ORDER001@G123@h2@h3@20002@h5@SHFE&";
    // Field 4, "h4", is missing from the expected text because the code replaces it.
    expectBoundedAtEverySize(whole, [&](char* buf, std::size_t size) {
        EXPECT_EQ(whole.size(), makeErrorMessage(buf, size, table, "20002"));
    });
}

}  // namespace
