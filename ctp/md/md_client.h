// Our CThostFtdcMdApi: a client whose own thread connects to the front of the
// registered address, takes its answers and ticks, and runs every callback,
// one at a time. A lost link is reported and connected again after the
// front's reconnect interval; a new connection must log in and subscribe
// again, as with the vendor's client.
#ifndef NUVTRADE_CTP_MD_CLIENT_H
#define NUVTRADE_CTP_MD_CLIENT_H

#include "ThostFtdcMdApi.h"
#include "front_link.h"
#include "wire/clock.h"
#include "wire/messages.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

namespace nuvtrade {

class MdClient final : public CThostFtdcMdApi, private LinkSink {
public:
    MdClient(std::shared_ptr<wire::Clock> clock,
             std::unique_ptr<FrontLink> (*makeLink)(const std::string&, std::shared_ptr<wire::Clock>));

    void Release() override;
    void Init() override;
    int Join() override;
    const char* GetTradingDay() override;
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterSpi(CThostFtdcMdSpi* pSpi) override;
    int SubscribeMarketData(char* ppInstrumentID[], int nCount) override;
    int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) override;
    int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) override;
    int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) override;

private:
    struct LinkLost {
        int reason;
    };
    using Event = std::variant<LinkLost, wire::Notice>;

    ~MdClient() override;

    // LinkSink: called with the front's lock held or on the link's thread; only queues.
    void deliver(const wire::Notice& notice) override;
    void linkLost(int reason) override;
    void post(Event event);

    void run();
    bool stoppingNow();
    void dispatch(CThostFtdcMdSpi* spi, const wire::Notice& notice);
    int subscription(wire::RequestKind kind, char* ids[], int count);
    int send(const wire::Request& request);

    const std::shared_ptr<wire::Clock> clock_;
    std::unique_ptr<FrontLink> (*const makeLink_)(const std::string&, std::shared_ptr<wire::Clock>);
    std::atomic<CThostFtdcMdSpi*> spi_{nullptr};
    std::string address_;
    std::thread thread_;
    int wakerHandle_ = 0;

    std::mutex queueMutex_;  // guards the queue and stopping_
    std::condition_variable queueReady_;
    std::deque<Event> events_;
    bool stopping_ = false;
    bool deleteWhenDone_ = false;

    // Held while a request goes to the front and while the link opens or
    // closes, so that no request reaches a closed link.
    std::mutex sendMutex_;
    std::unique_ptr<FrontLink> link_;
    bool connected_ = false;
    std::string tradingDay_;  // client thread; read by GetTradingDay
    std::mutex dayMutex_;
};

}  // namespace nuvtrade

#endif
