/*
 * Turns front notices into '@'-separated host messages and host commands into front requests, then
 * builds the same messages a second way as expected texts. Reports look the instrument up in
 * Contracts, format into a fixed buffer, convert it and hand it to the host; placeOrder runs the
 * other way, from UTF-8 text to ReqOrderInsert. Both halves share the one-character code tables
 * and significant(), so a change there alters both, while the field layout is written out in each
 * half and must be changed in both.
 */
#include "support/plain_approach.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/record_field.h"
#include "nuvtrade/host_codes.h"
#include "support/null_front_adapter.h"
#include "support/records.h"
#include "support/c_formats.h"

namespace {

// iconv lowers outLeft as it writes, so sizeof out minus outLeft is the length of the result: with
// 3996 bytes left, 100 are returned. The input length is passed in, so no terminator is needed or
// converted.
std::string convert(iconv_t cd, const char* text, std::size_t length) {
    char out[4096];
    char* in = const_cast<char*>(text);
    char* to = out;
    std::size_t inLeft = length;
    std::size_t outLeft = sizeof out;
    iconv(cd, &in, &inLeft, &to, &outLeft);
    return std::string(out, sizeof out - outLeft);
}

// Front to host. Codes outside a table pass through unchanged, here and in the tables below: '0'
// gives '1', '1' gives '2', and '3' stays '3'.
char hostDirection(char c) { return c == '0' ? '1' : c == '1' ? '2' : c; }
char hostOffset(char c) { return c == '0' ? '1' : c == '1' ? '2' : c; }
char hostPriceType(char c) { return c == '2' ? '1' : c == '1' ? '2' : c; }
char hostValidity(char c) { return c == '3' ? '1' : c == '5' ? '2' : c; }
// Host to front, undoing the four tables above for the codes they translate: front validity '3'
// goes out as '1' and comes back as '3'.
char frontDirection(char c) { return c == '1' ? '0' : c == '2' ? '1' : c; }
char frontOffset(char c) { return c == '1' ? '0' : c == '2' ? '1' : c; }
char frontPriceType(char c) { return c == '1' ? '2' : c == '2' ? '1' : c; }
char frontValidity(char c) { return c == '1' ? '3' : c == '2' ? '5' : c; }

// Skips the padding and returns a pointer into the same text: "000000001001" gives "1001". A
// reference of only zeros or spaces gives an empty string, since the scan stops at the terminator.
const char* significant(const char* ref) {
    while (*ref == ' ' || *ref == '0') ++ref;
    return ref;
}

const char* const kCancelLog = "onrtnorder\xb3\xb7\xb5\xa5\xb7\xb5\xbb\xd8";  // "onrtnorder撤单返回"

const char* prefixOf(const char* exchange) {
    if (std::strcmp(exchange, "SHFE") == 0) return "SQ-";
    if (std::strcmp(exchange, "DCE") == 0) return "DS-";
    if (std::strcmp(exchange, "CZCE") == 0) return "ZS-";
    if (std::strcmp(exchange, "CFFEX") == 0) return "ZJ-";
    return nullptr;
}

std::string date(const char* yyyymmdd) {
    return std::string(yyyymmdd, 4) + "-" + std::string(yyyymmdd + 4, 2) + "-" + std::string(yyyymmdd + 6, 2);
}

}  // namespace

