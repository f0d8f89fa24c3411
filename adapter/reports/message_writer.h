// Bounded writing into a caller's message buffer: the one way the message
// builders and the report log lines put text into a fixed stack buffer.
#ifndef NUVTRADE_REPORTS_MESSAGE_WRITER_H
#define NUVTRADE_REPORTS_MESSAGE_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/number_format.h"

// Appends text at a running position and never writes at or past the end of
// the buffer: what does not fit is cut off, and the text is always closed by a
// NUL (a buffer of size 0 is not touched). needed() counts every byte asked
// for, so a caller can tell whether the whole text fitted.
class MessageWriter {
public:
    // Starts at the current end of the text in buf (its first NUL within size).
    MessageWriter(char* buf, std::size_t size) : buf_(buf), size_(size), pos_(currentEnd(buf, size)), needed_(pos_) {
        terminate();
    }

    void append(std::string_view text) {
        const std::size_t n = text.size();
        needed_ += n;
        if (pos_ + n < size_) {
            if (n != 0) std::memcpy(buf_ + pos_, text.data(), n);  // an empty view may have no data
            pos_ += n;
            buf_[pos_] = '\0';
            return;
        }
        appendCut(text);
    }
    // One character; a NUL character code stands for no value and writes
    // nothing, so it cannot end the message early.
    void put(char c) {
        if (c == '\0') return;
        ++needed_;
        if (pos_ + 1 < size_) {
            buf_[pos_++] = c;
            buf_[pos_] = '\0';
        }
    }
    // A record text field, up to its NUL or width.
    template <std::size_t N>
    void field(const char (&f)[N]) {
        std::size_t n = 0;
        while (n < N && f[n] != '\0') ++n;
        append(std::string_view(f, n));
    }
    void whole(int32_t value) {
        char digits[kWholeChars];
        append(std::string_view(digits, formatWhole(digits, value)));
    }
    void price(double value) {
        char digits[kPriceChars];
        append(std::string_view(digits, formatPrice(digits, value)));
    }

    // Length of the whole text asked for, from the start of the buffer: it
    // was all written when this is below the buffer's size.
    std::size_t needed() const { return needed_; }

private:
    static std::size_t currentEnd(const char* buf, std::size_t size) {
        const std::size_t n = size == 0 ? 0 : strnlen(buf, size);
        return n == size && size > 0 ? size - 1 : n;
    }
    // The part of text that fits, up to the last byte before the end.
    void appendCut(std::string_view text) {
        if (pos_ + 1 >= size_) return;
        const std::size_t n = size_ - 1 - pos_;  // less than text.size()
        std::memcpy(buf_ + pos_, text.data(), n);
        pos_ += n;
        buf_[pos_] = '\0';
    }
    void terminate() {
        if (pos_ < size_) buf_[pos_] = '\0';
    }

    char* buf_;
    std::size_t size_;
    std::size_t pos_;
    std::size_t needed_;
};

#endif
