// Reference data and market queries: margin and commission rates, the depth
// of an instrument's market, exchanges and products.
#include "simfront/depth_record.h"
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/query_answers.h"
#include "simfront/wire_names.h"

#include <map>
#include <utility>

namespace simfront {
namespace {

// The rates of an instrument the query names, or, with no instrument named,
// of each instrument the investor holds a position in (fronts answer so).
std::vector<const Instrument*> ratedInstruments(EngineState& s, const Investor& investor, const std::string& id,
                                                const std::string& exchange) {
    std::vector<const Instrument*> picked;
    // A named instrument is answered whether or not the investor holds it. An unknown id, or one
    // on another exchange than the query names, leaves the list empty.
    if (!id.empty()) {
        Market* market = s.market(id);
        if (market && matchesFilter(exchange, market->instrument->exchange())) picked.push_back(market->instrument);
        return picked;
    }
    // A holding with neither leg in use is passed over, so being in the map is not enough.
    for (const auto& [instrumentId, holding] : investor.holdings)
        if (holding.longLeg.inUse() || holding.shortLeg.inUse())
            if (matchesFilter(exchange, holding.instrument->exchange())) picked.push_back(holding.instrument);
    return picked;
}

// Both pointers refer to string literals, so the table owns nothing. The names are written as
// bytes to keep them GBK whatever encoding the source has.
struct ExchangeName {
    const char* id;
    const char* name;  // GBK
};

constexpr ExchangeName kExchangeNames[] = {
    {"SHFE", "\xc9\xcf\xba\xa3\xc6\xda\xbb\xf5\xbd\xbb\xd2\xd7\xcb\xf9"},                   // 上海期货交易所
    {"DCE", "\xb4\xf3\xc1\xac\xc9\xcc\xc6\xb7\xbd\xbb\xd2\xd7\xcb\xf9"},                    // 大连商品交易所
    {"CZCE", "\xd6\xa3\xd6\xdd\xc9\xcc\xc6\xb7\xbd\xbb\xd2\xd7\xcb\xf9"},                   // 郑州商品交易所
    {"CFFEX", "\xd6\xd0\xb9\xfa\xbd\xf0\xc8\xda\xc6\xda\xbb\xf5\xbd\xbb\xd2\xd7\xcb\xf9"},  // 中国金融期货交易所
    {"INE",
     "\xc9\xcf\xba\xa3\xb9\xfa\xbc\xca\xc4\xdc\xd4\xb4\xbd\xbb\xd2\xd7\xd6\xd0\xd0\xc4"},  // 上海国际能源交易中心
};

std::string exchangeName(const std::string& id) {
    for (const ExchangeName& e : kExchangeNames)
        if (id == e.id) return e.name;
    // An exchange that is not in the table goes by its id, so the name is not left blank.
    return id;
}

// A product's name is its instruments' name without the delivery month.
std::string productName(const Instrument& instrument) {
    std::string name = instrument.record.InstrumentName;
    size_t digit = name.find_first_of("0123456789");
    // Without a digit, find_first_of gives npos and substr keeps the whole name. The bytes of a
    // GBK character are never ASCII digits, so the cut cannot fall inside one.
    name = name.substr(0, digit);
    // A name such as "rb2510" gives "rb"; one that starts with a digit leaves nothing, and the
    // ProductID stands in.
    return name.empty() ? std::string(instrument.record.ProductID) : name;
}

// The order volume limits, tick and multiplier are those of the one instrument passed in, so they
// speak for the whole product only as far as its instruments agree. Fields not set here stay zero.
CThostFtdcProductField productRecord(const Instrument& i) {
    const CThostFtdcInstrumentField& in = i.record;
    CThostFtdcProductField r = {};
    setText(r.ProductID, in.ProductID);
    setText(r.ProductName, productName(i));
    setText(r.ExchangeID, in.ExchangeID);
    r.ProductClass = in.ProductClass;
    r.VolumeMultiple = in.VolumeMultiple;
    r.PriceTick = in.PriceTick;
    r.MaxMarketOrderVolume = in.MaxMarketOrderVolume;
    r.MinMarketOrderVolume = in.MinMarketOrderVolume;
    r.MaxLimitOrderVolume = in.MaxLimitOrderVolume;
    r.MinLimitOrderVolume = in.MinLimitOrderVolume;
    r.PositionType = in.PositionType;
    r.PositionDateType = in.PositionDateType;
    r.CloseDealType = THOST_FTDC_CDT_Normal;
    setText(r.TradeCurrencyID, "CNY");
    r.MortgageFundUseRange = THOST_FTDC_MFUR_None;
    setText(r.ExchangeProductID, in.ProductID);
    r.UnderlyingMultiple = 1;
    return r;
}

}  // namespace

void EngineState::queryMarginRates(Session& session, const Request& request) {
    const int id = request.requestId;
    // Has to come first: the code below dereferences session.investor.
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQryInstrumentMarginRate, id)) return;
    const auto& q = std::get<CThostFtdcQryInstrumentMarginRateField>(request.body);
    std::vector<CThostFtdcInstrumentMarginRateField> records;
    for (const Instrument* i :
         ratedInstruments(*this, *session.investor, textOf(q.InstrumentID), textOf(q.ExchangeID))) {
        // emplace_back makes a zeroed record, so the margin amounts by volume stay 0 and only the
        // ratios by money count. The reference holds until the next emplace_back, so the record is
        // filled before the loop goes on.
        CThostFtdcInstrumentMarginRateField& r = records.emplace_back();
        setText(r.InstrumentID, i->id());
        r.InvestorRange = THOST_FTDC_IR_Single;
        setText(r.BrokerID, broker);
        setText(r.InvestorID, session.investor->id);
        // The query's hedge flag is echoed, or speculation when it is blank; the ratios below do
        // not depend on it.
        r.HedgeFlag = q.HedgeFlag ? q.HedgeFlag : THOST_FTDC_HF_Speculation;
        r.LongMarginRatioByMoney = i->record.LongMarginRatio;
        r.ShortMarginRatioByMoney = i->record.ShortMarginRatio;
        r.IsRelative = 0;
        setText(r.ExchangeID, i->exchange());
    }
    answerAll(*this, session, NoticeKind::RspQryInstrumentMarginRate, id, records);
}

