// Copies into the records' fixed character fields: what fits, up to a NUL,
// always ended, nothing written past the field.
#include "wire/text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TextField, CopiesWhatFitsAndAlwaysEndsTheField) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        const char* kept;
    } cases[] = {{"", ""},
                 {"abc", "abc"},
                 {"abcdefg", "abcdefg"},  // exactly fits 7 + NUL
                 {"abcdefgh", "abcdefg"},
                 {"abcdefghijk", "abcdefg"},
                 {"ab\0cd"s, "ab"}};
    for (const auto& c : cases) {
        struct {
            char field[8];
            char after[4];
        } record;
        std::memset(&record, 'x', sizeof record);
        wire::setText(record.field, c.text);
        EXPECT_STREQ(record.field, c.kept) << c.text;
        EXPECT_EQ(std::string(record.after, sizeof record.after), "xxxx") << "wrote past the field: " << c.text;
    }
    char field[4] = {'x', 'x', 'x', 'x'};
    wire::setText(field, std::string_view{});  // a view without data
    EXPECT_EQ(field[0], '\0');
}

}  // namespace
