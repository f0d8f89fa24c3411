#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/refusal_line.h"

namespace {

// A problem of any length gives a line within the buffer that still ends as
// every refusal does; a short one is written whole.
TEST(RefusalLine, KeepsItsEndingWhateverTheProblemsLength) {
    // The longest problem that fits whole beside the operation and the ending.
    constexpr std::size_t kLongest = sizeof RefusalLine::text - 1 - (sizeof "placeOrder: ; refused" - 1);
    static const struct {
        std::size_t problemLength;
        bool whole;
    } cases[] = {{0, true}, {10, true}, {kLongest, true}, {kLongest + 1, false}, {300, false}, {4000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problemLength);
        const std::string problem(c.problemLength, 'p');
        RefusalLine line;
        std::memset(line.text, 'x', sizeof line.text);
        formatRefusal(line, "placeOrder", "%s", problem.c_str());
        const std::size_t length = strnlen(line.text, sizeof line.text);
        ASSERT_LT(length, sizeof line.text);
        const std::string text(line.text, length);
        EXPECT_EQ(0u, text.rfind("placeOrder: ", 0)) << text;
        EXPECT_TRUE(text.ends_with("; refused")) << text;
        EXPECT_EQ(c.whole, text == "placeOrder: " + problem + "; refused") << text;
    }
}

}  // namespace
