/*
 * Turns a notice into one synchronous call on the user's callback object. The notice's kind picks
 * the callback, and the record is then fetched from the body by the type which that callback
 * expects. Order and trade returns and the two error notices are handled first, as they carry no
 * request number or last flag; the rest goes on to the answer switch with the same copies. A new
 * kind needs a case here, and also in the query test if it answers a query.
 */
#include "spi_dispatch.h"

namespace nuvtrade {
namespace {

using wire::Notice;
using wire::NoticeKind;

// Each call gets its own copies, so a callback that writes into a record
// cannot change the front's notice.
struct Copies {
    // The notice itself is held by reference, so this object must not outlive it; only the
    // response information and the body are copied. Pointers handed to a callback point into these
    // copies and are dead once dispatchNotice returns.
    explicit Copies(const Notice& n) : notice(n), info(n.rspInfo), body(n.body) {}
    const Notice& notice;
    CThostFtdcRspInfoField info;
    wire::NoticeBody body;

    // A null pointer means that the notice came without response information, which differs from
    // information whose error number is 0.
    CThostFtdcRspInfoField* rspInfo() { return notice.hasRspInfo ? &info : nullptr; }
    template <class Record>
    Record* record() {
        // Gives null when the body holds another type or no record, so a kind paired with the
        // wrong record type shows up as a null argument and not as an error.
        return std::get_if<Record>(&body);
    }
};

// The request number and last flag are passed through unchanged, so a callback that gets a null
// record can still see that its request has ended.
void dispatchAnswer(CThostFtdcTraderSpi& spi, Copies& c) {
    int id = c.notice.requestId;
    bool last = c.notice.isLast;
    switch (c.notice.kind) {
    case NoticeKind::RspAuthenticate:
        spi.OnRspAuthenticate(c.record<CThostFtdcRspAuthenticateField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspUserLogin:
        spi.OnRspUserLogin(c.record<CThostFtdcRspUserLoginField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQrySettlementInfo:
        spi.OnRspQrySettlementInfo(c.record<CThostFtdcSettlementInfoField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspSettlementInfoConfirm:
        spi.OnRspSettlementInfoConfirm(c.record<CThostFtdcSettlementInfoConfirmField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQryInstrument:
        spi.OnRspQryInstrument(c.record<CThostFtdcInstrumentField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQryInvestorPosition:
        spi.OnRspQryInvestorPosition(c.record<CThostFtdcInvestorPositionField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQryTradingAccount:
        spi.OnRspQryTradingAccount(c.record<CThostFtdcTradingAccountField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspOrderInsert:
        spi.OnRspOrderInsert(c.record<CThostFtdcInputOrderField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspOrderAction:
        spi.OnRspOrderAction(c.record<CThostFtdcInputOrderActionField>(), c.rspInfo(), id, last);
        break;
    // This callback has no record parameter, so whatever the body holds is not passed on.
    case NoticeKind::RspError: spi.OnRspError(c.rspInfo(), id, last); break;
    case NoticeKind::RspUserLogout:
        spi.OnRspUserLogout(c.record<CThostFtdcUserLogoutField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspUserPasswordUpdate:
        spi.OnRspUserPasswordUpdate(c.record<CThostFtdcUserPasswordUpdateField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQrySettlementInfoConfirm:
        spi.OnRspQrySettlementInfoConfirm(c.record<CThostFtdcSettlementInfoConfirmField>(), c.rspInfo(), id, last);
        break;
    // The record type is the same as for RtnOrder, so only the kind separates a queried order from
    // a pushed one. Trades work the same way.
    case NoticeKind::RspQryOrder: spi.OnRspQryOrder(c.record<CThostFtdcOrderField>(), c.rspInfo(), id, last); break;
    case NoticeKind::RspQryTrade: spi.OnRspQryTrade(c.record<CThostFtdcTradeField>(), c.rspInfo(), id, last); break;
    case NoticeKind::RspQryInvestorPositionDetail:
        spi.OnRspQryInvestorPositionDetail(c.record<CThostFtdcInvestorPositionDetailField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQryInstrumentMarginRate:
        spi.OnRspQryInstrumentMarginRate(c.record<CThostFtdcInstrumentMarginRateField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQryInstrumentCommissionRate:
        spi.OnRspQryInstrumentCommissionRate(c.record<CThostFtdcInstrumentCommissionRateField>(), c.rspInfo(), id,
                                             last);
        break;
    case NoticeKind::RspQryDepthMarketData:
        spi.OnRspQryDepthMarketData(c.record<CThostFtdcDepthMarketDataField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQryExchange:
        spi.OnRspQryExchange(c.record<CThostFtdcExchangeField>(), c.rspInfo(), id, last);
        break;
    case NoticeKind::RspQryProduct:
        spi.OnRspQryProduct(c.record<CThostFtdcProductField>(), c.rspInfo(), id, last);
        break;
    // A kind with no case in either switch is dropped without a callback.
    default: break;
    }
}

}  // namespace

// The test goes by kind alone and ignores isLast, which the caller has to check itself.
// RspQrySettlementInfoConfirm counts as a query answer, while RspSettlementInfoConfirm, the answer
// to the confirmation itself, does not; RspError gives false too.
bool isQueryAnswer(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::RspQrySettlementInfo:
    case NoticeKind::RspQryInstrument:
    case NoticeKind::RspQryInvestorPosition:
    case NoticeKind::RspQryTradingAccount:
    case NoticeKind::RspQrySettlementInfoConfirm:
    case NoticeKind::RspQryOrder:
    case NoticeKind::RspQryTrade:
    case NoticeKind::RspQryInvestorPositionDetail:
    case NoticeKind::RspQryInstrumentMarginRate:
    case NoticeKind::RspQryInstrumentCommissionRate:
    case NoticeKind::RspQryDepthMarketData:
    case NoticeKind::RspQryExchange:
    case NoticeKind::RspQryProduct: return true;
    default: return false;
    }
}

void dispatchNotice(CThostFtdcTraderSpi& spi, const Notice& notice) {
    // Copied once per notice, before the kind is looked at, so both switches work on the same set.
    Copies c(notice);
    switch (notice.kind) {
    case NoticeKind::RtnOrder: spi.OnRtnOrder(c.record<CThostFtdcOrderField>()); break;
    case NoticeKind::RtnTrade: spi.OnRtnTrade(c.record<CThostFtdcTradeField>()); break;
    case NoticeKind::ErrRtnOrderInsert:
        spi.OnErrRtnOrderInsert(c.record<CThostFtdcInputOrderField>(), c.rspInfo());
        break;
    case NoticeKind::ErrRtnOrderAction:
        spi.OnErrRtnOrderAction(c.record<CThostFtdcOrderActionField>(), c.rspInfo());
        break;
    default: dispatchAnswer(spi, c); break;
    }
}

}  // namespace nuvtrade
