#include "base/refusal_line.h"

#include <cstdarg>

#include <cstdio>
#include <cstring>

#include "base/CallbackWrapper.h"

namespace {

constexpr char kEnding[] = "; refused";
// The part of the line the ending always finds free.
constexpr std::size_t kRoom = sizeof RefusalLine::text - (sizeof kEnding - 1);

// How much of an snprintf result landed in room bytes, its NUL not counted.
std::size_t landed(int n, std::size_t room) {
    if (n < 0) return 0;
    return static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room - 1;
}

}  // namespace

void vformatRefusal(RefusalLine& line, const char* operation, const char* problemFormat, va_list args) {
    std::size_t used = landed(std::snprintf(line.text, kRoom, "%s: ", operation), kRoom);
    used += landed(std::vsnprintf(line.text + used, kRoom - used, problemFormat, args), kRoom - used);
    std::memcpy(line.text + used, kEnding, sizeof kEnding);
}

void formatRefusal(RefusalLine& line, const char* operation, const char* problemFormat, ...) {
    va_list args;
    va_start(args, problemFormat);
    vformatRefusal(line, operation, problemFormat, args);
    va_end(args);
}

void logRefusal(const char* operation, const char* problemFormat, ...) {
    RefusalLine line;
    va_list args;
    va_start(args, problemFormat);
    vformatRefusal(line, operation, problemFormat, args);
    va_end(args);
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, line.text);
}
