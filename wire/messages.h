// The boundary between a trader API client session and the front: requests in,
// notices out. Both are plain records tagged by kind, so a socket can carry
// them as they stand (kind, numbers, then the record's bytes).
#ifndef NUVTRADE_WIRE_MESSAGES_H
#define NUVTRADE_WIRE_MESSAGES_H

#include "ThostFtdcUserApiStruct.h"

#include <cstdint>
#include <span>
#include <variant>

namespace wire {

enum class RequestKind : int {
    UserLogin,
    QrySettlementInfo,
    SettlementInfoConfirm,
    QryInstrument,
    QryInvestorPosition,
    QryTradingAccount,
    OrderInsert,
    OrderAction,
    Authenticate,
    // Our own: the private flow again from a point, for a client that found
    // a gap in it. The flow travels in the request's PrivateFlowStart.
    ResubscribePrivateFlow,
    UserLogout,
    UserPasswordUpdate,
    QrySettlementInfoConfirm,
    QryOrder,
    QryTrade,
    QryInvestorPositionDetail,
    QryInstrumentMarginRate,
    QryInstrumentCommissionRate,
    QryDepthMarketData,
    QryExchange,
    QryProduct,
    MdUserLogin,
    SubscribeMarketData,
    UnSubscribeMarketData,
};

// A session as its login answer named it.
struct SessionIdentity {
    int32_t frontId = 0;
    int32_t sessionId = 0;
};

// The market-data API's requests, one instrument each; wrapped so that each
// request kind has a record type of its own.
struct MdLoginRequest {
    CThostFtdcReqUserLoginField login;
};
struct SubscribeMarketDataRequest {
    CThostFtdcSpecificInstrumentField instrument;
};
struct UnSubscribeMarketDataRequest {
    CThostFtdcSpecificInstrumentField instrument;
};

// Where the private flow starts for a session that logs in.
struct PrivateFlowStart {
    static constexpr int kMaxEndedSessions = 4;
    THOST_TE_RESUME_TYPE mode = THOST_TERT_QUICK;
    // RESUME only: the last notice number the client holds and its trading day.
    int lastSequence = 0;
    TThostFtdcDateType tradingDay = {};
    // Earlier sessions of the same investor, on links this client lost with
    // requests unanswered: the front ends them before it answers the login,
    // so that nothing they sent is taken after the replay that shows what
    // the front has.
    int32_t endedCount = 0;
    SessionIdentity ended[kMaxEndedSessions] = {};
};

// The body of ResubscribePrivateFlow: nothing but its place in the wire.
struct PrivateFlowResubscription {
    int32_t reserved = 0;
};

using RequestBody =
    std::variant<CThostFtdcReqUserLoginField, CThostFtdcQrySettlementInfoField, CThostFtdcSettlementInfoConfirmField,
                 CThostFtdcQryInstrumentField, CThostFtdcQryInvestorPositionField, CThostFtdcQryTradingAccountField,
                 CThostFtdcInputOrderField, CThostFtdcInputOrderActionField, CThostFtdcReqAuthenticateField,
                 PrivateFlowResubscription, CThostFtdcUserLogoutField, CThostFtdcUserPasswordUpdateField,
                 CThostFtdcQrySettlementInfoConfirmField, CThostFtdcQryOrderField, CThostFtdcQryTradeField,
                 CThostFtdcQryInvestorPositionDetailField, CThostFtdcQryInstrumentMarginRateField,
                 CThostFtdcQryInstrumentCommissionRateField, CThostFtdcQryDepthMarketDataField,
                 CThostFtdcQryExchangeField, CThostFtdcQryProductField, MdLoginRequest, SubscribeMarketDataRequest,
                 UnSubscribeMarketDataRequest>;

struct Request {
    RequestKind kind;
    int requestId = 0;
    RequestBody body;
    PrivateFlowStart flow;  // read with UserLogin only
};

enum class NoticeKind : int {
    RspUserLogin,
    RspQrySettlementInfo,
    RspSettlementInfoConfirm,
    RspQryInstrument,
    RspQryInvestorPosition,
    RspQryTradingAccount,
    RspOrderInsert,
    RspOrderAction,
    RspError,
    RtnOrder,
    RtnTrade,
    ErrRtnOrderInsert,
    ErrRtnOrderAction,
    RspAuthenticate,
    // Our own, never given to a spi: they bracket every replay of the
    // private flow (after a login or a resubscription). The start carries in
    // flowSequence the number the replay continues after; the end the
    // front's last number, so that the client knows the front's whole
    // record up to that point has been given.
    FlowReplayStart,
    FlowReplayEnd,
    RspUserLogout,
    RspUserPasswordUpdate,
    RspQrySettlementInfoConfirm,
    RspQryOrder,
    RspQryTrade,
    RspQryInvestorPositionDetail,
    RspQryInstrumentMarginRate,
    RspQryInstrumentCommissionRate,
    RspQryDepthMarketData,
    RspQryExchange,
    RspQryProduct,
    RspSubMarketData,
    RspUnSubMarketData,
    RtnDepthMarketData,
};

using NoticeBody =
    std::variant<std::monostate, CThostFtdcRspUserLoginField, CThostFtdcSettlementInfoField,
                 CThostFtdcSettlementInfoConfirmField, CThostFtdcInstrumentField, CThostFtdcInvestorPositionField,
                 CThostFtdcTradingAccountField, CThostFtdcInputOrderField, CThostFtdcInputOrderActionField,
                 CThostFtdcOrderField, CThostFtdcTradeField, CThostFtdcOrderActionField, CThostFtdcRspAuthenticateField,
                 CThostFtdcUserLogoutField, CThostFtdcUserPasswordUpdateField, CThostFtdcInvestorPositionDetailField,
                 CThostFtdcInstrumentMarginRateField, CThostFtdcInstrumentCommissionRateField,
                 CThostFtdcDepthMarketDataField, CThostFtdcExchangeField, CThostFtdcProductField,
                 CThostFtdcSpecificInstrumentField>;

struct Notice {
    NoticeKind kind;
    int requestId = 0;
    bool isLast = true;
    bool hasRspInfo = false;
    CThostFtdcRspInfoField rspInfo = {};
    NoticeBody body;  // monostate: the callback gets a null record
    // Number of the notice in its investor's private flow; 0 for answers.
    int flowSequence = 0;
};

// Where a front delivers the notices of one connection. Both are called
// with the front's lock held: they must only queue, never call back.
class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    virtual void deliver(const Notice& notice) = 0;
    // Notices that belong together (those of one request), in order: a sink
    // may queue them at once.
    virtual void deliverAll(std::span<const Notice> notices) {
        for (const Notice& notice : notices) deliver(notice);
    }
};

// True for the requests that count as queries in the client's flow control.
inline bool isQuery(RequestKind kind) {
    switch (kind) {
    case RequestKind::QrySettlementInfo:
    case RequestKind::QryInstrument:
    case RequestKind::QryInvestorPosition:
    case RequestKind::QryTradingAccount:
    case RequestKind::QrySettlementInfoConfirm:
    case RequestKind::QryOrder:
    case RequestKind::QryTrade:
    case RequestKind::QryInvestorPositionDetail:
    case RequestKind::QryInstrumentMarginRate:
    case RequestKind::QryInstrumentCommissionRate:
    case RequestKind::QryDepthMarketData:
    case RequestKind::QryExchange:
    case RequestKind::QryProduct: return true;
    default: return false;
    }
}

inline bool isOrderRequest(RequestKind kind) {
    return kind == RequestKind::OrderInsert || kind == RequestKind::OrderAction;
}

}  // namespace wire

#endif
