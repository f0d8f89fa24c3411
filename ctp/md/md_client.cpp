/*
 * Runs a market-data session on a thread of its own, which opens the link, waits for events and
 * makes the callbacks. Notices and the loss of the link arrive through a queue; requests go the
 * other way, straight from the caller's thread to the link, under a separate lock. No lock of the
 * client is held during a callback, so a callback may send requests or release the client. The
 * address must be registered before Init, which reads it to make the link.
 */
#include "md_client.h"

#include "wire/text_field.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace nuvtrade {

MdClient::MdClient(std::shared_ptr<wire::Clock> clock,
                   std::unique_ptr<FrontLink> (*makeLink)(const std::string&, std::shared_ptr<wire::Clock>))
    : clock_(std::move(clock)), makeLink_(makeLink) {}

MdClient::~MdClient() = default;

void MdClient::RegisterFront(char* pszFrontAddress) { address_ = pszFrontAddress ? pszFrontAddress : ""; }

void MdClient::RegisterSpi(CThostFtdcMdSpi* pSpi) { spi_ = pSpi; }

const char* MdClient::GetTradingDay() {
    std::lock_guard<std::mutex> lock(dayMutex_);
    return tradingDay_.c_str();
}

void MdClient::Init() {
    // Going on with a joinable thread would replace the link run is using, and assigning over such
    // a thread ends the process.
    if (thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        link_ = makeLink_(address_, clock_);
    }
    // Wakes the wait in run so that it looks at the retry time again. The handle is stored before
    // the thread starts, because run may have to remove the waker itself.
    wakerHandle_ = clock_->addWaker([this] { queueReady_.notify_all(); });
    thread_ = std::thread(&MdClient::run, this);
}

void MdClient::Release() {
    bool onOwnThread = thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        stopping_ = true;
        // Set under the same lock as stopping_, so that run, once it sees the stop, also knows
        // whether deleting the client falls to it.
        deleteWhenDone_ = onOwnThread;
    }
    queueReady_.notify_all();
    if (onOwnThread) {
        // Released from inside a callback: the thread ends once it returns,
        // and deletes the client.
        thread_.detach();
        return;
    }
    // Waits for a callback in progress to return. The thread must have ended, and the waker, which
    // holds this, must be gone before the object is deleted.
    if (thread_.joinable()) thread_.join();
    clock_->removeWaker(wakerHandle_);
    delete this;
}

bool MdClient::stoppingNow() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return stopping_;
}

int MdClient::Join() {
    // Called from a callback this returns at once, since a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    return 0;
}

void MdClient::deliver(const wire::Notice& notice) { post(notice); }

void MdClient::linkLost(int reason) { post(LinkLost{reason}); }

void MdClient::post(Event event) {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        events_.push_back(std::move(event));
    }
    queueReady_.notify_one();
}

int MdClient::send(const wire::Request& request) {
    // The lock spans the check and the send, so run cannot close the link between them. 0 means
    // only that the request was handed to the link; its answer comes later as a callback.
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (!connected_ || !link_ || !link_->up()) return -1;
    link_->send(request);
    return 0;
}

int MdClient::ReqUserLogin(CThostFtdcReqUserLoginField* p, int id) {
    // A null record goes out as a zeroed one.
    wire::MdLoginRequest login{p ? *p : CThostFtdcReqUserLoginField{}};
    return send(wire::Request{wire::RequestKind::MdUserLogin, id, login, {}});
}

int MdClient::ReqUserLogout(CThostFtdcUserLogoutField* p, int id) {
    return send(wire::Request{wire::RequestKind::UserLogout, id, p ? *p : CThostFtdcUserLogoutField{}, {}});
}

// One request per instrument, numbered 0 as the vendor's client numbers
// them; each answer comes with the last flag.
int MdClient::subscription(wire::RequestKind kind, char* ids[], int count) {
    if (!ids || count <= 0) return -1;
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (!connected_ || !link_ || !link_->up()) return -1;
    for (int i = 0; i < count; ++i) {
        // Zeroed first, so a null entry still sends a request, with an empty instrument.
        CThostFtdcSpecificInstrumentField named = {};
        if (ids[i]) wire::setText(named.InstrumentID, ids[i]);
        wire::Request request{kind, 0, wire::SubscribeMarketDataRequest{named}, {}};
        // The body was built as a subscription; it is replaced here so that its type agrees with
        // the kind.
        if (kind == wire::RequestKind::UnSubscribeMarketData) request.body = wire::UnSubscribeMarketDataRequest{named};
        link_->send(request);
    }
    return 0;
}

int MdClient::SubscribeMarketData(char* ppInstrumentID[], int nCount) {
    return subscription(wire::RequestKind::SubscribeMarketData, ppInstrumentID, nCount);
}

int MdClient::UnSubscribeMarketData(char* ppInstrumentID[], int nCount) {
    return subscription(wire::RequestKind::UnSubscribeMarketData, ppInstrumentID, nCount);
}

