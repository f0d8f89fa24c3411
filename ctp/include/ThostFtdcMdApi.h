// The CTP market-data API: the request interface a client calls and the
// callback interface it implements, written from the published names.
#ifndef THOST_FTDC_MD_API_H
#define THOST_FTDC_MD_API_H

#include "ThostFtdcUserApiStruct.h"

#if defined(_WIN32)
#define MD_API_EXPORT __declspec(dllexport)
#elif defined(__GNUC__)
#define MD_API_EXPORT __attribute__((visibility("default")))
#else
#define MD_API_EXPORT
#endif

// Callbacks arrive one at a time on the API's own thread. Record pointers are
// valid only for the duration of the call and may be null.
class CThostFtdcMdSpi {
public:
    virtual void OnFrontConnected() {}
    virtual void OnFrontDisconnected(int nReason) { (void)nReason; }
    virtual void OnHeartBeatWarning(int nTimeLapse) { (void)nTimeLapse; }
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
    virtual void OnRspError(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pSpecificInstrument;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        (void)pSpecificInstrument;
        (void)pRspInfo;
        (void)nRequestID;
        (void)bIsLast;
    }
    virtual void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData) { (void)pDepthMarketData; }

protected:
    // Owned by the client, never deleted through the API.
    virtual ~CThostFtdcMdSpi() {}
};

// Request results: 0 sent, -1 not connected.
class MD_API_EXPORT CThostFtdcMdApi {
public:
    // pszFlowPath: folder for the client's files ("" is the working directory).
    // UDP and multicast are not offered: ticks come over the registered
    // front's link. The object lives until Release().
    static CThostFtdcMdApi* CreateFtdcMdApi(const char* pszFlowPath = "", const bool bIsUsingUdp = false,
                                            const bool bIsMulticast = false);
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
    // Address of the front: "tcp://host:port" (nuvfront's market-data address)
    // or "sim://" (the embedded simulated front).
    virtual void RegisterFront(char* pszFrontAddress) = 0;
    virtual void RegisterSpi(CThostFtdcMdSpi* pSpi) = 0;
    // Each instrument is answered by OnRspSubMarketData (OnRspUnSubMarketData),
    // the last with bIsLast set; a subscribed instrument's current tick follows
    // at once, then one tick whenever its market changes.
    virtual int SubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;
    virtual int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;
    virtual int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) = 0;
    // Ends the login and every subscription; the connection stays.
    virtual int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) = 0;

protected:
    virtual ~CThostFtdcMdApi() {}
};

#endif
