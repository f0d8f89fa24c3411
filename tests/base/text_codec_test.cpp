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

// Cases where the system conversions of Linux (iconv's GBK) and Windows (code
// page 936) could part: both must give these bytes, which are iconv's.
TEST(TextCodec, HardCasesConvertAlikeOnEveryPlatform) {
    static const struct {
        const char* name;
        const char* utf8;
        const char* gbk;
        bool substituted;
    } toNative[] = {
        {"euro sign", "\xE2\x82\xAC", "\x80", false},
        {"middle dot U+00B7", "\xC2\xB7", "\xA1\xA4", false},
        {"katakana middle dot U+30FB", "\xE3\x83\xBB", "?", true},
        {"em dash U+2014", "\xE2\x80\x94", "\xA1\xAA", false},
        {"horizontal bar U+2015", "\xE2\x80\x95", "\xA8\x44", false},
        {"bullet U+2022", "\xE2\x80\xA2", "?", true},
        {"wave dash U+301C", "\xE3\x80\x9C", "?", true},
        {"full-width A", "\xEF\xBC\xA1", "\xA3\xC1", false},
        {"full-width tilde", "\xEF\xBD\x9E", "\xA1\xAB", false},
        {"full-width yen", "\xEF\xBF\xA5", "\xA3\xA4", false},
        {"full-width macron", "\xEF\xBF\xA3", "\xA3\xFE", false},
        {"private use U+E000 (code page 936: a user-defined row)", "\xEE\x80\x80", "?", true},
        {"private use U+E5E5", "\xEE\x97\xA5", "?", true},
        {"private use U+F8F5", "\xEF\xA3\xB5", "?", true},
        {"lone high surrogate",
         "a\xED\xA0\x80"
         "b",
         "a?b", true},
        {"lone low surrogate", "\xED\xB0\x80", "?", true},
        {"outside the basic plane U+20000", "\xF0\xA0\x80\x80", "?", true},
        {"tag character U+E0041 (iconv drops it)",
         "a\xF3\xA0\x81\x81"
         "b",
         "ab", false},
    };
    for (const auto& c : toNative) {
        bool substituted = !c.substituted;
        EXPECT_EQ(c.gbk, textcodec::hostToNativeLossy(c.utf8, &substituted)) << c.name;
        EXPECT_EQ(c.substituted, substituted) << c.name;
    }
    static const struct {
        const char* name;
        const char* gbk;
        const char* utf8;
    } toHost[] = {
        {"0x80 is the euro sign", "\x80", "\xE2\x82\xAC"},
        {"A1A4 is U+00B7", "\xA1\xA4", "\xC2\xB7"},
        {"A1AA is U+2014", "\xA1\xAA", "\xE2\x80\x94"},
        {"A3C1 is full-width A", "\xA3\xC1", "\xEF\xBC\xA1"},
        {"A2A1 is small roman one", "\xA2\xA1", "\xE2\x85\xB0"},
        {"user-defined AAA1", "\xAA\xA1", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"user-defined A140", "\xA1\x40", "\xEF\xBF\xBD@"},
        {"user-defined FEFE", "\xFE\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"0xFF", "\xFF", "\xEF\xBF\xBD"},
    };
    for (const auto& c : toHost) EXPECT_EQ(c.utf8, textcodec::nativeToHost(c.gbk)) << c.name;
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
