// The texts of order and trade records are written by hand for speed: they
// must match what the C library's formats give, at every boundary.
#include "simfront/order_records.h"
#include "simfront/time_text.h"
#include "wire/clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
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
    }
}

TEST(RecordTexts, NumbersAreRightAlignedInTwelve) {
    const int cases[] = {0, 7, 100001, 200001, 999999999, INT_MAX, -5, INT_MIN};
    for (int n : cases) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%12d", n);
        EXPECT_EQ(simfront::rightAligned(n), expected) << n;
    }
}

}  // namespace
