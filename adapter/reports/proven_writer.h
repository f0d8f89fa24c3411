// Writing into a buffer whose size a static proof beside it covers: the
// report paths' writer, with no bounds check per byte. Only where the proof
// holds: the longest text the writes can give, plus the room a formatter may
// take at any position (kPriceChars), fits the buffer.
#ifndef NUVTRADE_REPORTS_PROVEN_WRITER_H
#define NUVTRADE_REPORTS_PROVEN_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/number_format.h"
#include "base/record_field.h"

class ProvenWriter {
public:
    explicit ProvenWriter(char* buf) : start_(buf), at_(buf) {}

    // A record text field: its whole width is copied (the proof counts it) and
    // the text advances by the field's length, measured once.
    template <std::size_t N>
    void field(const char (&f)[N]) {
        std::memcpy(at_, f, N);
        at_ += fieldLength(f);
    }
    void append(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    // A NUL character code stands for no value and writes nothing.
    void put(char c) {
        *at_ = c;
        at_ += c != '\0';
    }
    void whole(int32_t value) { at_ += formatWhole(at_, value); }
    void price(double value) { at_ += formatPrice(at_, value); }

    // Closes the text with its NUL; returns its length.
    std::size_t finish() {
        *at_ = '\0';
        return static_cast<std::size_t>(at_ - start_);
    }

private:
    char* start_;
    char* at_;
};

#endif
