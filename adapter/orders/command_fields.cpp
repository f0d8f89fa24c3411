#include "orders/command_fields.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace commandfields {

std::unique_ptr<char[]> copyText(const char* text, int* len) {
    if (text == nullptr) text = "";
    const std::size_t n = std::strlen(text);
    std::unique_ptr<char[]> copy(new char[n + 1]);
    std::memcpy(copy.get(), text, n + 1);
    *len = static_cast<int>(n);
    return copy;
}

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7Full;

// 0x80 in each byte of word that equals c, 0 in every other byte. Exact: no
// carry crosses from one byte into the next.
uint64_t bytesEqual(uint64_t word, char c) {
    const uint64_t t = word ^ (kEveryByte * static_cast<unsigned char>(c));
    return ~(((t & kLowSeven) + kLowSeven) | t | kLowSeven);
}

bool isSeparator(char c) { return c == '@' || c == '&'; }

}  // namespace

int cut(char* text, int len, char** fields, int capacity) {
    int count = 1;
    fields[0] = text;
    auto separatorAt = [&](int i) {
        text[i] = '\0';
        if (count < capacity) fields[count] = text + i + 1;
        ++count;
    };
    int i = 0;
    // Eight bytes a step, visiting only the separators found in them: a
    // command's fields are a few bytes each, so most steps find one or two.
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= len; i += 8) {
            uint64_t word;
            std::memcpy(&word, text + i, sizeof word);
            for (uint64_t found = bytesEqual(word, '@') | bytesEqual(word, '&'); found != 0; found &= found - 1) {
                separatorAt(i + std::countr_zero(found) / 8);
            }
        }
    }
    for (; i < len; ++i) {
        if (isSeparator(text[i])) separatorAt(i);
    }
    // The copy's own terminator: an empty text that belongs to this record, so
    // no two records share writable storage.
    for (int k = count; k < capacity; ++k) fields[k] = text + len;
    return count;
}

}  // namespace commandfields
