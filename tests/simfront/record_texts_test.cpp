// The texts of order and trade records are written by hand for speed: they
// must match what the C library's formats give, at every boundary.
#include "simfront/field_text.h"
#include "simfront/front_number.h"
#include "simfront/order_records.h"
#include "simfront/order_texts.h"
#include "simfront/time_text.h"
#include "wire/clock.h"
#include "wire/text_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The compiler checks each format against its values where it is called.
std::string cFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string cFormat(const char* format, ...) {
    char text[32];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    return text;
}

TEST(RecordTexts, DatesAndTimesMatchTheCFormats) {
    const struct {
        int y, m, d, hh, mm, ss;
    } cases[] = {{2025, 1, 6, 9, 5, 7}, {2025, 1, 6, 0, 0, 0},     {2025, 1, 6, 23, 59, 59},
                 {2025, 1, 7, 0, 0, 0}, {2024, 2, 29, 12, 30, 45}, {2024, 12, 31, 23, 59, 59},
                 {2025, 1, 1, 0, 0, 1}, {1999, 9, 9, 9, 9, 9},     {2025, 1, 6, 10, 0, 0}};
    // In turn, so that a day's text made once is never given for another day.
    for (const auto& c : cases) {
        int64_t ms = wire::chinaTimeMs(c.y, c.m, c.d, c.hh, c.mm, c.ss);
        EXPECT_EQ(simfront::dateText(ms), cFormat("%04d%02d%02d", c.y, c.m, c.d)) << c.y << c.m << c.d;
        EXPECT_EQ(simfront::timeText(ms), cFormat("%02d:%02d:%02d", c.hh, c.mm, c.ss)) << c.hh << c.mm << c.ss;
        // Written into a field: the same text and its NUL, nothing past it.
        char field[12];
        std::memset(field, '#', sizeof field);
        simfront::putTimeText(reinterpret_cast<char(&)[9]>(field), ms);
        EXPECT_EQ(std::string(field), cFormat("%02d:%02d:%02d", c.hh, c.mm, c.ss)) << c.hh << c.mm << c.ss;
        EXPECT_EQ(std::string(field + 9, 3), "###");
        std::memset(field, '#', sizeof field);
        simfront::putDateText(reinterpret_cast<char(&)[9]>(field), ms);
        EXPECT_EQ(std::string(field), cFormat("%04d%02d%02d", c.y, c.m, c.d)) << c.y << c.m << c.d;
        EXPECT_EQ(std::string(field + 9, 3), "###");
    }
}

TEST(RecordTexts, TimesBeforeTheEpochAndAroundMidnightInChinaAreThoseOfTheDay) {
    // Milliseconds since the epoch, UTC: China's day starts at 16:00 UTC.
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {{0, "08:00:00"},
                 {-1, "07:59:59"},
                 {-8LL * 3600 * 1000, "00:00:00"},
                 {-8LL * 3600 * 1000 - 1, "23:59:59"},
                 {16LL * 3600 * 1000 - 1, "23:59:59"},
                 {16LL * 3600 * 1000, "00:00:00"},
                 {999, "08:00:00"}};
    for (const auto& c : cases) {
        TThostFtdcTimeType field;
        simfront::putTimeText(field, c.ms);
        EXPECT_STREQ(field, c.text) << c.ms;
        EXPECT_EQ(simfront::timeText(c.ms), c.text) << c.ms;
    }
}

TEST(RecordTexts, NumbersAreRightAlignedInTwelve) {
    const int cases[] = {0, 7, 100001, 200001, 999999999, INT_MAX, -5, INT_MIN};
    for (int n : cases) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%12d", n);
        EXPECT_EQ(simfront::rightAligned(n), expected) << n;
        // Written into a field: the same twelve places and a NUL, the rest as it was.
        TThostFtdcOrderSysIDType field;
        std::memset(field, '#', sizeof field);
        simfront::putFrontNumber(field, n);
        EXPECT_STREQ(field, expected) << n;
        EXPECT_EQ(std::string(field + 13, sizeof field - 13), std::string(sizeof field - 13, '#')) << n;
    }
}

TEST(RecordTexts, CountedNumbersAreThoseTheFormatGivesEachNumber) {
    // Runs across every carry: into a new place, through several nines, up
    // to the largest numbers an int holds.
    const int starts[] = {0, 1, 8, 95, 99990, 100001, 199995, 999995, 99999995, 999999990, 2147483600};
    for (int start : starts) {
        simfront::FrontCounter counter(start);
        for (int n = start; n < start + 20; ++n) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "%12d", n);
            EXPECT_EQ(counter.value(), n);
            TThostFtdcTradeIDType field;
            std::memset(field, '#', sizeof field);
            counter.take(field);
            EXPECT_STREQ(field, expected) << start << " then " << n;
            EXPECT_EQ(std::string(field + 13, sizeof field - 13), std::string(sizeof field - 13, '#')) << n;
        }
        EXPECT_EQ(counter.value(), start + 20);
    }
}

// Status texts are written with their known length: the field must hold what
// the bounded copy gives, the bytes after the NUL left as they were.
template <std::size_t M>
void expectWrittenAsCopied(const char (&text)[M]) {
    TThostFtdcErrorMsgType written, copied;
    std::memset(written, '#', sizeof written);
    std::memset(copied, '#', sizeof copied);
    simfront::putStatusText(written, text);
    wire::setText(copied, text);
    EXPECT_EQ(std::memcmp(written, copied, sizeof written), 0) << text;
    EXPECT_EQ(std::strlen(written), M - 1) << text;
}

TEST(RecordTexts, StatusTextsWrittenWholeAreWhatTheBoundedCopyGives) {
    expectWrittenAsCopied(simfront::kTextSubmitted);
    expectWrittenAsCopied(simfront::kTextNoTrade);
    expectWrittenAsCopied(simfront::kTextPartTraded);
    expectWrittenAsCopied(simfront::kTextAllTraded);
    expectWrittenAsCopied(simfront::kTextCancelled);
    expectWrittenAsCopied(simfront::kTextNotTouched);
}

// The checks read fields in place: what they see must be what the copying
// helpers give, whatever the field holds.
TEST(RecordTexts, FieldsReadInPlaceGiveWhatTheirCopiesGive) {
    const struct {
        const char* bytes;  // the field's 13 bytes, as many as given
        std::size_t size;
    } cases[] = {{"", 1},        {"42", 3}, {"  42  ", 7},        {"      ", 7},
                 {"1 2", 4},     {" x", 3}, {"123456789012", 13}, {"1234567890123", 13},  // no NUL: the whole field
                 {"12\0 34", 7},  // text after a NUL is not read
                 {"\0\0\0", 4}};
    for (const auto& c : cases) {
        TThostFtdcOrderRefType field;
        std::memset(field, 0, sizeof field);
        std::memcpy(field, c.bytes, std::min(c.size, sizeof field));
        std::string copied = wire::textOf(field);
        EXPECT_EQ(std::string(simfront::fieldText(field)), copied) << c.bytes;
        EXPECT_EQ(std::string(simfront::withoutSpaces(simfront::fieldText(field))), wire::trimmed(copied)) << c.bytes;
    }
}

}  // namespace
