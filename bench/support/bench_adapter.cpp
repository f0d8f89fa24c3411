/*
 * Brings up the process's single adapter in a logged-in state and makes the records that drive it.
 * The constructor plays the front's part by calling the callback interface directly, first for the
 * connection and then for the login. Instrument, order and trade records start from an index i,
 * which settles code, exchange, side and order volume, while ref settles an order's identifiers.
 * Working, cancelled and trade notices built from the same i and ref therefore describe one order.
 */
#include "support/bench_adapter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/record_field.h"

namespace {

const char* const kExchanges[] = {"SHFE", "DCE", "CFFEX", "CZCE"};

// "0000000123"-style order references, as the front sends them.
void writeOrderRef(char (&field)[13], int ref) { std::snprintf(field, sizeof field, "%012d", ref); }

}  // namespace

BenchAdapter& BenchAdapter::get() {
    static BenchAdapter instance;
    return instance;
}

// front has to be set before the first spi() call, which dereferences it, and the login answer
// comes after the connection and the request. The zeroed info carries error id 0, which this API
// uses for success.
BenchAdapter::BenchAdapter() : host(std::make_shared<NullHost>()) {
    adapter = std::make_unique<NUVTradeInterface::NUVTradeAdapterDN>(500);
    front = NullFront::last();
    adapter->init(host, "sim://", "9999", "8001", "secret-pw");
    adapter->start();
    spi().OnFrontConnected();
    adapter->reqMiscellaneous(10, "8001,secret-pw");
    CThostFtdcRspUserLoginField answer{};
    answer.FrontID = 7;
    answer.SessionID = -12345;
    CThostFtdcRspInfoField info{};
    spi().OnRspUserLogin(&answer, &info, 1, true);
}

// Each block of 24 indexes shares one product and covers the twelve months of two years. Index 30
// gives product 1, year 14, month 7 and exchange CFFEX, so the code is "aab1407". i must not be
// negative, since i % 4 indexes the exchange table.
CThostFtdcInstrumentField benchInstrument(int i) {
    CThostFtdcInstrumentField r{};
    const char* exchange = kExchanges[i % 4];
    const int product = i / 24;
    const int year = 14 + (i % 24) / 12;
    const int month = 1 + i % 12;
    char letters[4] = {static_cast<char>('a' + product / 676 % 26), static_cast<char>('a' + product / 26 % 26),
                       static_cast<char>('a' + product % 26), '\0'};
    // CZCE codes carry one year digit instead of two: index 27 becomes "aab404", not "aab1404".
    if (std::strcmp(exchange, "CZCE") == 0) {
        std::snprintf(r.InstrumentID, sizeof r.InstrumentID, "%s%d%02d", letters, year % 10, month);
    } else {
        std::snprintf(r.InstrumentID, sizeof r.InstrumentID, "%s%02d%02d", letters, year, month);
    }
    copyRecordField(r.ExchangeID, exchange);
    // "铜" in GBK, then the code: the name is the one field that needs conversion.
    copyRecordField(r.InstrumentName, (std::string("\xcd\xad") + r.InstrumentID).c_str());
    copyRecordField(r.ExchangeInstID, r.InstrumentID);
    copyRecordField(r.ProductID, letters);
    r.ProductClass = '1';
    r.DeliveryYear = 2000 + year;
    r.DeliveryMonth = month;
    r.MaxMarketOrderVolume = 500;
    r.MinMarketOrderVolume = 1;
    r.MaxLimitOrderVolume = 1000;
    r.MinLimitOrderVolume = 1;
    r.VolumeMultiple = 5;
    r.PriceTick = 0.2;
    copyRecordField(r.CreateDate, "20130315");
    copyRecordField(r.OpenDate, "20130318");
    copyRecordField(r.ExpireDate, "20140515");
    copyRecordField(r.StartDelivDate, "20140516");
    copyRecordField(r.EndDelivDate, "20140520");
    r.InstLifePhase = '1';
    r.IsTrading = 1;
    r.PositionType = '2';
    r.PositionDateType = '1';
    r.LongMarginRatio = 0.07;
    r.ShortMarginRatio = 0.08;
    return r;
}

