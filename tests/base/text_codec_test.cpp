#include "base/text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, HostTextBecomesGbk) {
    static const struct {
        const char* utf8;
        const char* gbk;
    } cases[] = {
        {"", ""},
        {"ORDER001@G123", "ORDER001@G123"},
        {"\xE6\x92\xA4\xE5\x8D\x95", "\xB3\xB7\xB5\xA5"},  // 撤单
        {"a\xEF\xBC\x9A" "b", "a\xA3\xBA" "b"},          // full-width colon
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
        {"a\xF0\x9F\x98\x80" "b\xE6\x92\xA4", "a?b\xB3\xB7", true},
        {"a\xFF" "b", "a?b", true},
        // One '?' for a cut sequence, and the character after it is kept.
        {"a\xE4" "b", "a?b", true},
        {"a\xE6\x92" "bc", "a?bc", true},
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
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},   // 0xFF is no GBK lead byte
        {"ab\xB3", "ab\xEF\xBF\xBD"},         // lead byte without its trail
    };
    for (const auto& c : cases) EXPECT_EQ(c.utf8, textcodec::nativeToHost(c.gbk)) << c.gbk;
}

}  // namespace