// The front charges the same rates to open, close and close today.
void EngineState::queryCommissionRates(Session& session, const Request& request) {
    const int id = request.requestId;
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQryInstrumentCommissionRate, id)) return;
    const auto& q = std::get<CThostFtdcQryInstrumentCommissionRateField>(request.body);
    std::vector<CThostFtdcInstrumentCommissionRateField> records;
    // The instruments are chosen as for margin rates: the one named, or else those with a
    // position.
    for (const Instrument* i :
         ratedInstruments(*this, *session.investor, textOf(q.InstrumentID), textOf(q.ExchangeID))) {
        CThostFtdcInstrumentCommissionRateField& r = records.emplace_back();
        setText(r.InstrumentID, i->id());
        r.InvestorRange = THOST_FTDC_IR_Single;
        setText(r.BrokerID, broker);
        setText(r.InvestorID, session.investor->id);
        // One rate fills all three fields, so a commissionByMoney of 0.0001 is reported for open,
        // close and close today alike. The part by volume is reported beside it in the same way.
        r.OpenRatioByMoney = r.CloseRatioByMoney = r.CloseTodayRatioByMoney = i->commissionByMoney;
        r.OpenRatioByVolume = r.CloseRatioByVolume = r.CloseTodayRatioByVolume = i->commissionByVolume;
        setText(r.ExchangeID, i->exchange());
        r.BizType = THOST_FTDC_BZTP_Future;
    }
    answerAll(*this, session, NoticeKind::RspQryInstrumentCommissionRate, id, records);
}

// One instrument, or every instrument (of the exchange named) when none is.
void EngineState::queryDepthMarketData(Session& session, const Request& request) {
    const int id = request.requestId;
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQryDepthMarketData, id)) return;
    const auto& q = std::get<CThostFtdcQryDepthMarketDataField>(request.body);
    std::string instrument = textOf(q.InstrumentID), exchange = textOf(q.ExchangeID);
    // Read once, so that all the records of one answer are made for the same moment.
    int64_t now = clock.nowMs();
    std::vector<CThostFtdcDepthMarketDataField> records;
    for (const Instrument& i : instruments) {
        // The market is dereferenced unchecked, which relies on the index holding one for each of
        // the instruments.
        if (matchesFilter(instrument, i.id()) && matchesFilter(exchange, i.exchange()))
            records.push_back(depthRecord(*market(i.id()), settings, tradingDay, now));
    }
    answerAll(*this, session, NoticeKind::RspQryDepthMarketData, id, records);
}

// The exchanges of the front's instruments, in the order they first appear.
void EngineState::queryExchanges(Session& session, const Request& request) {
    const int id = request.requestId;
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQryExchange, id)) return;
    std::string exchange = textOf(std::get<CThostFtdcQryExchangeField>(request.body).ExchangeID);
    std::vector<CThostFtdcExchangeField> records;
    for (const Instrument& i : instruments) {
        if (!matchesFilter(exchange, i.exchange())) continue;
        bool seen = false;
        // Looks through the records made so far, which keeps the order of first appearance:
        // instruments of SHFE, DCE and SHFE again give two records, SHFE first. The scan is short,
        // as there is one record per exchange.
        for (const auto& r : records) seen = seen || textOf(r.ExchangeID) == i.exchange();
        if (seen) continue;
        CThostFtdcExchangeField& r = records.emplace_back();
        setText(r.ExchangeID, i.exchange());
        setText(r.ExchangeName, exchangeName(i.exchange()));
        r.ExchangeProperty = THOST_FTDC_EXP_Normal;
    }
    answerAll(*this, session, NoticeKind::RspQryExchange, id, records);
}

// One record per product and class (an option's product is not its
// underlying's), from its first instrument, in the order they first appear.
void EngineState::queryProducts(Session& session, const Request& request) {
    const int id = request.requestId;
    if (refusedBeforeLogin(*this, session, NoticeKind::RspQryProduct, id)) return;
    const auto& q = std::get<CThostFtdcQryProductField>(request.body);
    std::string product = textOf(q.ProductID), exchange = textOf(q.ExchangeID);
    std::vector<CThostFtdcProductField> records;
    for (const Instrument& i : instruments) {
        const CThostFtdcInstrumentField& in = i.record;
        if (!matchesFilter(product, in.ProductID) || !matchesFilter(exchange, in.ExchangeID)) continue;
        // A zero class in the query means any class.
        if (q.ProductClass && q.ProductClass != in.ProductClass) continue;
        bool seen = false;
        // The key is product, exchange and class together, so the same ProductID on two exchanges
        // gives two records.
        for (const auto& r : records)
            seen = seen || (textOf(r.ProductID) == in.ProductID && textOf(r.ExchangeID) == in.ExchangeID &&
                            r.ProductClass == in.ProductClass);
        // Only the first matching instrument of a product is copied; later ones with other limits
        // change nothing.
        if (!seen) records.push_back(productRecord(i));
    }
    answerAll(*this, session, NoticeKind::RspQryProduct, id, records);
}

}  // namespace simfront
