// Test doubles of the trader API that the adapter drives implement the
// requests the adapter makes; the API's further requests, which the adapter
// never sends, return `kResult` here and do nothing else.
#ifndef NUVTRADE_TESTS_SUPPORT_ADAPTER_TRADER_API_H
#define NUVTRADE_TESTS_SUPPORT_ADAPTER_TRADER_API_H

#include "ThostFtdcTraderApi.h"

template <int kResult>
class AdapterTraderApi : public CThostFtdcTraderApi {
public:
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