namespace plain {

std::string toHost(const char* gbk) {
    static iconv_t cd = iconv_open("UTF-8", "GBK");
    return convert(cd, gbk, std::strlen(gbk));
}

std::string toNative(const std::string& utf8) {
    static iconv_t cd = iconv_open("GBK", "UTF-8");
    return convert(cd, utf8.data(), utf8.size());
}

// Splits the front's code into product and delivery month, then builds the host code, which has
// four digits after the product. "m2505" on DCE has a digit fourth from the end, so the product is
// "m" and the host code "DS-m2505".
CodeBean contractRecord(const CThostFtdcInstrumentField& instrument) {
    CodeBean bean{};
    const char* prefix = prefixOf(instrument.ExchangeID);
    const std::string code = instrument.InstrumentID;
    const std::size_t n = code.size();
    std::string product, host;
    if (code[n - 4] >= '0' && code[n - 4] <= '9') {
        product = code.substr(0, n - 4);
        host = prefix + code;
    } else {
        product = code.substr(0, n - 3);
        // A three-digit code lacks the decade, so it is chosen by the year digit: '3' to '9' give
        // '1', '0' to '2' give '2'. On CZCE "SR801" becomes "ZS-SR1801" and "SR201" becomes
        // "ZS-SR2201".
        const char decade =
            static_cast<unsigned char>(code[n - 3]) >= 0x33 && static_cast<unsigned char>(code[n - 3]) <= 0x7f ? '1'
                                                                                                               : '2';
        host = prefix + product + decade + code.substr(n - 3);
    }
    copyRecordField(bean.exchangeID, instrument.ExchangeID);
    copyRecordField(bean.productID, product.c_str());
    copyRecordField(bean.instrumentID, code.c_str());
    copyRecordField(bean.qbProductID, (prefix + product).c_str());
    copyRecordField(bean.qbCode, host.c_str());
    return bean;
}

// try_emplace reports a count as new only once, so its records are built on the first call and
// reused. Adding to a std::map doesn't move its other entries, so references returned for earlier
// counts stay valid.
const Contracts& contracts(int count) {
    static std::map<int, Contracts> made;
    auto [it, fresh] = made.try_emplace(count);
    if (fresh) {
        for (int i = 0; i < count; ++i) {
            const CodeBean bean = contractRecord(testsupport::numberedInstrument(i));
            it->second.byInstrument.emplace(bean.instrumentID, bean);
            it->second.byHostCode.emplace(bean.qbCode, bean);
        }
    }
    return it->second;
}

// Status '5' sends the cancel form and writes a second log line; other statuses send ORDER001. An
// instrument that isn't mapped is reported under the front's own code.
void orderReport(const CThostFtdcOrderField& o, const Contracts& contracts,
                 NUVTradeInterface::CommunicationServer& host) {
    char text[512];
    std::snprintf(text, sizeof text, "OnRtnOrder() - OrderStatus:%c OrderRef:%s", o.OrderStatus, o.OrderRef);
    host.writeLog(NUVTRADE_LOG_LEVEL, toHost(text));
    auto it = contracts.byInstrument.find(std::string(o.InstrumentID));
    const CodeBean* bean = it == contracts.byInstrument.end() ? nullptr : &it->second;
    const char* code = bean != nullptr ? bean->qbCode : o.InstrumentID;
    const char* ref = significant(o.OrderRef);
    const char* g = ref[0] == 'G' ? "" : "G";
    if (o.OrderStatus == '5') {
        host.writeLog(NUVTRADE_LOG_LEVEL, toHost(kCancelLog));
        // The %.4s and %.2s precisions cut year, month and day out of one unseparated date field,
        // so no copies are needed.
        std::snprintf(text, sizeof text,
                      "CANCEL01@%s%s@@@00000@@@@\x01%s@@@%s@@%s@%s@%c@%d@%g@%d@%d@@%c@@%.4s-%.2s-%.2s@%s@00000@", g,
                      ref, o.InvestorID, o.OrderSysID, bean != nullptr ? bean->exchangeID : o.ExchangeID, code,
                      hostDirection(o.Direction), o.VolumeTotalOriginal, o.LimitPrice, o.VolumeTraded, o.VolumeTotal,
                      hostPriceType(o.OrderPriceType), o.TradingDay, o.TradingDay + 4, o.TradingDay + 6, o.CancelTime);
    } else {
        // A contingent order is shown as type '3' whatever its price type; placeOrder does the
        // reverse, turning a '3' into ContingentCondition '2'.
        const char type = o.ContingentCondition == '2' ? '3' : hostPriceType(o.OrderPriceType);
        std::snprintf(
            text, sizeof text,
            "ORDER001@%s%s@@@00000@@@@\x01%s@@@G%s@%s@@@@%s@%s@%c@%d@%g@@@@%c@@%.4s-%.2s-%.2s@%s@@%c@@@%g@%c@%c", g,
            ref, o.InvestorID, ref, o.OrderSysID, o.ExchangeID, code, hostDirection(o.Direction), o.VolumeTotalOriginal,
            o.LimitPrice, type, o.InsertDate, o.InsertDate + 4, o.InsertDate + 6, o.InsertTime, o.OrderStatus,
            o.StopPrice, hostValidity(o.TimeCondition), hostOffset(o.CombOffsetFlag[0]));
    }
    host.SendString(toHost(text));
}

void tradeReport(const CThostFtdcTradeField& t, const Contracts& contracts,
                 NUVTradeInterface::CommunicationServer& host) {
    auto it = contracts.byInstrument.find(std::string(t.InstrumentID));
    const char* code = it != contracts.byInstrument.end() ? it->second.qbCode : t.InstrumentID;
    const char* ref = significant(t.OrderRef);
    char text[512];
    std::snprintf(text, sizeof text,
                  "FILCST01@%s%s@@@00000@@@@\x01%s@@%s@%s@@G%s@%s@%s@%c@%d@%g@%.4s-%.2s-%.2s@%s@@@@@@@@%c",
                  ref[0] == 'G' ? "" : "G", ref, t.InvestorID, t.TradeID, t.OrderSysID, ref, t.ExchangeID, code,
                  hostDirection(t.Direction), t.Volume, t.Price, t.TradeDate, t.TradeDate + 4, t.TradeDate + 6,
                  t.TradeTime, hostOffset(t.OffsetFlag));
    host.SendString(toHost(text));
}

// Returns -4 for too few fields or an unknown contract, before a request number is used up or the
// front is called; otherwise returns the result of ReqOrderInsert.
int placeOrder(const std::string& command, const Contracts& contracts, const CThostFtdcReqUserLoginField& login,
               std::atomic<int>& requestNumbers, CThostFtdcTraderApi& front) {
    const std::string native = toNative(command);
    std::vector<char> text(native.begin(), native.end());
    // The terminator goes in before any pointer is taken, because a later push_back could move the
    // buffer and leave the field pointers dangling. It also ends the last field.
    text.push_back('\0');
    std::vector<const char*> fields{text.data()};
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Each separator becomes a terminator and the next field starts right after it, so "A@@B"
        // gives "A", "" and "B".
        if (text[i] == '@' || text[i] == '&') {
            text[i] = '\0';
            fields.push_back(&text[i + 1]);
        }
    }
    // Field 25 is the highest one read below, hence at least 26 fields.
    if (fields.size() < 26) return -4;
    auto it = contracts.byHostCode.find(std::string(fields[15]));
    if (it == contracts.byHostCode.end()) return -4;
    CThostFtdcInputOrderField r;
    std::memset(&r, 0, sizeof r);
    copyRecordField(r.InstrumentID, it->second.instrumentID);
    r.OrderPriceType = frontPriceType(fields[20][0]);
    r.Direction = frontDirection(fields[16][0]);
    r.CombOffsetFlag[0] = frontOffset(fields[25][0]);
    r.CombHedgeFlag[0] = '1';
    // Host type '1' has become '2' by now, and only then is field 18 read; for other types the
    // price stays 0 from the memset.
    if (r.OrderPriceType == '2') r.LimitPrice = std::atof(fields[18]);
    r.VolumeTotalOriginal = std::atoi(fields[17]);
    r.TimeCondition = frontValidity(fields[24][0]);
    r.VolumeCondition = '1';
    r.ContingentCondition = fields[20][0] == '3' ? '2' : '1';
    if (r.ContingentCondition == '2') r.StopPrice = std::atoi(fields[23]);
    r.ForceCloseReason = '0';
    copyRecordField(r.BrokerID, login.BrokerID);
    copyRecordField(r.InvestorID, login.UserID);
    copyRecordField(r.UserID, login.UserID);
    // Drops the first character, the G of a host reference: "G1001" becomes "1001". The test keeps
    // an empty field from being read past its terminator.
    copyRecordField(r.OrderRef, fields[1][0] != '\0' ? fields[1] + 1 : "");
    r.RequestID = ++requestNumbers;
    return front.ReqOrderInsert(&r, r.RequestID);
}

