// The client's life: Init starts its thread, which connects and runs every
// callback; Release stops the thread and deletes the client.
#include "trader_client.h"

#include "spi_dispatch.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace nuvtrade {

TraderClient::TraderClient(std::string flowPath, std::shared_ptr<wire::Clock> clock)
    : flowPath_(std::move(flowPath)), clock_(std::move(clock))
{
}

TraderClient::~TraderClient() = default;

void TraderClient::RegisterFront(char *pszFrontAddress)
{
    address_ = pszFrontAddress ? pszFrontAddress : "";
}

void TraderClient::RegisterSpi(CThostFtdcTraderSpi *pSpi)
{
    spi_ = pSpi;
}

void TraderClient::SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType)
{
    privateMode_ = nResumeType;
}

void TraderClient::SubscribePublicTopic(THOST_TE_RESUME_TYPE)
{
    // The simulated front publishes nothing on the public flow.
}

void TraderClient::Init()
{
    if (thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(flowMutex_);
        link_ = makeFrontLink(address_, clock_);
    }
    wakerHandle_ = clock_->addWaker([this] { wake(); });
    thread_ = std::thread(&TraderClient::run, this);
}

void TraderClient::Release()
{
    bool onOwnThread = thread_.joinable() && std::this_thread::get_id() == thread_.get_id();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        stopping_ = true;
        deleteWhenDone_ = onOwnThread;
    }
    queueReady_.notify_all();
    if (onOwnThread)
        return; // the thread ends once the running callback returns, and deletes the client
    if (thread_.joinable())
        thread_.join();
    shutDown();
    std::unique_lock<std::mutex> lock(queueMutex_);
    queueReady_.wait(lock, [this] { return joiners_ == 0; });
    lock.unlock();
    delete this;
}

int TraderClient::Join()
{
    if (!thread_.joinable() || std::this_thread::get_id() == thread_.get_id())
        return 0;
    std::unique_lock<std::mutex> lock(queueMutex_);
    ++joiners_;
    queueReady_.wait(lock, [this] { return threadEnded_; });
    --joiners_;
    queueReady_.notify_all();
    return 0;
}

const char *TraderClient::GetTradingDay()
{
    thread_local TThostFtdcDateType day;
    std::lock_guard<std::mutex> lock(flowMutex_);
    std::snprintf(day, sizeof day, "%s", tradingDay_.c_str());
    return day;
}

void TraderClient::deliver(const wire::Notice &notice)
{
    post(notice);
}

void TraderClient::linkLost(int reason)
{
    post(LinkLost{reason});
}

void TraderClient::post(Event event)
{
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        events_.push_back(std::move(event));
    }
    queueReady_.notify_all();
}

void TraderClient::wake()
{
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        woken_ = true;
    }
    queueReady_.notify_all();
}

void TraderClient::run()
{
    tryConnect();
    for (;;) {
        std::optional<Event> event;
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            if (stopping_)
                break;
            if (!events_.empty()) {
                event = std::move(events_.front());
                events_.pop_front();
            }
        }
        if (event) {
            dispatch(*event);
            continue;
        }
        saveFlowPoint();
        sendHeldOrders();
        waitForWork(nextDeadlineMs());
    }
    bool deleteSelf;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        threadEnded_ = true;
        deleteSelf = deleteWhenDone_;
    }
    queueReady_.notify_all();
    if (deleteSelf) {
        shutDown();
        std::unique_lock<std::mutex> lock(queueMutex_);
        queueReady_.wait(lock, [this] { return joiners_ == 0; });
        lock.unlock();
        thread_.detach();
        delete this;
    }
}

void TraderClient::tryConnect()
{
    std::string why;
    int retryMs;
    // Opening may wait on the network: requests meanwhile get -1, not a wait.
    // Only this thread opens and closes the link after Init.
    bool opened = link_->open(*this, why);
    {
        std::lock_guard<std::mutex> lock(flowMutex_);
        connected_ = opened;
        flow_ = FlowControl{};
        flow_.setLimits(link_->limits());
        retryMs = link_->limits().reconnectMs;
        retryAtMs_ = opened ? -1 : clock_->nowMs() + retryMs;
    }
    if (opened) {
        // The open link's own thread may have queued its loss already: the
        // connection goes before anything the link reported.
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            events_.push_front(Connected{});
        }
        queueReady_.notify_all();
        return;
    }
    static std::mutex printMutex;
    {
        std::lock_guard<std::mutex> lock(printMutex);
        std::fprintf(stderr, "nuvtrade traderapi: cannot connect: %s (retrying every %d ms)\n", why.c_str(), retryMs);
    }
    post(Disconnected{kReasonNetworkReadFailed});
}

