// Reading the fixed-width text fields of the front's records safely: a field
// that lacks its NUL is read up to its width, never past it.
#ifndef NUVTRADE_BASE_RECORD_FIELD_H
#define NUVTRADE_BASE_RECORD_FIELD_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

template <std::size_t N>
inline std::string_view recordField(const char (&field)[N]) {
    // Record fields are short: a loop the compiler sees beats a call.
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string_view(field, n);
}

// Length of a record text field up to its NUL or width, eight bytes a step:
// the lowest flagged byte of a word is its first zero byte.
template <std::size_t N>
inline std::size_t fieldLength(const char (&field)[N]) {
    constexpr std::uint64_t kLow = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::size_t n = 0;
    for (; n + 8 <= N; n += 8) {
        std::uint64_t w;
        std::memcpy(&w, field + n, sizeof w);
        if (const std::uint64_t zero = (w - kLow) & ~w & kHigh; zero != 0) {
            return n + static_cast<std::size_t>(__builtin_ctzll(zero)) / 8;  // the words are little-endian
        }
    }
    while (n < N && field[n] != '\0') ++n;
    return n;
}

// Bounded copy of a NUL-terminated text into a record field: at most N - 1
// bytes, the rest of the field zeroed (nothing of an earlier value, such as a
// password, stays behind). Callers check lengths first where a cut text would
// change meaning.
template <std::size_t N>
inline void copyRecordField(char (&field)[N], const char* text) {
    const std::size_t n = strnlen(text, N - 1);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, N - n);
}

// For printf's "%.*s": the length and the pointer of a record field.
#define RECORD_FIELD(field) static_cast<int>(strnlen((field), sizeof(field))), (field)

#endif
