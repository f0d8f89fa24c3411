// The base of every stand-in of the trader API that the tests put under the
// adapter: each call has a defined default here, so a stand-in overrides only
// what it scripts, and a request kind the API gains is added here once. A
// request not overridden takes nothing and returns `kResult`; Release deletes
// the object, as the API's does; the rest do nothing.
#ifndef NUVTRADE_TESTS_SUPPORT_TRADER_API_STAND_IN_H
#define NUVTRADE_TESTS_SUPPORT_TRADER_API_STAND_IN_H

#include "ThostFtdcTraderApi.h"

template <int kResult>
class TraderApiStandIn : public CThostFtdcTraderApi {
public:
    void Release() override { delete this; }
    void Init() override {}
    int Join() override { return 0; }
    const char* GetTradingDay() override { return ""; }
    void RegisterFront(char*) override {}
    void RegisterSpi(CThostFtdcTraderSpi*) override {}
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE) override {}
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE) override {}

    int ReqAuthenticate(CThostFtdcReqAuthenticateField*, int) override { return kResult; }
    int ReqUserLogin(CThostFtdcReqUserLoginField*, int) override { return kResult; }
    int ReqOrderInsert(CThostFtdcInputOrderField*, int) override { return kResult; }
    int ReqOrderAction(CThostFtdcInputOrderActionField*, int) override { return kResult; }
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, int) override { return kResult; }
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField*, int) override { return kResult; }
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField*, int) override { return kResult; }
    int ReqQryInstrument(CThostFtdcQryInstrumentField*, int) override { return kResult; }
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField*, int) override { return kResult; }

    int ReqUserLogout(CThostFtdcUserLogoutField*, int) override { return kResult; }
    int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField*, int) override { return kResult; }
    int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField*, int) override { return kResult; }
    int ReqQryOrder(CThostFtdcQryOrderField*, int) override { return kResult; }
    int ReqQryTrade(CThostFtdcQryTradeField*, int) override { return kResult; }
    int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField*, int) override { return kResult; }
    int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField*, int) override { return kResult; }
    int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField*, int) override { return kResult; }
    int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField*, int) override { return kResult; }
    int ReqQryExchange(CThostFtdcQryExchangeField*, int) override { return kResult; }
    int ReqQryProduct(CThostFtdcQryProductField*, int) override { return kResult; }
};

#endif
