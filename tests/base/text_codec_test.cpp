#include "base/text_codec.h"

#include <gtest/gtest.h>

#include "base/system_gbk.h"
#include <string>
#include <string_view>

namespace {

TEST(TextCodec, HostTextBecomesGbk) {
    static const struct {
        const char* utf8;
        const char* gbk;
    } cases[] = {
        {"", ""},
        {"ORDER001@G123", "ORDER001@G123"},
        {"\xE6\x92\xA4\xE5\x8D\x95", "\xB3\xB7\xB5\xA5"},  // 撤单
        {"a\xEF\xBC\x9A"
         "b",
         "a\xA3\xBA"
         "b"},  // full-width colon
    };
    for (const auto& c : cases) {
        bool substituted = true;
        EXPECT_EQ(c.gbk, textcodec::hostToNativeLossy(c.utf8, &substituted)) << c.utf8;
        EXPECT_FALSE(substituted) << c.utf8;
    }
}

TEST(TextCodec, LossyConversionKeepsEveryOtherCharacter) {
    static const struct {
        const char* utf8;
        const char* gbk;
        bool substituted;
    } cases[] = {
        {"a\xF0\x9F\x98\x80"
         "b\xE6\x92\xA4",
         "a?b\xB3\xB7", true},
        {"a\xFF"
         "b",
         "a?b", true},
        // One '?' for a cut sequence, and the character after it is kept.
        {"a\xE4"
         "b",
         "a?b", true},
        {"a\xE6\x92"
         "bc",
         "a?bc", true},
        {"\xF0\x9F\x98", "?", true},
        {"abc\xFF", "abc?", true},
        {"\xC0\xAF", "??", true},  // an overlong '/' is two invalid bytes
        {"x\xF0\x9F\x98\x80", "x?", true},
        {"\xE6\x92\xA4", "\xB3\xB7", false},
        {"plain", "plain", false},
    };
    for (const auto& c : cases) {
        bool substituted = !c.substituted;
        EXPECT_EQ(c.gbk, textcodec::hostToNativeLossy(c.utf8, &substituted)) << c.utf8;
        EXPECT_EQ(c.substituted, substituted) << c.utf8;
    }
}

TEST(TextCodec, NativeTextReachesTheHostEvenWithBadBytes) {
    static const struct {
        const char* gbk;
        const char* utf8;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"\xB3\xB7\xB5\xA5", "\xE6\x92\xA4\xE5\x8D\x95"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                         // 0xFF is no GBK lead byte
        {"ab\xB3", "ab\xEF\xBF\xBD"},  // lead byte without its trail
    };
    for (const auto& c : cases) EXPECT_EQ(c.utf8, textcodec::nativeToHost(c.gbk)) << c.gbk;
}

// The host form of gbk as one call of the system's conversion over the whole
// text gives it (iconv, or code page 936 on Windows), each byte it cannot take
// written as U+FFFD: what the adapter's conversion must match, however it
// cuts the text.
std::string wholeTextConversion(std::string_view gbk) {
    std::string out(gbk.size() * 3, '\0');
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    EXPECT_TRUE(systemgbk::toUtf8(gbk, dst, dstLeft));
    out.resize(out.size() - dstLeft);
    return out;
}

// ASCII runs are copied and only the rest goes through iconv: the result must
// be the whole-text conversion's, also where a GBK trail byte is in the ASCII
// range, a lead byte has no trail, or bytes are not GBK at all.
TEST(TextCodec, NativeTextConvertsAsTheWholeTextDoes) {
    static const std::string_view cases[] = {
        "SHFE,cu1405,10,\xCD\xAD"
        "1405,cu1405,cu,1,2014,5",              // 铜1405 inside a description
        "\xB3\xB7\xB5\xA5,\xB0\xD7\xCC\xC7,x",  // several non-ASCII runs
        "\xB3\xB7\xB5"
        "A",  // B5 41 is one character: its trail is 'A'
        "a\x81\x40"
        "b",  // 丂: a trail byte of 0x40
        "a\x81\x7F"
        "b",  // 0x7F is no trail byte
        "\xA1\x40"
        "z",  // a pair of the user-defined area
        "\xB3\x20"
        "x",        // a lead byte before a space
        "abc\xB3",  // a lead byte at the end
        "\xB3",
        "\xCD\xAD\xB3",
        "a\x80"
        "b\xFF"
        "c",  // 0x80 and 0xFF
        "\x80\x80\xFF\xFF",
        "\xFF\xCD\xAD"
        "1",
        "\xB3\xB7\x80\xCD\xAD"
        "A\xB5",
        "\x81\x81\x81\x41\x41",
        "\xFE\xFE\xFE",
    };
    const std::string longAscii(70, 'q');  // longer texts are not remembered per thread
    for (const std::string_view c : cases) {
        for (const std::string& text : {std::string(c), longAscii + std::string(c) + longAscii}) {
            const std::string want = wholeTextConversion(text);
            EXPECT_EQ(want, textcodec::nativeToHost(text)) << text;
            std::string reused = "earlier text in the buffer, longer than some of the cases";
            textcodec::nativeToHost(text, reused);
            EXPECT_EQ(want, reused) << text;
        }
    }
}

// Characters a thread met before are written from memory: many distinct ones,
// colliding in any small table, and the same ones again, still convert as the
// whole text does, also beside bytes that are not GBK.
TEST(TextCodec, RepeatedCharactersConvertAsTheFirstTime) {
    std::string many;
    for (int lead = 0xB0; lead <= 0xB7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; trail += 3) {
            many += static_cast<char>(lead);
            many += static_cast<char>(trail);
            if (trail % 5 == 0) many += ",";
            if (trail == 0xF6) many += "\xFF";
        }
    }
    const std::string want = wholeTextConversion(many);
    for (int round = 0; round < 3; ++round) EXPECT_EQ(want, textcodec::nativeToHost(many)) << "round " << round;
}

}  // namespace
