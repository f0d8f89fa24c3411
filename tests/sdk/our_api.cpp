// The stand-in front behind our own trader API headers: the reference that the
// build against the stand-in SDK is compared with. The stand-in SDK's library
// is the same front behind a class that scripts/make-standin-sdk generates.
#include "ThostFtdcTraderApi.h"
#include "../support/trader_api_stand_in.h"
#include "standin_front.h"

namespace {

// What the stand-in front does not take is the base's: a request returns -1.
class OurStandinApi final : public TraderApiStandIn<-1> {
public:
    void Release() override {
        if (front.Release()) delete this;
    }
    void Init() override { front.Init(); }
    int Join() override { return 0; }
    const char* GetTradingDay() override { return "20250106"; }
    void RegisterFront(char* pszFrontAddress) override { front.RegisterFront(pszFrontAddress); }
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override { front.RegisterSpi(pSpi); }
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override { front.SubscribePrivateTopic(nResumeType); }
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override { front.SubscribePublicTopic(nResumeType); }
    int ReqAuthenticate(CThostFtdcReqAuthenticateField* f, int id) override { return front.ReqAuthenticate(f, id); }
    int ReqUserLogin(CThostFtdcReqUserLoginField* f, int id) override { return front.ReqUserLogin(f, id); }
    int ReqOrderInsert(CThostFtdcInputOrderField* f, int id) override { return front.ReqOrderInsert(f, id); }
    int ReqOrderAction(CThostFtdcInputOrderActionField* f, int id) override { return front.ReqOrderAction(f, id); }
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* f, int id) override {
        return front.ReqSettlementInfoConfirm(f, id);
    }
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* f, int id) override {
        return front.ReqQryInvestorPosition(f, id);
    }
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* f, int id) override {
        return front.ReqQryTradingAccount(f, id);
    }
    int ReqQryInstrument(CThostFtdcQryInstrumentField* f, int id) override { return front.ReqQryInstrument(f, id); }
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* f, int id) override {
        return front.ReqQrySettlementInfo(f, id);
    }

private:
    ~OurStandinApi() override = default;
    standin::Front front;
};

}  // namespace

const char* CThostFtdcTraderApi::GetApiVersion() { return "nuvtrade stand-in front"; }

// Our factory's second argument asks for UDP, which a trader flow never uses.
CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char* pszFlowPath, const bool bIsUsingUdp) {
    standin::recordFactory(pszFlowPath);
    if (bIsUsingUdp) standin::recordLine("CreateFtdcTraderApi: UDP asked for");
    return new OurStandinApi();
}