// Only the final record carries the last flag, which closes the answer. A count of 0 delivers
// nothing, so no closing record arrives either.
void downloadInstruments(CThostFtdcTraderSpi& spi, int count) {
    CThostFtdcRspInfoField info{};
    for (int i = 0; i < count; ++i) {
        CThostFtdcInstrumentField r = benchInstrument(i);
        spi.OnRspQryInstrument(&r, &info, 2, i == count - 1);
    }
}

CThostFtdcOrderField workingOrderNotice(int i, int ref, double price) {
    CThostFtdcOrderField o{};
    const CThostFtdcInstrumentField instrument = benchInstrument(i);
    copyRecordField(o.BrokerID, "9999");
    copyRecordField(o.InvestorID, "8001");
    copyRecordField(o.InstrumentID, instrument.InstrumentID);
    // Ref 123 becomes "000000000123"; twelve digits and the terminator fill the 13-byte field
    // exactly.
    writeOrderRef(o.OrderRef, ref);
    copyRecordField(o.UserID, "8001");
    o.OrderPriceType = '2';
    // Side and volume follow from i alone: index 9 gets direction '1' and volume 2 + 9 % 7 = 4.
    o.Direction = i % 2 == 0 ? '0' : '1';
    o.CombOffsetFlag[0] = '0';
    o.CombHedgeFlag[0] = '1';
    o.LimitPrice = price;
    o.VolumeTotalOriginal = 2 + i % 7;
    o.TimeCondition = '3';
    o.VolumeCondition = '1';
    o.ContingentCondition = '1';
    copyRecordField(o.ExchangeID, instrument.ExchangeID);
    copyRecordField(o.TradingDay, "20140305");
    // tradeNotice builds this number from ref in the same way, and the two must stay equal for a
    // fill to name its order.
    std::snprintf(o.OrderSysID, sizeof o.OrderSysID, "%12d", 100000 + ref);
    o.OrderStatus = '3';
    o.VolumeTotal = o.VolumeTotalOriginal;
    copyRecordField(o.InsertDate, "20140305");
    copyRecordField(o.InsertTime, "09:15:01");
    return o;
}

CThostFtdcOrderField cancelledOrderNotice(int i, int ref, double price) {
    CThostFtdcOrderField o = workingOrderNotice(i, ref, price);
    o.OrderStatus = '5';
    copyRecordField(o.CancelTime, "09:20:11");
    return o;
}

CThostFtdcTradeField tradeNotice(int i, int ref, double price, int volume) {
    CThostFtdcTradeField t{};
    const CThostFtdcInstrumentField instrument = benchInstrument(i);
    copyRecordField(t.BrokerID, "9999");
    copyRecordField(t.InvestorID, "8001");
    copyRecordField(t.InstrumentID, instrument.InstrumentID);
    writeOrderRef(t.OrderRef, ref);
    copyRecordField(t.UserID, "8001");
    copyRecordField(t.ExchangeID, instrument.ExchangeID);
    std::snprintf(t.TradeID, sizeof t.TradeID, "%12d", 500000 + ref);
    t.Direction = i % 2 == 0 ? '0' : '1';
    std::snprintf(t.OrderSysID, sizeof t.OrderSysID, "%12d", 100000 + ref);
    t.OffsetFlag = '0';
    t.HedgeFlag = '1';
    t.Price = price;
    t.Volume = volume;
    copyRecordField(t.TradeDate, "20140305");
    copyRecordField(t.TradeTime, "09:15:02");
    return t;
}

BenchAdapter& adapterWithInstruments(int count) {
    // A static initialiser runs once, so the first call's count stands; a later call with a larger
    // one gets the same adapter without further downloads.
    static BenchAdapter& b = [count]() -> BenchAdapter& {
        BenchAdapter& a = BenchAdapter::get();
        downloadInstruments(a.spi(), count);
        return a;
    }();
    return b;
}
