#include "simfront/time_text.h"

#include <chrono>
#include <cstdio>

namespace simfront {
namespace {

using namespace std::chrono;

constexpr int64_t kChinaOffsetMs = 8 * 3600 * 1000;

sys_days chinaDay(int64_t ms) { return floor<days>(sys_time<milliseconds>(milliseconds(ms + kChinaOffsetMs))); }

std::string formatDay(sys_days day) {
    year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return text;
}

}  // namespace

std::string dateText(int64_t ms) { return formatDay(chinaDay(ms)); }

std::string timeText(int64_t ms) {
    int64_t ofDay = (ms + kChinaOffsetMs) % (86400LL * 1000);
    if (ofDay < 0) ofDay += 86400LL * 1000;
    int64_t s = ofDay / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
    return text;
}

std::string tradingDayText(int64_t ms) {
    sys_days day = chinaDay(ms);
    int64_t ofDay = (ms + kChinaOffsetMs) - int64_t(day.time_since_epoch().count()) * 86400LL * 1000;
    if (ofDay >= 18LL * 3600 * 1000) day += days(1);
    while (weekday(day) == Saturday || weekday(day) == Sunday) day += days(1);
    return formatDay(day);
}

}  // namespace simfront
