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
        auto native = textcodec::hostToNative(c.utf8);
        ASSERT_TRUE(native.has_value()) << c.utf8;
        EXPECT_EQ(c.gbk, *native);
    }
}

TEST(TextCodec, RefusesInvalidUtf8AndCharactersWithoutGbkForm) {
    static const struct {
        const char* utf8;
        const char* problem;
    } cases[] = {
        {"abc\xFF", "is not valid UTF-8"},
        {"\xE6\x92", "is not valid UTF-8"},                                   // cut sequence
        {"\xC0\xAF", "is not valid UTF-8"},                                   // overlong '/'
        {"x\xF0\x9F\x98\x80", "holds a character that has no GBK form"},      // emoji
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(textcodec::hostToNative(c.utf8).has_value()) << c.utf8;
        EXPECT_STREQ(c.problem, textcodec::hostTextProblem(c.utf8)) << c.utf8;
    }
}

TEST(TextCodec, LossyConversionKeepsEveryOtherCharacter) {
    EXPECT_EQ("a?b\xB3\xB7", textcodec::hostToNativeLossy("a\xF0\x9F\x98\x80" "b\xE6\x92\xA4"));
    EXPECT_EQ("a?b", textcodec::hostToNativeLossy("a\xFF" "b"));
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
