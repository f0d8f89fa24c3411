#include "simfront/time_text.h"

#include <chrono>
#include <cstring>

namespace simfront {
namespace {

using namespace std::chrono;

constexpr int64_t kChinaOffsetMs = 8 * 3600 * 1000;

sys_days chinaDay(int64_t ms) { return floor<days>(sys_time<milliseconds>(milliseconds(ms + kChinaOffsetMs))); }

// Writes `value` as `width` digits, with leading zeros, ending at `end`.
void putDigits(char* end, unsigned value, int width) {
    for (int i = 0; i < width; ++i, value /= 10) *--end = char('0' + value % 10);
}

// Every order and trade record carries several of these texts: they are
// written by hand, not by the C library's formatter.
std::string formatDay(sys_days day) {
    year_month_day ymd(day);
    char text[8];
    putDigits(text + 4, unsigned(int(ymd.year())), 4);
    putDigits(text + 6, unsigned(ymd.month()), 2);
    putDigits(text + 8, unsigned(ymd.day()), 2);
    return std::string(text, sizeof text);
}

}  // namespace

std::string dateText(int64_t ms) {
    char text[9];
    putDateText(text, ms);
    return std::string(text, 8);
}

void putDateText(char (&field)[9], int64_t ms) {
    // The day changes once a day: its text is made once.
    // Plain bytes, not a std::string: a thread-local with a destructor is not
    // safe to end with a thread in the MinGW-w64 DLLs.
    thread_local sys_days lastDay{};
    thread_local char lastText[8];
    thread_local bool made = false;
    sys_days day = chinaDay(ms);
    if (!made || day != lastDay) {
        const std::string text = formatDay(day);
        std::memcpy(lastText, text.data(), sizeof lastText);
        lastDay = day;
        made = true;
    }
    std::memcpy(field, lastText, 8);
    field[8] = '\0';
}

std::string timeText(int64_t ms) {
    char text[9];
    putTimeText(text, ms);
    return std::string(text, 8);
}

void putTimeText(char (&field)[9], int64_t ms) {
    // A request's notices, and the requests of one second, carry the same
    // time: its text is made once a second.
    thread_local int64_t lastSecond = INT64_MIN;
    thread_local char lastText[8];
    int64_t second = ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
    if (second != lastSecond) {
        int64_t ofDay = (second + kChinaOffsetMs / 1000) % 86400;
        if (ofDay < 0) ofDay += 86400;
        unsigned s = unsigned(ofDay);
        putDigits(lastText + 2, s / 3600, 2);
        lastText[2] = ':';
        putDigits(lastText + 5, s / 60 % 60, 2);
        lastText[5] = ':';
        putDigits(lastText + 8, s % 60, 2);
        lastSecond = second;
    }
    std::memcpy(field, lastText, 8);
    field[8] = '\0';
}

std::string tradingDayText(int64_t ms) {
    sys_days day = chinaDay(ms);
    int64_t ofDay = (ms + kChinaOffsetMs) - int64_t(day.time_since_epoch().count()) * 86400LL * 1000;
    if (ofDay >= 18LL * 3600 * 1000) day += days(1);
    while (weekday(day) == Saturday || weekday(day) == Sunday) day += days(1);
    return formatDay(day);
}

std::string previousTradingDay(const std::string& tradingDay) {
    if (tradingDay.size() != 8) return tradingDay;
    int y = std::stoi(tradingDay.substr(0, 4)), m = std::stoi(tradingDay.substr(4, 2)),
        d = std::stoi(tradingDay.substr(6, 2));
    sys_days day = sys_days(year_month_day(year(y), month(unsigned(m)), std::chrono::day(unsigned(d)))) - days(1);
    while (weekday(day) == Saturday || weekday(day) == Sunday) day -= days(1);
    return formatDay(day);
}

}  // namespace simfront
