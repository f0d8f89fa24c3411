// A record's fixed character field read where it is, for the checks and
// lookups of every order that need its text but no copy of it.
#ifndef NUVTRADE_SIMFRONT_FIELD_TEXT_H
#define NUVTRADE_SIMFRONT_FIELD_TEXT_H

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace simfront {

// The field's text up to its NUL, never past its end (as textOf reads it).
template <std::size_t N>
std::string_view fieldText(const char (&field)[N]) {
    return std::string_view(field, std::size_t(std::find(field, field + N, '\0') - field));
}

// The text without its leading and trailing spaces (as trimmed cuts it).
inline std::string_view withoutSpaces(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace simfront

#endif
