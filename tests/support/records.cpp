/*
 * Builds the front's records in two ways: a fixed worked example and generated ones that depend
 * only on their arguments. The generated notices take exchange and code from numberedInstrument(i)
 * and derive their references from ref, so a working order, its cancel and its fill match when i
 * and ref are the same. Records start zeroed, which leaves every field not set here empty or 0.
 */
#include "support/records.h"

#include <cstdio>

namespace testsupport {

namespace {

// The position matters: i % 4 picks the exchange, so every fourth instrument, starting with 3, is
// a CZCE one.
const char* const kExchanges[] = {"SHFE", "DCE", "CFFEX", "CZCE"};

// "000000000123"-style order references, as the front sends them.
void writeOrderRef(char (&field)[13], int ref) { std::snprintf(field, sizeof field, "%012d", ref); }

}  // namespace

CThostFtdcInstrumentField instrumentRecord(std::string_view exchange, std::string_view code) {
    CThostFtdcInstrumentField r{};
    setField(r.ExchangeID, exchange);
    setField(r.InstrumentID, code);
    return r;
}

CThostFtdcOrderField exampleOrder() {
    CThostFtdcOrderField o{};
    setField(o.InvestorID, "8001");
    setField(o.InstrumentID, "cu1405");
    setField(o.OrderRef, "123");
    // Padded on the left to twelve characters, the form "%12d" gives the generated notices; the
    // expected reports contain the spaces too.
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
    // Traded and remaining volume add up to the original: 0 + 2 = 2.
    o.VolumeTraded = 0;
    o.VolumeTotal = 2;
    return o;
}

CThostFtdcOrderField exampleCancelledOrder() {
    // Keeps the order's volumes, so the cancel covers all 2 lots with 0 traded.
    CThostFtdcOrderField o = exampleOrder();
    o.OrderStatus = '5';
    setField(o.CancelTime, "09:20:11");
    return o;
}

CThostFtdcTradeField exampleTrade() {
    CThostFtdcTradeField t{};
    setField(t.InvestorID, "8001");
    setField(t.InstrumentID, "cu1405");
    // This reference and the OrderSysID below repeat those of exampleOrder(), which is what ties
    // the fill to its order.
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

// Each group of letters covers 24 numbers, twelve months in each of two years. For i = 27 the
// exchange is CZCE (27 % 4 = 3), the product 1, the year 14 and the month 4, giving "aab404"; i =
// 13 is on DCE with "aaa1502". i must not be negative, because i % 4 indexes kExchanges.
CThostFtdcInstrumentField numberedInstrument(int i) {
    const char* exchange = kExchanges[i % 4];
    const int product = i / 24;
    const int year = 14 + (i % 24) / 12;
    const int month = 1 + i % 12;
    // The product number in base 26, highest digit first: 27 becomes "abb". Three letters repeat
    // only after 17,576 products.
    char letters[4] = {static_cast<char>('a' + product / 676 % 26), static_cast<char>('a' + product / 26 % 26),
                       static_cast<char>('a' + product % 26), '\0'};
    char code[16];
    // CZCE codes carry one year digit.
    if (std::strcmp(exchange, "CZCE") == 0)
        std::snprintf(code, sizeof code, "%s%d%02d", letters, year % 10, month);
    else
        std::snprintf(code, sizeof code, "%s%02d%02d", letters, year, month);
    CThostFtdcInstrumentField r = instrumentRecord(exchange, code);
    // "铜" in GBK, then the code: the name is the one field that needs conversion.
    setField(r.InstrumentName, std::string("\xcd\xad") + code);
    setField(r.ExchangeInstID, code);
    setField(r.ProductID, letters);
    r.ProductClass = '1';
    r.DeliveryYear = 2000 + year;
    r.DeliveryMonth = month;
    // From here on the values are the same for every i; the dates do not follow the delivery year
    // and month.
    r.MaxMarketOrderVolume = 500;
    r.MinMarketOrderVolume = 1;
    r.MaxLimitOrderVolume = 1000;
    r.MinLimitOrderVolume = 1;
    r.VolumeMultiple = 5;
    r.PriceTick = 0.2;
    setField(r.CreateDate, "20130315");
    setField(r.OpenDate, "20130318");
    setField(r.ExpireDate, "20140515");
    setField(r.StartDelivDate, "20140516");
    setField(r.EndDelivDate, "20140520");
    r.InstLifePhase = '1';
    r.IsTrading = 1;
    r.PositionType = '2';
    r.PositionDateType = '1';
    r.LongMarginRatio = 0.07;
    r.ShortMarginRatio = 0.08;
    return r;
}

CThostFtdcOrderField workingOrderNotice(int i, int ref, double price) {
    CThostFtdcOrderField o{};
    // Rebuilt from i, so the notice names the same exchange and code as the instrument delivered
    // for that number.
    const CThostFtdcInstrumentField instrument = numberedInstrument(i);
    setField(o.BrokerID, "9999");
    setField(o.InvestorID, "8001");
    setField(o.InstrumentID, instrument.InstrumentID);
    writeOrderRef(o.OrderRef, ref);
    setField(o.UserID, "8001");
    o.OrderPriceType = '2';
    // Even numbers buy and odd ones sell. As the exchange also follows i, SHFE and CFFEX orders
    // are buys, DCE and CZCE orders sells. tradeNotice() uses the same rule.
    o.Direction = i % 2 == 0 ? '0' : '1';
    o.CombOffsetFlag[0] = '0';
    o.CombHedgeFlag[0] = '1';
    o.LimitPrice = price;
    // Ranges from 2 to 8 lots; i = 10 gives 2 + 3 = 5.
    o.VolumeTotalOriginal = 2 + i % 7;
    o.TimeCondition = '3';
    o.VolumeCondition = '1';
    o.ContingentCondition = '1';
    setField(o.ExchangeID, instrument.ExchangeID);
    setField(o.TradingDay, "20140305");
    // Reference 123 gives "      100123". tradeNotice() must use the same formula, or its fills
    // would name another order.
    std::snprintf(o.OrderSysID, sizeof o.OrderSysID, "%12d", 100000 + ref);
    o.OrderStatus = '3';
    o.VolumeTotal = o.VolumeTotalOriginal;
    setField(o.InsertDate, "20140305");
    setField(o.InsertTime, "09:15:01");
    return o;
}

CThostFtdcOrderField cancelledOrderNotice(int i, int ref, double price) {
    // Only status and cancel time differ from the working notice, so the full volume is still the
    // remaining one.
    CThostFtdcOrderField o = workingOrderNotice(i, ref, price);
    o.OrderStatus = '5';
    setField(o.CancelTime, "09:20:11");
    return o;
}

CThostFtdcTradeField tradeNotice(int i, int ref, double price, int volume) {
    CThostFtdcTradeField t{};
    const CThostFtdcInstrumentField instrument = numberedInstrument(i);
    setField(t.BrokerID, "9999");
    setField(t.InvestorID, "8001");
    setField(t.InstrumentID, instrument.InstrumentID);
    writeOrderRef(t.OrderRef, ref);
    setField(t.UserID, "8001");
    setField(t.ExchangeID, instrument.ExchangeID);
    // Derived from ref alone: two fills with reference 123 both carry trade number 500123.
    std::snprintf(t.TradeID, sizeof t.TradeID, "%12d", 500000 + ref);
    t.Direction = i % 2 == 0 ? '0' : '1';
    std::snprintf(t.OrderSysID, sizeof t.OrderSysID, "%12d", 100000 + ref);
    t.OffsetFlag = '0';
    t.HedgeFlag = '1';
    t.Price = price;
    // Taken as given; the caller keeps it within the order's 2 + i % 7 lots if the two should
    // agree.
    t.Volume = volume;
    setField(t.TradeDate, "20140305");
    setField(t.TradeTime, "09:15:02");
    return t;
}

}  // namespace testsupport
