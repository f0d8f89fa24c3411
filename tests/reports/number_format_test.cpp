// The host layout's "%d" and "%g": the C library's bytes, but for an exponent
// written with at least three digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "base/number_format.h"

namespace {

// Checks formatPrice and formatWhole against fixed texts and against what snprintf writes on the
// running platform. The two wrappers build a string from a formatter's buffer and returned length,
// so a wrong length fails as a wrong text. hostG turns the platform's own text into the expected
// price text, and the random tests use repeatable seeds, so a failure can be run again.
std::string price(double value) {
    char out[kPriceChars];
    return std::string(out, formatPrice(out, value));
}

std::string whole(int32_t value) {
    char out[kWholeChars];
    return std::string(out, formatWhole(out, value));
}

// What this platform's "%g" writes, with its exponent widened to three digits.
std::string hostG(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string s = text;
    const std::size_t e = s.find('e');
    if (e == std::string::npos) return s;
    // Skips the 'e' and the sign, which are kept as they are: "1e-05" gives "05", padded to "005",
    // and the result is "1e-005".
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(0, "0");
    return s.substr(0, e + 2) + digits;
}

TEST(NumberFormat, PricesAsTheHostWritesThem) {
    static const struct {
        double value;
        const char* text;
    } cases[] = {
        {3500.0, "3500"},
        {3500.2, "3500.2"},
        {12345.67, "12345.7"},
        {123456.7, "123457"},
        {52300.5, "52300.5"},
        {0.0, "0"},
        {-0.0, "-0"},
        {1234567.0, "1.23457e+006"},
        {999999.5, "1e+006"},
        {1e-5, "1e-005"},
        {0.0001, "0.0001"},
        {0.2, "0.2"},
        {0.07, "0.07"},
        {10.0, "10"},
        {-3500.25, "-3500.25"},
        {1e100, "1e+100"},
        {DBL_MAX, "1.79769e+308"},
        {DBL_MIN, "2.22507e-308"},
        {4.9406564584124654e-324, "4.94066e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, price(c.value)) << c.text;
}

TEST(NumberFormat, PricesMatchTheCLibraryOverManyValues) {
    std::mt19937_64 random(20140305);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    // Reaches beyond both ends of double, so products also underflow to subnormals or zero and
    // overflow to infinity.
    std::uniform_int_distribution<int> exponent(-330, 308);
    for (int i = 0; i < 200000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(hostG(value), price(value)) << value;
    }
    // Values at the edges of six digits and of the fixed-form range.
    for (double v : {0.000099999949, 0.00009999995, 99999.95, 999999.4, 999999.5, 9.9999995e-5, 0.5, 1.5, 2.5}) {
        EXPECT_EQ(hostG(v), price(v)) << v;
        EXPECT_EQ(hostG(-v), price(-v)) << v;
    }
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 100000; ++i) {
        const uint64_t b = bits(random);
        double value;
        std::memcpy(&value, &b, sizeof value);
        // A C library may write the sign of a NaN, as in "-nan", so random NaN patterns are left
        // out.
        if (std::isnan(value)) continue;
        ASSERT_EQ(hostG(value), price(value)) << value;
    }
}

TEST(NumberFormat, VolumesAsPercentD) {
    // The lowest value is a subtraction because 2147483648 by itself does not fit an int.
    static const int32_t cases[] = {0, 1, -1, 2, 42, 1000, -1000, 2147483647, -2147483647 - 1};
    for (int32_t v : cases) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d", v);
        EXPECT_EQ(expected, whole(v));
    }
}

}  // namespace
