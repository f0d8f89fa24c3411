// The CTP trader API: the request interface a client calls and the callback
// interface it implements, written from the published names.
#ifndef THOST_FTDC_TRADER_API_H
#define THOST_FTDC_TRADER_API_H

#include "ThostFtdcUserApiStruct.h"

#if defined(_WIN32)
#define TRADER_API_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
// Keeps the API class exported even when the library is built with hidden symbols as the default;
// without it a client could not link CreateFtdcTraderApi.
#define TRADER_API_EXPORT __attribute__((visibility("default")))
#else
#define TRADER_API_EXPORT
#endif

// Callbacks arrive one at a time on the API's own thread. Record pointers are
// valid only for the duration of the call and may be null.
class CThostFtdcTraderSpi {
public:
    // The empty default bodies let a client override just the callbacks it needs. Declaration
    // order fixes each callback's slot in the virtual table, so inserting, removing or moving one
    // breaks clients already compiled against this header. At this point the link is up but nobody
    // is logged in: authentication, where required, and the login start from here, again after a
    // reconnect.
    virtual void OnFrontConnected() {}
    // After this call, requests return -1 until the front is connected again. The cast to void
    // marks the argument as deliberately unused.
    virtual void OnFrontDisconnected(int nReason) { (void)nReason; }
    virtual void OnHeartBeatWarning(int nTimeLapse) { (void)nTimeLapse; }
    virtual void OnRspAuthenticate(CThostFtdcRspAuthenticateField* pRspAuthenticateField,
                                   CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pRspAuthenticateField;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    // The login counts as accepted when pRspInfo is null or its ErrorID is 0. Keep FrontID,
    // SessionID and MaxOrderRef from the record: they tie later order returns to this session and
    // give the starting point for new order references.
    virtual void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) {
        (void)pRspUserLogin;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo,
                                 int nRequestID, bool bIsLast) {
        (void)pUserLogout;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    // In CTP this reports an order refused before it reached the exchange; an accepted order shows
    // up through OnRtnOrder instead, so a client must not wait for this call as a confirmation.
    virtual void OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
        (void)pInputOrder;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
        (void)pInputOrderAction;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pSettlementInfoConfirm;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    // A query is answered with one call per record under the request's nRequestID; collect until
    // bIsLast is true. An empty result has no record to point to, so test pInvestorPosition for
    // null before reading it, yet still take bIsLast as the end.
    virtual void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition,
                                          CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pInvestorPosition;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pTradingAccount;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField* pRspInfo,
                                    int nRequestID, bool bIsLast) {
        (void)pInstrument;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    // A statement longer than one Content field spans several calls; join the pieces in SequenceNo
    // order and treat the text as complete only at bIsLast.
    virtual void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pSettlementInfo;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    // No request record comes with this error, so nRequestID is the only link to the request that
    // failed.
    virtual void OnRspError(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    // Pushed without a request number. The record describes the order's whole state, not a change,
    // so replace the stored order instead of adding to it. Match it by FrontID, SessionID and
    // OrderRef, or by ExchangeID and OrderSysID once the exchange has numbered it.
    virtual void OnRtnOrder(CThostFtdcOrderField* pOrder) { (void)pOrder; }
    // The trade record has no FrontID or SessionID, so link it to its order through ExchangeID and
    // OrderSysID. One order can produce several trades, whose volumes add up.
    virtual void OnRtnTrade(CThostFtdcTradeField* pTrade) { (void)pTrade; }
    // Unlike OnRspOrderInsert, this has no nRequestID argument; the OrderRef inside pInputOrder
    // leads back to the order.
    virtual void OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {
        (void)pInputOrder;
        (void)pRspInfo;
    }
    // Receives the fuller action record, which adds OrderActionStatus and StatusMsg to the fields
    // of the request, while OnRspOrderAction gets the input record.
    virtual void OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) {
        (void)pOrderAction;
        (void)pRspInfo;
    }

    // The further answers: password change, settlement confirmation, the day's
    // orders, trades and position details, rates, market data, exchanges, products.
    virtual void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pUserPasswordUpdate;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pSettlementInfoConfirm;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    // Uses the same record as OnRtnOrder, so one order can reach the client both ways; store
    // orders by their identity to avoid duplicates.
    virtual void OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                               bool bIsLast) {
        (void)pOrder;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    // A trade listed here may already have arrived through OnRtnTrade; check ExchangeID, TradeID
    // and Direction before adding its volume to a position.
    virtual void OnRspQryTrade(CThostFtdcTradeField* pTrade, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                               bool bIsLast) {
        (void)pTrade;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField* pInvestorPositionDetail,
                                                CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pInvestorPositionDetail;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField* pInstrumentMarginRate,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pInstrumentMarginRate;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQryInstrumentCommissionRate(CThostFtdcInstrumentCommissionRateField* pInstrumentCommissionRate,
                                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pInstrumentCommissionRate;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pDepthMarketData;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQryExchange(CThostFtdcExchangeField* pExchange, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) {
        (void)pExchange;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspQryProduct(CThostFtdcProductField* pProduct, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                 bool bIsLast) {
        (void)pProduct;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }

protected:
    // Owned by the client, never deleted through the API.
    virtual ~CThostFtdcTraderSpi() {}
};

// Request results: 0 sent, -1 not connected, -2 too many outstanding requests,
// -3 over the per-second request limit.
class TRADER_API_EXPORT CThostFtdcTraderApi {
public:
    // pszFlowPath: folder for the client's flow files ("" is the working directory).
    // The object lives until Release().
    static CThostFtdcTraderApi* CreateFtdcTraderApi(const char* pszFlowPath = "", const bool bIsUsingUdp = false);
    // Names this library and its version, for the log.
    static const char* GetApiVersion();

    // Stops the API's thread (no callback follows its return) and deletes the object.
    virtual void Release() = 0;
    // Starts the API's own thread, which connects to the registered front.
    virtual void Init() = 0;
    // Waits until the API's thread ends; returns 0.
    virtual int Join() = 0;
    // The trading day of the last accepted login, or "" before it.
    virtual const char* GetTradingDay() = 0;
    // Address of the front: "tcp://host:port" or "sim://" (the embedded simulated front).
    virtual void RegisterFront(char* pszFrontAddress) = 0;
    // The API's thread calls into pSpi, so the object must stay alive until Release() has
    // returned. Registering it before Init() makes sure OnFrontConnected is not missed.
    virtual void RegisterSpi(CThostFtdcTraderSpi* pSpi) = 0;
    // By CTP convention this is called before Init(). The private topic carries the investor's own
    // order and trade returns; a replaying mode delivers returns the client may have handled
    // before, so its handling must tolerate repeats.
    virtual void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;
    virtual void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;

    // Client authentication: fronts that require it refuse a login before an
    // accepted ReqAuthenticate on the same connection.
    virtual int ReqAuthenticate(CThostFtdcReqAuthenticateField* pReqAuthenticateField, int nRequestID) = 0;
    // A return of 0 means only that the request went out; whether the login was accepted arrives
    // in OnRspUserLogin. The other Req calls split sending and answering the same way.
    virtual int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) = 0;
    virtual int ReqOrderInsert(CThostFtdcInputOrderField* pInputOrder, int nRequestID) = 0;
    // ActionFlag in the record chooses between cancelling and modifying. A fill can overtake the
    // action, so take the order's final state from OnRtnOrder, not from this return value.
    virtual int ReqOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID) = 0;
    // CTP brokers ordinarily refuse orders until the settlement is confirmed, which places this
    // call between the login and the first order.
    virtual int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                         int nRequestID) = 0;
    // A non-zero result means the query was not sent and no answer will follow, so a client that
    // waits for bIsLast must check it first; after -2 or -3 it can retry later.
    virtual int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID) = 0;
    virtual int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) = 0;
    virtual int ReqQryInstrument(CThostFtdcQryInstrumentField* pQryInstrument, int nRequestID) = 0;
    virtual int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* pQrySettlementInfo, int nRequestID) = 0;

    // The further requests. Logout ends the session's login, not the connection;
    // the queries count against the query limits like the ones above.
    virtual int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) = 0;
    virtual int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate, int nRequestID) = 0;
    virtual int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField* pQrySettlementInfoConfirm,
                                            int nRequestID) = 0;
    virtual int ReqQryOrder(CThostFtdcQryOrderField* pQryOrder, int nRequestID) = 0;
    virtual int ReqQryTrade(CThostFtdcQryTradeField* pQryTrade, int nRequestID) = 0;
    virtual int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField* pQryInvestorPositionDetail,
                                             int nRequestID) = 0;
    virtual int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField* pQryInstrumentMarginRate,
                                           int nRequestID) = 0;
    virtual int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField* pQryInstrumentCommissionRate,
                                               int nRequestID) = 0;
    virtual int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField* pQryDepthMarketData, int nRequestID) = 0;
    virtual int ReqQryExchange(CThostFtdcQryExchangeField* pQryExchange, int nRequestID) = 0;
    virtual int ReqQryProduct(CThostFtdcQryProductField* pQryProduct, int nRequestID) = 0;

protected:
    // Being protected, it stops a client from deleting the object directly. Release() does so
    // inside the library, which keeps allocation and deallocation on the same runtime heap.
    virtual ~CThostFtdcTraderApi() {}
};

#endif
