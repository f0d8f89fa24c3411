// The front's order and trade notices of the reports' worked examples, and
// a buffer check that proves a builder never writes past its buffer.
#ifndef NUVTRADE_TESTS_REPORTS_REPORT_RECORDS_H
#define NUVTRADE_TESTS_REPORTS_REPORT_RECORDS_H

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "refdata/code_map.h"
#include "support/copper_contract.h"

template <std::size_t N>
void setField(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

// Order reference 123 of investor 8001: a limit buy of 2 cu1405 at 52300 on
// SHFE, for the day, opening, queueing as exchange order '      100234'.
inline CThostFtdcOrderField exampleOrder() {
    CThostFtdcOrderField o{};
    setField(o.InvestorID, "8001");
    setField(o.InstrumentID, "cu1405");
    setField(o.OrderRef, "123");
    setField(o.OrderSysID, "      100234");
    setField(o.ExchangeID, "SHFE");
    o.Direction = '0';
    o.VolumeTotalOriginal = 2;
    o.LimitPrice = 52300.0;
    o.OrderPriceType = '2';
    o.ContingentCondition = '1';
    setField(o.InsertDate, "20140305");
    setField(o.InsertTime, "09:15:01");
    o.OrderStatus = '3';
    o.StopPrice = 0.0;
    o.TimeCondition = '3';
    o.CombOffsetFlag[0] = '0';
    setField(o.TradingDay, "20140305");
    o.VolumeTraded = 0;
    o.VolumeTotal = 2;
    return o;
}

// The same order, cancelled at 09:20:11 with nothing traded.
inline CThostFtdcOrderField exampleCancelledOrder() {
    CThostFtdcOrderField o = exampleOrder();
    o.OrderStatus = '5';
    setField(o.CancelTime, "09:20:11");
    return o;
}

// Its fill: 2 at 52300, trade '      567890' at 09:15:02.
inline CThostFtdcTradeField exampleTrade() {
    CThostFtdcTradeField t{};
    setField(t.InvestorID, "8001");
    setField(t.InstrumentID, "cu1405");
    setField(t.OrderRef, "123");
    setField(t.ExchangeID, "SHFE");
    setField(t.TradeID, "      567890");
    t.Direction = '0';
    setField(t.OrderSysID, "      100234");
    t.OffsetFlag = '0';
    t.Price = 52300.0;
    t.Volume = 2;
    setField(t.TradeDate, "20140305");
    setField(t.TradeTime, "09:15:02");
    return t;
}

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

// Runs build(buf, size) for every size from 0 to one past the whole text, in
// a zeroed buffer followed by canary bytes: the canaries stay, the text is
// always terminated inside the buffer and is the whole text cut to fit.
inline void expectBoundedAtEverySize(const std::string& whole,
                                     const std::function<void(char*, std::size_t)>& build) {
    constexpr std::size_t kCanaryBytes = 32;
    constexpr char kCanary = '\x5a';
    for (std::size_t size = 0; size <= whole.size() + 1; ++size) {
        std::vector<char> buf(size + kCanaryBytes, kCanary);
        std::memset(buf.data(), 0, size);
        build(buf.data(), size);
        for (std::size_t i = size; i < buf.size(); ++i) ASSERT_EQ(kCanary, buf[i]) << "size " << size;
        if (size == 0) continue;
        const std::size_t length = strnlen(buf.data(), size);
        ASSERT_LT(length, size) << "size " << size;
        ASSERT_EQ(whole.substr(0, size - 1), std::string(buf.data(), length)) << "size " << size;
    }
}


#endif
