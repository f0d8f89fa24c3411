/*
 * Converts field text to numbers through the C library, treating values beyond 32 bits in two
 * ways.
 */
#include "orders/command_numbers.h"

#include <cstdlib>
#include <limits>

namespace {

constexpr long long kMin = std::numeric_limits<int32_t>::min();
constexpr long long kMax = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t readWhole(const char* field) {
    const long long value = std::strtoll(field, nullptr, 10);
    return static_cast<int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

double readPrice(const char* field) { return std::strtod(field, nullptr); }

int32_t readOrderNumber(const char* orderRef) {
    // strtoll saturates at its own limits, so huge input still fails the range test: 3000000000
    // gives 0 here but 2147483647 from readWhole.
    const long long value = std::strtoll(orderRef, nullptr, 10);
    return value < kMin || value > kMax ? 0 : static_cast<int32_t>(value);
}
