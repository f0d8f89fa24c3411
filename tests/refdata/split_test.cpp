// split: pieces at every whole occurrence of the delimiter, empty pieces
// replaced, and its thrown text on empty input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "refdata/contracts_file.h"

namespace {

TEST(Split, Pieces) {
    static const struct {
        const char* src;
        const char* delimit;
        const char* null_subst;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,,b", ",", "", {"a", "", "b"}},
        {"a,b,", ",", "-", {"a", "b", "-"}},
        {",", ",", "x", {"x", "x"}},
        {"a::b", "::", "", {"a", "b"}},
        {"abc", ",", "", {"abc"}},
        {",a", ",", "0", {"0", "a"}},
        {"a:::b", "::", "", {"a", ":b"}},  // occurrences never overlap
        {"::::", "::", "e", {"e", "e", "e"}},
        {" a , b ", ",", "", {" a ", " b "}},  // blanks belong to their pieces
        {"a", "abc", "", {"a"}},               // delimiter longer than the text
        {"SHFE,cu1405,spare", ",", "", {"SHFE", "cu1405", "spare"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.src + "] by [" + c.delimit + "]");
        EXPECT_EQ(c.pieces, split(c.src, c.delimit, c.null_subst));
    }
}

TEST(Split, EmptyInputThrowsItsText) {
    static const struct {
        const char* src;
        const char* delimit;
    } cases[] = {{"", ","}, {"a,b", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("[") + c.src + "] by [" + c.delimit + "]");
        try {
            split(c.src, c.delimit, "");
            ADD_FAILURE() << "no exception";
        } catch (const char* text) {
            EXPECT_STREQ("split: empty string", text);
        }
    }
}

}  // namespace