void instrumentAnswer(const CThostFtdcInstrumentField& r, Contracts& contracts,
                      NUVTradeInterface::CommunicationServer& host) {
    // Codes starting with SP and instruments already mapped add no record, but their description
    // is still sent below. A repeated answer doesn't replace the first record.
    if (std::strncmp(r.InstrumentID, "SP", 2) != 0 &&
        contracts.byInstrument.find(std::string(r.InstrumentID)) == contracts.byInstrument.end()) {
        const CodeBean bean = contractRecord(r);
        contracts.byHostCode.emplace(bean.qbCode, bean);
        contracts.byInstrument.emplace(bean.instrumentID, bean);
    }
    char text[512];
    std::snprintf(text, sizeof text, "%s,%s,%g,%s,%s,%s,%c,%d,%d,%d,%d,%d,%d,%d,%s,%s,%s,%s,%s,%c,%d,%c,%c,%g,%g",
                  r.ExchangeID, r.InstrumentID, r.PriceTick, r.InstrumentName, r.ExchangeInstID, r.ProductID,
                  r.ProductClass, r.DeliveryYear, r.DeliveryMonth, r.MaxMarketOrderVolume, r.MinMarketOrderVolume,
                  r.MaxLimitOrderVolume, r.MinLimitOrderVolume, r.VolumeMultiple, r.CreateDate, r.OpenDate,
                  r.ExpireDate, r.StartDelivDate, r.EndDelivDate, r.InstLifePhase, r.IsTrading, r.PositionType,
                  r.PositionDateType, r.LongMarginRatio, r.ShortMarginRatio);
    host.onUpperEvent(NUVTRADE_EVENT_INSTRUMENT, toHost(text));
}

}  // namespace plain

