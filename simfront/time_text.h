// Dates and times of the front's records, in China Standard Time.
#ifndef NUVTRADE_SIMFRONT_TIME_TEXT_H
#define NUVTRADE_SIMFRONT_TIME_TEXT_H

#include <cstdint>
#include <string>

namespace simfront {

// "YYYYMMDD" of the moment.
std::string dateText(int64_t ms);
// The same written into a record's date field, NUL ended (every order and
// trade carries one).
void putDateText(char (&field)[9], int64_t ms);
// "HH:MM:SS" of the moment.
std::string timeText(int64_t ms);
// The same written into a record's time field, NUL ended: every order and
// trade notice carries one, and a string made to be copied costs more than
// the digits.
void putTimeText(char (&field)[9], int64_t ms);
// The trading day the moment belongs to: from 18:00 on, and on Saturday and
// Sunday, the trading day is the next weekday (the night session opens it).
std::string tradingDayText(int64_t ms);
// The weekday before a trading day given as "YYYYMMDD" (holidays are not known).
std::string previousTradingDay(const std::string& tradingDay);

}  // namespace simfront

#endif