void TraderClient::dispatch(Event &event)
{
    CThostFtdcTraderSpi *spi = spi_.load();
    try {
        if (std::holds_alternative<Connected>(event)) {
            if (spi)
                spi->OnFrontConnected();
        } else if (auto *failed = std::get_if<Disconnected>(&event)) {
            if (spi)
                spi->OnFrontDisconnected(failed->reason);
        } else if (auto *lost = std::get_if<LinkLost>(&event)) {
            forgetLink();
            if (spi)
                spi->OnFrontDisconnected(lost->reason);
        } else {
            dispatchNotice(spi, std::get<wire::Notice>(event));
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "nuvtrade traderapi: a callback threw: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "nuvtrade traderapi: a callback threw an exception that is not a std::exception\n");
    }
}

void TraderClient::forgetLink()
{
    std::lock_guard<std::mutex> lock(flowMutex_);
    link_->close();
    connected_ = false;
    // Orders held for the next second would reach a new session that has not
    // logged in; like requests in flight, they are lost with the link.
    heldOrders_.clear();
    retryAtMs_ = clock_->nowMs() + link_->limits().reconnectMs;
}

void TraderClient::dispatchNotice(CThostFtdcTraderSpi *spi, const wire::Notice &notice)
{
    {
        std::lock_guard<std::mutex> lock(flowMutex_);
        if (isQueryAnswer(notice.kind) && notice.isLast)
            flow_.queryEnded(); // before the callback, which may send the next query
        auto *login = std::get_if<CThostFtdcRspUserLoginField>(&notice.body);
        if (notice.kind == wire::NoticeKind::RspUserLogin && login && notice.rspInfo.ErrorID == 0) {
            tradingDay_ = login->TradingDay;
            flowPoint_.tradingDay = tradingDay_;
        }
        if (notice.flowSequence > 0) {
            flowPoint_.lastSequence = notice.flowSequence;
            flowPointDirty_ = true;
        }
    }
    if (spi)
        nuvtrade::dispatchNotice(*spi, notice);
}

int64_t TraderClient::nextDeadlineMs()
{
    std::lock_guard<std::mutex> lock(flowMutex_);
    int64_t now = clock_->nowMs();
    int64_t deadline = -1;
    if (!heldOrders_.empty())
        deadline = flow_.nextOrderSlotMs(now);
    if (!connected_ && retryAtMs_ >= 0 && (deadline < 0 || retryAtMs_ < deadline))
        deadline = retryAtMs_;
    return deadline;
}

void TraderClient::waitForWork(int64_t deadlineMs)
{
    int64_t now = clock_->nowMs();
    if (deadlineMs >= 0 && now >= deadlineMs) {
        bool retry;
        {
            std::lock_guard<std::mutex> lock(flowMutex_);
            retry = !connected_ && retryAtMs_ >= 0 && now >= retryAtMs_;
        }
        if (retry)
            tryConnect();
        return;
    }
    std::unique_lock<std::mutex> lock(queueMutex_);
    auto ready = [this] { return !events_.empty() || stopping_ || woken_; };
    // The deadline is in the client's clock; a manual clock wakes the thread
    // when it moves, so the real wait below is only an upper bound.
    if (deadlineMs < 0)
        queueReady_.wait(lock, ready);
    else
        queueReady_.wait_for(lock, std::chrono::milliseconds(std::min<int64_t>(deadlineMs - now, 1000)), ready);
    woken_ = false;
}

void TraderClient::sendHeldOrders()
{
    std::lock_guard<std::mutex> lock(flowMutex_);
    if (connected_ && !heldOrders_.empty())
        sendHeldOrdersLocked(clock_->nowMs());
}

void TraderClient::shutDown()
{
    clock_->removeWaker(wakerHandle_);
    {
        std::lock_guard<std::mutex> lock(flowMutex_);
        if (link_)
            link_->close();
        connected_ = false;
    }
    saveFlowPoint();
}

void TraderClient::saveFlowPoint()
{
    std::string path;
    FlowPoint point;
    {
        std::lock_guard<std::mutex> lock(flowMutex_);
        if (!flowPointDirty_ || flowFile_.empty())
            return;
        flowPointDirty_ = false;
        path = flowFile_;
        point = flowPoint_;
    }
    if (!writeFlowPoint(path, point))
        std::fprintf(stderr, "nuvtrade traderapi: cannot write the flow file %s\n", path.c_str());
}

} // namespace nuvtrade