namespace expected {

namespace {

// Everything up to the investor: "FILCST01" with reference "0001001" gives
// "FILCST01@G1001@@@00000@@@@" and the byte 0x01. A reference that already starts with G gets no
// second one here.
std::string header(const char* type, const char* orderRef) {
    const char* ref = significant(orderRef);
    return std::string(type) + "@" + (ref[0] == 'G' ? "" : "G") + ref + "@@@00000@@@@\x01";
}

}  // namespace

std::string orderMessage(const CThostFtdcOrderField& o, const std::string& hostCode) {
    const char type = o.ContingentCondition == '2' ? '3' : hostPriceType(o.OrderPriceType);
    return header("ORDER001", o.OrderRef) + o.InvestorID + "@@@G" + significant(o.OrderRef) + "@" + o.OrderSysID +
           "@@@@" + o.ExchangeID + "@" + hostCode + "@" + hostDirection(o.Direction) + "@" +
           cformat::d(o.VolumeTotalOriginal) + "@" + cformat::g(o.LimitPrice) + "@@@@" + type + "@@" +
           date(o.InsertDate) + "@" + o.InsertTime + "@@" + o.OrderStatus + "@@@" + cformat::g(o.StopPrice) + "@" +
           hostValidity(o.TimeCondition) + "@" + hostOffset(o.CombOffsetFlag[0]);
}

// A null contract stands for an unmapped instrument, so the front's exchange and code are used.
// Unlike in orderMessage, a contingent order keeps its translated price type, as in orderReport's
// cancel form.
std::string cancelMessage(const CThostFtdcOrderField& o, const CodeBean* contract) {
    return header("CANCEL01", o.OrderRef) + o.InvestorID + "@@@" + o.OrderSysID + "@@" +
           (contract != nullptr ? contract->exchangeID : o.ExchangeID) + "@" +
           (contract != nullptr ? contract->qbCode : o.InstrumentID) + "@" + hostDirection(o.Direction) + "@" +
           cformat::d(o.VolumeTotalOriginal) + "@" + cformat::g(o.LimitPrice) + "@" + cformat::d(o.VolumeTraded) + "@" +
           cformat::d(o.VolumeTotal) + "@@" + hostPriceType(o.OrderPriceType) + "@@" + date(o.TradingDay) + "@" +
           o.CancelTime + "@00000@";
}

std::string tradeMessage(const CThostFtdcTradeField& t, const std::string& hostCode) {
    return header("FILCST01", t.OrderRef) + t.InvestorID + "@@" + t.TradeID + "@" + t.OrderSysID + "@@G" +
           significant(t.OrderRef) + "@" + t.ExchangeID + "@" + hostCode + "@" + hostDirection(t.Direction) + "@" +
           cformat::d(t.Volume) + "@" + cformat::g(t.Price) + "@" + date(t.TradeDate) + "@" + t.TradeTime + "@@@@@@@@" +
           hostOffset(t.OffsetFlag);
}

// The values must stay in the order instrumentAnswer prints them. The name keeps the front's
// encoding here, while instrumentAnswer converts its text before sending.
std::string instrumentDescription(const CThostFtdcInstrumentField& r) {
    const std::string c = ",";
    return std::string(r.ExchangeID) + c + r.InstrumentID + c + cformat::g(r.PriceTick) + c + r.InstrumentName + c +
           r.ExchangeInstID + c + r.ProductID + c + r.ProductClass + c + cformat::d(r.DeliveryYear) + c +
           cformat::d(r.DeliveryMonth) + c + cformat::d(r.MaxMarketOrderVolume) + c +
           cformat::d(r.MinMarketOrderVolume) + c + cformat::d(r.MaxLimitOrderVolume) + c +
           cformat::d(r.MinLimitOrderVolume) + c + cformat::d(r.VolumeMultiple) + c + r.CreateDate + c + r.OpenDate +
           c + r.ExpireDate + c + r.StartDelivDate + c + r.EndDelivDate + c + r.InstLifePhase + c +
           cformat::d(r.IsTrading) + c + r.PositionType + c + r.PositionDateType + c + cformat::g(r.LongMarginRatio) +
           c + cformat::g(r.ShortMarginRatio);
}

}  // namespace expected
