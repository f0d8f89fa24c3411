// The further requests over tcp:// give the callbacks they give in process:
// the wire carries each of their records both ways.
#include "tcp_peers.h"

#include <iomanip>
#include <sstream>

using namespace simtest;

namespace {

// A callback without what differs between two fronts' sessions (session
// numbers, times): its name, request, result, and the figures of its record.
std::string summary(const Call& c) {
    std::ostringstream line;
    line << std::fixed << std::setprecision(2);
    line << c.name << " id=" << c.requestId << " last=" << c.isLast << " error=" << c.info.ErrorID
         << " record=" << c.body.index();
    if (auto* o = std::get_if<CThostFtdcOrderField>(&c.body))
        line << " " << o->OrderRef << " status=" << o->OrderStatus << " sys=" << o->OrderSysID;
    if (auto* t = std::get_if<CThostFtdcTradeField>(&c.body)) line << " " << t->TradeID << " source=" << t->TradeSource;
    if (auto* d = std::get_if<CThostFtdcInvestorPositionDetailField>(&c.body))
        line << " " << d->InstrumentID << " " << d->Direction << " " << d->Volume << "@" << d->OpenPrice;
    if (auto* m = std::get_if<CThostFtdcInstrumentMarginRateField>(&c.body))
        line << " " << m->InstrumentID << " " << m->LongMarginRatioByMoney;
    if (auto* r = std::get_if<CThostFtdcInstrumentCommissionRateField>(&c.body))
        line << " " << r->InstrumentID << " " << r->OpenRatioByVolume;
    if (auto* m = std::get_if<CThostFtdcDepthMarketDataField>(&c.body))
        line << " " << m->InstrumentID << " last=" << m->LastPrice << " volume=" << m->Volume << " bid=" << m->BidPrice1
             << "x" << m->BidVolume1 << " ask=" << m->AskPrice1 << "x" << m->AskVolume1;
    if (auto* e = std::get_if<CThostFtdcExchangeField>(&c.body)) line << " " << e->ExchangeID;
    if (auto* p = std::get_if<CThostFtdcProductField>(&c.body)) line << " " << p->ProductID;
    if (auto* u = std::get_if<CThostFtdcUserLogoutField>(&c.body)) line << " " << u->UserID;
    if (auto* u = std::get_if<CThostFtdcUserPasswordUpdateField>(&c.body)) line << " " << u->UserID;
    return line.str();
}

template <class Query>
void query(Client& client, int (CThostFtdcTraderApi::*request)(Query*, int), Query q, const char* answer) {
    int id = client.nextQueryId();
    ASSERT_EQ((client.api->*request)(&q, id), 0) << answer;
    client.waitAnswer(answer, id);
}

// An order filled, then each further request once; every callback summarised.
std::vector<std::string> playSession(const std::string& address) {
    Client client(address);
    client.open("8001");
    EXPECT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 2, "1")), 0);
    EXPECT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
    client.barrier();
    client.spi.clear();
    query(client, &CThostFtdcTraderApi::ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField{},
          "OnRspQrySettlementInfoConfirm");
    query(client, &CThostFtdcTraderApi::ReqQryOrder, CThostFtdcQryOrderField{}, "OnRspQryOrder");
    query(client, &CThostFtdcTraderApi::ReqQryTrade, CThostFtdcQryTradeField{}, "OnRspQryTrade");
    query(client, &CThostFtdcTraderApi::ReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField{},
          "OnRspQryInvestorPositionDetail");
    query(client, &CThostFtdcTraderApi::ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField{},
          "OnRspQryInstrumentMarginRate");
    query(client, &CThostFtdcTraderApi::ReqQryInstrumentCommissionRate, CThostFtdcQryInstrumentCommissionRateField{},
          "OnRspQryInstrumentCommissionRate");
    CThostFtdcQryDepthMarketDataField depth = {};
    put(depth.InstrumentID, "m2505");
    query(client, &CThostFtdcTraderApi::ReqQryDepthMarketData, depth, "OnRspQryDepthMarketData");
    query(client, &CThostFtdcTraderApi::ReqQryExchange, CThostFtdcQryExchangeField{}, "OnRspQryExchange");
    CThostFtdcQryProductField product = {};
    put(product.ExchangeID, "SHFE");
    query(client, &CThostFtdcTraderApi::ReqQryProduct, product, "OnRspQryProduct");
    CThostFtdcUserPasswordUpdateField password = {};
    put(password.BrokerID, "9999");
    put(password.UserID, "8001");
    put(password.OldPassword, "not-it");
    put(password.NewPassword, "whatever");
    int id = ++client.requestId;
    EXPECT_EQ(client.api->ReqUserPasswordUpdate(&password, id), 0);
    client.waitAnswer("OnRspUserPasswordUpdate", id);
    CThostFtdcUserLogoutField logout = {};
    put(logout.BrokerID, "9999");
    put(logout.UserID, "8001");
    id = ++client.requestId;
    EXPECT_EQ(client.api->ReqUserLogout(&logout, id), 0);
    client.waitAnswer("OnRspUserLogout", id);
    std::vector<std::string> lines;
    for (const Call& c : client.spi.calls()) lines.push_back(summary(c));
    return lines;
}

TEST(TcpFront, TheFurtherRequestsGiveTheSameCallbacksAsInProcess) {
    std::vector<std::string> overSim = playSession(testAddress());
    ServedFront front;
    std::vector<std::string> overTcp = playSession(front.address());
    EXPECT_EQ(overTcp, overSim);
    std::string all;
    for (const auto& line : overSim) all += line + "\n";
    for (const char* expected :
         {"OnRspQrySettlementInfoConfirm id=", "OnRspQryOrder id=", "OnRspQryTrade id=", " source=1",
          "OnRspQryInvestorPositionDetail id=", "OnRspQryInstrumentMarginRate id=",
          "OnRspQryInstrumentCommissionRate id=", "m2505 last=2702.00 volume=2", "OnRspQryExchange id=",
          "OnRspQryProduct id=", "OnRspUserPasswordUpdate id=", "error=14", "OnRspUserLogout id="})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
}

}  // namespace
