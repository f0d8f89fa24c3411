// A trader API that does nothing: every request is taken (0) and dropped, no
// thread is started and no callback is made. The caller's own thread plays
// the API's thread by calling the registered handler directly.
#ifndef NUVTRADE_TESTS_SUPPORT_NULL_FRONT_H
#define NUVTRADE_TESTS_SUPPORT_NULL_FRONT_H

#include "ThostFtdcTraderApi.h"
#include "support/adapter_trader_api.h"

class NullFront : public AdapterTraderApi<0> {
public:
    // The front the adapter created last and has not released; null otherwise.
    static NullFront* last();

    // The handler the adapter registered.
    CThostFtdcTraderSpi* spi() const { return spi_; }

    // While capturing, the last order insert is kept (for the output checks
    // made before timing); otherwise requests are not even looked at.
    void setCapturing(bool on) { capturing_ = on; }
    const CThostFtdcInputOrderField& lastOrderInsert() const { return lastInsert_; }
    int lastRequestID() const { return lastRequestID_; }

    void Release() override;
    void Init() override {}
    int Join() override { return 0; }
    const char* GetTradingDay() override { return "20140305"; }
    void RegisterFront(char*) override {}
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override { spi_ = pSpi; }
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE) override {}
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE) override {}
    int ReqAuthenticate(CThostFtdcReqAuthenticateField*, int) override { return 0; }
    int ReqUserLogin(CThostFtdcReqUserLoginField*, int) override { return 0; }
    int ReqOrderInsert(CThostFtdcInputOrderField* f, int id) override;
    int ReqOrderAction(CThostFtdcInputOrderActionField*, int) override { return 0; }
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, int) override { return 0; }
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField*, int) override { return 0; }
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField*, int) override { return 0; }
    int ReqQryInstrument(CThostFtdcQryInstrumentField*, int) override { return 0; }
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField*, int) override { return 0; }

private:
    CThostFtdcTraderSpi* spi_ = nullptr;
    bool capturing_ = false;
    CThostFtdcInputOrderField lastInsert_{};
    int lastRequestID_ = 0;
};

#endif
