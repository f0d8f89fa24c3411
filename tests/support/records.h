// The front's records as tests, benchmarks and fuzzers feed them to the
// adapter: the reports' worked example (an order, its cancel and its fill, with
// the messages the host must get for them), and numbered instruments and
// notices for runs that need many different ones.
#ifndef NUVTRADE_TESTS_SUPPORT_RECORDS_H
#define NUVTRADE_TESTS_SUPPORT_RECORDS_H

#include <cstring>
#include <string>
#include <string_view>

#include "ThostFtdcUserApiStruct.h"

namespace testsupport {

// Writes text into a record field, cut to leave room for the NUL, the rest
// zeroed. Written here rather than taken from the adapter so that builders do
// not lean on the code they feed.
template <std::size_t N>
void setField(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// An instrument record with only its exchange and code: what the code maps read.
CThostFtdcInstrumentField instrumentRecord(std::string_view exchange, std::string_view code);

// Order reference 123 of investor 8001: a limit buy of 2 cu1405 at 52300 on
// SHFE, for the day, opening, queueing as exchange order '      100234'.
CThostFtdcOrderField exampleOrder();
// The same order, cancelled at 09:20:11 with nothing traded.
CThostFtdcOrderField exampleCancelledOrder();
// Its fill: 2 at 52300, trade '      567890' at 09:15:02.
CThostFtdcTradeField exampleTrade();

// What the host gets for the three, with cu1405 mapped as SQ-cu1405.
inline const std::string kHeaderEnd = "\x01";
inline const std::string kExampleOrderReport =
    "ORDER001@G123@@@00000@@@@" + kHeaderEnd +
    "8001@@@G123@      100234@@@@SHFE@SQ-cu1405@1@2@52300@@@@1@@2014-03-05@09:15:01@@3@@@0@1@1";
inline const std::string kExampleCancelReport =
    "CANCEL01@G123@@@00000@@@@" + kHeaderEnd +
    "8001@@@      100234@@SHFE@SQ-cu1405@1@2@52300@0@2@@1@@2014-03-05@09:20:11@00000@";
inline const std::string kExampleTradeReport =
    "FILCST01@G123@@@00000@@@@" + kHeaderEnd +
    "8001@@      567890@      100234@@G123@SHFE@SQ-cu1405@1@2@52300@2014-03-05@09:15:02@@@@@@@@1";

// Instrument i of a made-up download: a different code for every i below
// 100,000, spread over the four exchanges, every field filled (the name in GBK).
CThostFtdcInstrumentField numberedInstrument(int i);

// A working order notice (status '3') for numbered instrument i, order
// reference ref, with the given price; the fields its report reads all filled.
CThostFtdcOrderField workingOrderNotice(int i, int ref, double price);
// The same order cancelled (status '5') with nothing traded.
CThostFtdcOrderField cancelledOrderNotice(int i, int ref, double price);
// A fill of that order.
CThostFtdcTradeField tradeNotice(int i, int ref, double price, int volume);

}  // namespace testsupport

#endif
