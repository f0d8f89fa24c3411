#include "refdata/host_code.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/record_field.h"

namespace {

struct ExchangePrefix {
    std::string_view exchange;
    std::string_view prefix;
};

constexpr ExchangePrefix kPrefixes[] = {
    {"SHFE", "SQ-"},
    {"DCE", "DS-"},
    {"CZCE", "ZS-"},
    {"CFFEX", "ZJ-"},
};

constexpr std::size_t kShortestCode = 4;
constexpr std::size_t kLongestCode = sizeof(CodeBean::instrumentID) - 1;

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Codes ending in three digits of year and month get a decade digit: year
// digits '3' and above (up to 0x7F) belong to the 2010s, '0' to '2' to the 2020s.
char decadeDigit(char yearDigit) {
    const auto byte = static_cast<unsigned char>(yearDigit);
    return byte >= 0x33 && byte <= 0x7F ? '1' : '2';
}

// Writes the pieces one after another into field, NUL-terminated. With codes
// of 4 to 15 characters every result fits; a piece that would not is cut at
// the field's width rather than written past it.
template <std::size_t N>
void joinInto(char (&field)[N], std::initializer_list<std::string_view> pieces) {
    std::size_t end = 0;
    for (std::string_view piece : pieces) {
        const std::size_t n = std::min(piece.size(), N - 1 - end);
        std::memcpy(field + end, piece.data(), n);
        end += n;
    }
    field[end] = '\0';
}

}  // namespace

std::string_view exchangePrefix(std::string_view exchangeID) {
    for (const ExchangePrefix& entry : kPrefixes) {
        if (entry.exchange == exchangeID) return entry.prefix;
    }
    return {};
}

bool formCodeBean(const CThostFtdcInstrumentField& instrument, CodeBean& bean) {
    bean = CodeBean{};
    const std::string_view exchange = recordField(instrument.ExchangeID);
    const std::string_view code = recordField(instrument.InstrumentID);
    const std::string_view prefix = exchangePrefix(exchange);
    if (prefix.empty() || code.size() < kShortestCode || code.size() > kLongestCode) return false;

    const std::size_t length = code.size();
    const bool fullYear = isDecimalDigit(code[length - 4]);
    const std::string_view product = code.substr(0, length - (fullYear ? 4 : 3));

    joinInto(bean.exchangeID, {exchange});
    joinInto(bean.instrumentID, {code});
    joinInto(bean.productID, {product});
    joinInto(bean.qbProductID, {prefix, product});
    if (fullYear) {
        joinInto(bean.qbCode, {prefix, code});
    } else {
        const char decade = decadeDigit(code[length - 3]);
        joinInto(bean.qbCode, {prefix, product, std::string_view(&decade, 1), code.substr(length - 3)});
    }
    return true;
}
