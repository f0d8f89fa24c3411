// The boundary between a trader API client session and the front: requests in,
// notices out. Both are plain records tagged by kind, so a socket can carry
// them as they stand (kind, numbers, then the record's bytes).
#ifndef NUVTRADE_WIRE_MESSAGES_H
#define NUVTRADE_WIRE_MESSAGES_H

#include "ThostFtdcUserApiStruct.h"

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
    THOST_TE_RESUME_TYPE mode = THOST_TERT_QUICK;
    // RESUME only: the last notice number the client holds and its trading day.
    int lastSequence = 0;
    TThostFtdcDateType tradingDay = {};
};

using RequestBody =
    std::variant<CThostFtdcReqUserLoginField, CThostFtdcQrySettlementInfoField, CThostFtdcSettlementInfoConfirmField,
                 CThostFtdcQryInstrumentField, CThostFtdcQryInvestorPositionField, CThostFtdcQryTradingAccountField,
                 CThostFtdcInputOrderField, CThostFtdcInputOrderActionField, CThostFtdcReqAuthenticateField,
                 CThostFtdcUserLogoutField, CThostFtdcUserPasswordUpdateField, CThostFtdcQrySettlementInfoConfirmField,
                 CThostFtdcQryOrderField, CThostFtdcQryTradeField, CThostFtdcQryInvestorPositionDetailField,
                 CThostFtdcQryInstrumentMarginRateField, CThostFtdcQryInstrumentCommissionRateField,
                 CThostFtdcQryDepthMarketDataField, CThostFtdcQryExchangeField, CThostFtdcQryProductField,
                 MdLoginRequest, SubscribeMarketDataRequest, UnSubscribeMarketDataRequest>;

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
