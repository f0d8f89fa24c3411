// A trader API that does nothing: every request is taken (0) and dropped, no
// thread is started and no callback is made. The caller's own thread plays
// the API's thread by calling the registered handler directly.
#ifndef NUVTRADE_TESTS_SUPPORT_NULL_FRONT_H
#define NUVTRADE_TESTS_SUPPORT_NULL_FRONT_H

#include "ThostFtdcTraderApi.h"
#include "support/trader_api_stand_in.h"

class NullFront : public TraderApiStandIn<0> {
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

    // Every other call is the base's: requests taken (0) and dropped.
    void Release() override;
    const char* GetTradingDay() override { return "20140305"; }
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override { spi_ = pSpi; }
    int ReqOrderInsert(CThostFtdcInputOrderField* f, int id) override;

private:
    CThostFtdcTraderSpi* spi_ = nullptr;
    bool capturing_ = false;
    CThostFtdcInputOrderField lastInsert_{};
    int lastRequestID_ = 0;
};

#endif
