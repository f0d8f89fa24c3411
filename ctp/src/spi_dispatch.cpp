/*
 * Routes one notice to the spi callback its kind selects. dispatchNotice copies the response info
 * and body, handles order, trade and error notices itself, and leaves the other kinds to
 * dispatchAnswer, whose callbacks also take a request id and a last flag. Both work on the same
 * Copies object, which lives on the stack until the callback has returned, so the pointers handed
 * out are valid only that long.
 */
#include "spi_dispatch.h"

namespace nuvtrade {
namespace {

using wire::Notice;
using wire::NoticeKind;

// Each call gets its own copies, so a callback that writes into a record
// cannot change the front's notice.
struct Copies {
    explicit Copies(const Notice& n) : notice(n), info(n.rspInfo), body(n.body) {}
    // A reference, not a copy: the notice must outlive this object.
    const Notice& notice;
    CThostFtdcRspInfoField info;
    wire::NoticeBody body;

    // info is copied in either case, but the callback sees null unless the notice says it has
    // response information.
    CThostFtdcRspInfoField* rspInfo() { return notice.hasRspInfo ? &info : nullptr; }
    // get_if gives null when the body holds another type, so a kind whose body does not match
    // still reaches its callback, with a null record.
    template <class Record>
    Record* record() {
        return std::get_if<Record>(&body);
    }
};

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
    case NoticeKind::RspError: spi.OnRspError(c.rspInfo(), id, last); break;
    // A kind that neither switch names ends here without a callback.
    default: break;
    }
}

}  // namespace

bool isQueryAnswer(NoticeKind kind) {
    // The settlement confirmation is left out on purpose of the count: the client calls
    // queryEnded() on the last answer of these kinds, so including it could end a query still in
    // flight.
    return kind == NoticeKind::RspQrySettlementInfo || kind == NoticeKind::RspQryInstrument ||
           kind == NoticeKind::RspQryInvestorPosition || kind == NoticeKind::RspQryTradingAccount;
}

void dispatchNotice(CThostFtdcTraderSpi& spi, const Notice& notice) {
    // Made before the switch so that one set of copies serves whichever callback is chosen, here
    // or in dispatchAnswer.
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
