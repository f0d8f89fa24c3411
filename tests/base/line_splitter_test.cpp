// The one line rule of the adapter's files: LF ends a line, a CR right before
// it is not part of the line, the last line needs no line end.
#include "base/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(LineSplitter, CutsAtLFAndDropsOnlyTheCRRightBeforeIt) {
    using Lines = std::vector<std::string>;
    static const struct {
        const char* name;
        std::string_view content;
        Lines lines;
    } cases[] = {
        {"nothing", "", {}},
        {"one line without a line end", "abc", {"abc"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"mixed endings, last line unended", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines count", "\n\r\n\n", {"", "", ""}},
        {"a lone LF is one empty line", "\n", {""}},
        {"CR without LF stays", "a\rb\r", {"a\rb\r"}},
        {"only the last of two CRs goes", "a\r\r\n", {"a\r"}},
        {"CR LF with nothing before it", "\r\nx", {"", "x"}},
        {"NUL bytes are ordinary", std::string_view("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lines got;
        for (std::string_view line : splitLines(c.content)) got.emplace_back(line);
        EXPECT_EQ(c.lines, got);
    }
}

}  // namespace