void MdClient::dispatch(CThostFtdcMdSpi* spi, const wire::Notice& notice) {
    wire::Notice copy = notice;  // a callback may write into its records
    // The pointers given to callbacks lead into this local copy, so they are valid only until the
    // callback returns.
    CThostFtdcRspInfoField* info = copy.hasRspInfo ? &copy.rspInfo : nullptr;
    auto* instrument = std::get_if<CThostFtdcSpecificInstrumentField>(&copy.body);
    switch (notice.kind) {
    case wire::NoticeKind::RspUserLogin: {
        auto* login = std::get_if<CThostFtdcRspUserLoginField>(&copy.body);
        // The day is stored, and its lock released, before the callback, so GetTradingDay can be
        // called there and gives the new day. A refused login keeps the earlier one.
        if (login && notice.rspInfo.ErrorID == 0) {
            std::lock_guard<std::mutex> lock(dayMutex_);
            tradingDay_ = login->TradingDay;
        }
        if (spi) spi->OnRspUserLogin(login, info, notice.requestId, notice.isLast);
        break;
    }
    case wire::NoticeKind::RspUserLogout:
        if (spi)
            spi->OnRspUserLogout(std::get_if<CThostFtdcUserLogoutField>(&copy.body), info, notice.requestId,
                                 notice.isLast);
        break;
    case wire::NoticeKind::RspSubMarketData:
        if (spi) spi->OnRspSubMarketData(instrument, info, notice.requestId, notice.isLast);
        break;
    case wire::NoticeKind::RspUnSubMarketData:
        if (spi) spi->OnRspUnSubMarketData(instrument, info, notice.requestId, notice.isLast);
        break;
    case wire::NoticeKind::RtnDepthMarketData:
        if (spi) spi->OnRtnDepthMarketData(std::get_if<CThostFtdcDepthMarketDataField>(&copy.body));
        break;
    case wire::NoticeKind::RspError:
        if (spi) spi->OnRspError(info, notice.requestId, notice.isLast);
        break;
    default: break;  // nothing else belongs to a market-data session
    }
}

void MdClient::run() {
    // Due already, so the first connection is tried at once.
    int64_t retryAtMs = clock_->nowMs();
    for (;;) {
        if (!connected_ && clock_->nowMs() >= retryAtMs) {
            std::string why;
            bool opened;
            {
                // Released before the callbacks below: a login sent from OnFrontConnected takes
                // this lock too and would deadlock.
                std::lock_guard<std::mutex> lock(sendMutex_);
                opened = link_->open(*this, why);
                connected_ = opened;
            }
            CThostFtdcMdSpi* spi = spi_.load();
            if (opened) {
                if (spi) spi->OnFrontConnected();
            } else {
                // With reconnectMs at 3000, a failure at 5000 is tried again from 8000.
                retryAtMs = clock_->nowMs() + link_->limits().reconnectMs;
                if (spi) spi->OnFrontDisconnected(kReasonNetworkReadFailed);
            }
        }
        std::deque<Event> batch;
        {
            std::unique_lock<std::mutex> lock(queueMutex_);
            // Tested with the queue locked before each sleep, so an event posted just before is
            // not missed.
            auto due = [&] { return stopping_ || !events_.empty() || (!connected_ && clock_->nowMs() >= retryAtMs); };
            // The system clock never wakes us: look at it every few milliseconds
            // while a reconnection waits.
            while (!due()) queueReady_.wait_for(lock, std::chrono::milliseconds(connected_ ? 1000 : 10));
            if (stopping_) break;
            // Empties the queue in one step, so the link can go on posting while the callbacks
            // run.
            batch.swap(events_);
        }
        for (Event& event : batch) {
            if (stoppingNow()) break;  // no callback after Release
            CThostFtdcMdSpi* spi = spi_.load();
            if (auto* lost = std::get_if<LinkLost>(&event)) {
                {
                    // Closed and marked before the callback, so that a request sent from it
                    // returns -1.
                    std::lock_guard<std::mutex> lock(sendMutex_);
                    link_->close();
                    connected_ = false;
                }
                retryAtMs = clock_->nowMs() + link_->limits().reconnectMs;
                if (spi) spi->OnFrontDisconnected(lost->reason);
                break;  // what the lost link queued after its loss is not delivered
            }
            dispatch(spi, std::get<wire::Notice>(event));
        }
    }
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        if (link_) link_->close();
        connected_ = false;
    }
    bool deleteNow;
    {
        // Read in a scope of its own, because the mutex must be unlocked before the client that
        // holds it is deleted.
        std::lock_guard<std::mutex> lock(queueMutex_);
        deleteNow = deleteWhenDone_;
    }
    if (deleteNow) {
        clock_->removeWaker(wakerHandle_);
        delete this;
    }
}

}  // namespace nuvtrade
