/*
 * Turns the instruments' CSV text into records and answers the price, fee and margin questions
 * asked of them. parseInstruments passes each row to instrumentFromRow, which fills the query
 * record first, because the tick and multiplier read there are checked and then used to derive the
 * reference price and the two price limits. A malformed row throws and ends the whole parse, so a
 * caller never gets a partial list. Prices derived here go through roundToTick.
 */
#include "simfront/instrument.h"

#include "simfront/csv.h"
#include "simfront/gbk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace simfront {
namespace {

template <size_t N>
void copyText(char (&dest)[N], const std::string& text, const CsvRow& row, const char* what) {
    // The terminating zero needs a byte too: an array of 9 takes at most 8 characters.
    if (text.size() >= N)
        throw std::runtime_error("line " + std::to_string(row.lineNumber) + ": " + what + " too long");
    std::memcpy(dest, text.c_str(), text.size() + 1);
}

void fillRecord(CThostFtdcInstrumentField& r, const CsvRow& row) {
    copyText(r.InstrumentID, field(row, "instrument"), row, "instrument");
    copyText(r.ExchangeID, field(row, "exchange"), row, "exchange");
    // The length check comes after the conversion, so the limit counts GBK bytes, not UTF-8 ones.
    copyText(r.InstrumentName, utf8ToGbk(field(row, "name")), row, "name");
    copyText(r.ExchangeInstID, field(row, "instrument"), row, "instrument");
    copyText(r.ProductID, field(row, "product"), row, "product");
    // Any class other than "2" is taken as futures.
    r.ProductClass = field(row, "product_class") == "2" ? THOST_FTDC_PC_Options : THOST_FTDC_PC_Futures;
    r.DeliveryYear = intField(row, "delivery_year");
    r.DeliveryMonth = intField(row, "delivery_month");
    r.MaxMarketOrderVolume = 1000;
    r.MinMarketOrderVolume = 1;
    r.MaxLimitOrderVolume = 1000;
    r.MinLimitOrderVolume = 1;
    r.VolumeMultiple = intField(row, "volume_multiple");
    r.PriceTick = numberField(row, "price_tick");
    copyText(r.CreateDate, field(row, "create_date"), row, "create_date");
    copyText(r.OpenDate, field(row, "open_date"), row, "open_date");
    copyText(r.ExpireDate, field(row, "expire_date"), row, "expire_date");
    copyText(r.StartDelivDate, field(row, "start_deliv_date"), row, "start_deliv_date");
    copyText(r.EndDelivDate, field(row, "end_deliv_date"), row, "end_deliv_date");
    r.InstLifePhase = THOST_FTDC_IP_Started;
    r.IsTrading = 1;
    r.PositionType = THOST_FTDC_PT_Gross;
    r.PositionDateType = THOST_FTDC_PDT_UseHistory;
    r.LongMarginRatio = numberField(row, "long_margin_ratio");
    r.ShortMarginRatio = numberField(row, "short_margin_ratio");
    r.MaxMarginSideAlgorithm = THOST_FTDC_MMSA_YES;
}

Instrument instrumentFromRow(const CsvRow& row) {
    Instrument instrument;
    fillRecord(instrument.record, row);
    double tick = instrument.record.PriceTick;
    // The tick is a divisor in every step below, so it must be known to be positive first.
    if (tick <= 0 || instrument.record.VolumeMultiple <= 0)
        throw std::runtime_error("line " + std::to_string(row.lineNumber) + ": tick and multiplier must be positive");
    instrument.referencePrice = roundToTick(numberField(row, "reference_price"), tick);
    double limit = numberField(row, "limit_ratio");
    // Limits round inwards, so neither exceeds the ratio: reference 3503, tick 1 and ratio 0.05
    // give 3678.15, cut to 3678, and 3327.85, raised to 3328.
    instrument.upperLimit = roundToTick(std::floor(instrument.referencePrice * (1 + limit) / tick) * tick, tick);
    instrument.lowerLimit = roundToTick(std::ceil(instrument.referencePrice * (1 - limit) / tick) * tick, tick);
    // A ratio close to 1 or above would otherwise let the lower limit reach zero or less.
    if (instrument.lowerLimit < tick) instrument.lowerLimit = tick;
    instrument.commissionByMoney = numberField(row, "commission_by_money");
    instrument.commissionByVolume = numberField(row, "commission_by_volume");
    return instrument;
}

}  // namespace

bool Instrument::isShfe() const {
    return std::strcmp(record.ExchangeID, "SHFE") == 0 || std::strcmp(record.ExchangeID, "INE") == 0;
}

bool Instrument::allowsMarketOrders() const { return !isShfe(); }

// Both parts add up: 2 lots at 3500 with multiplier 10, a share of 0.0001 and 1.5 per lot cost 7 +
// 3 = 10.
double Instrument::commission(double price, int volume) const {
    return price * record.VolumeMultiple * volume * commissionByMoney + volume * commissionByVolume;
}

double Instrument::margin(char direction, double price, int volume) const {
    double ratio = direction == THOST_FTDC_D_Buy ? record.LongMarginRatio : record.ShortMarginRatio;
    return price * record.VolumeMultiple * volume * ratio;
}

std::vector<Instrument> parseInstruments(const std::string& csvText) {
    // A row per line at most: the vector is never grown by copying, and the
    // front keeps it all day without room for more.
    std::vector<Instrument> instruments;
    // The extra one is for a last line without a newline.
    instruments.reserve(size_t(std::count(csvText.begin(), csvText.end(), '\n')) + 1);
    forEachCsvRow(csvText, [&](const CsvRow& row) { instruments.push_back(instrumentFromRow(row)); });
    instruments.shrink_to_fit();
    return instruments;
}

double roundToTick(double price, double tick) {
    double rounded = std::round(price / tick) * tick;
    // Trim binary noise so that prices print as the exchange writes them.
    return std::round(rounded * 1e8) / 1e8;
}

// The tolerance is a fraction of a tick, not of a price: 0.3 / 0.1 comes out just under 3 and
// still passes.
bool onTick(double price, double tick) {
    double ticks = price / tick;
    return std::fabs(ticks - std::round(ticks)) < 1e-6;
}

}  // namespace simfront
