// The client's life: Init starts its thread, which connects and runs every
// callback; Release stops the thread and deletes the client.
#include "trader_client.h"

#include "network_failure.h"
#include "spi_dispatch.h"
#include "usable_cpus.h"
#include "wire/reused_buffer.h"
#include "wire/text_field.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace nuvtrade {

// A changed flow point waits at most this long (real time) to be written,
// when a write is a system call; one that is a store is made at once (the
// thread is not woken again to make it).
constexpr int kFlowWriteIntervalMs = 20;
// The spinning policy looks at its deadlines this often.
constexpr int64_t kSpinSliceNanos = 1'000'000;
// Events whose room a batch keeps between bursts (about 700 bytes each).
constexpr std::size_t kKeptBatchEvents = 1024;

TraderClient::TraderClient(std::string flowPath, std::shared_ptr<wire::Clock> clock)
    : flowPath_(std::move(flowPath)), clock_(std::move(clock)), backoff_(std::random_device{}()) {}

TraderClient::~TraderClient() = default;

// Every address is kept, in the order registered: the first is tried first.
// The list is the client thread's once Init has started it.
void TraderClient::RegisterFront(char* pszFrontAddress) {
    if (pszFrontAddress && !thread_.joinable()) addresses_.emplace_back(pszFrontAddress);
}

void TraderClient::RegisterSpi(CThostFtdcTraderSpi* pSpi) { spi_ = pSpi; }

void TraderClient::SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) { privateMode_ = nResumeType; }

void TraderClient::SubscribePublicTopic(THOST_TE_RESUME_TYPE) {
    // The simulated front publishes nothing on the public flow.
}

void TraderClient::Init() {
    if (thread_.joinable()) return;
    // Each address may carry the client's settings in its query: they are
    // taken out of it, the later ones over the earlier. A front whose
    // settings cannot be read is one that never connects.
    if (addresses_.empty()) addresses_.emplace_back();  // a link that never connects, as to any bad address
    std::vector<std::unique_ptr<FrontLink>> links;
    for (std::string& address : addresses_) {
        std::string why;
        bool settingsRead = takeClientSettings(address, settings_, why);
        links.push_back(settingsRead ? makeFrontLink(address, clock_) : makeUnreachableLink(why));
    }
    watch_ = BurstWatch(settings_.wait);
    // On a single CPU the woken thread's watch would only keep the host's
    // thread, which makes the answers, from running.
    wakeAheadHelps_ = settings_.wait == WaitPolicy::Adaptive && usableCpus() > 1;
    // A thread that sleeps between notices reads a link that can share its
    // reading itself while it waits, so one thread wakes when they come, not
    // the link's and then this one (not with delivery=reader, where the
    // link's thread runs them, nor for a thread that never sleeps).
    bool readInLink = !settings_.deliverOnReader && settings_.wait != WaitPolicy::Spin;
    for (auto& link : links) readsInLink_.push_back(readInLink && link->shareReading());
    {
        MutexLock sending(sendMutex_);  // link_ is written under both
        SpinningLock lock(flowMutex_);
        links_ = std::move(links);
        link_ = links_.front().get();
    }
    wakerHandle_ = clock_->addWaker([this] { wake(); });
    thread_ = std::thread(&TraderClient::run, this);
}

void TraderClient::Release() {
    bool onOwnThread = onCallbackThread();
    {
        MutexLock lock(queueMutex_);
        stopping_ = true;
        deleteWhenDone_ = onOwnThread;
    }
    wakeSleeper();
    if (onOwnThread) return;  // the thread ends once the running callback returns, and deletes the client
    if (thread_.joinable()) thread_.join();
    {
        // A callback on the reading thread returns before the link closes
        // (closing joins that thread); none starts after stopping_.
        MutexLock waitForCallback(dispatchMutex_);
    }
    shutDown();
    UniqueLock lock(queueMutex_);
    lock.wait(queueReady_, [this]() REQUIRES(queueMutex_) { return joiners_ == 0; });
    lock.unlock();
    delete this;
}

int TraderClient::Join() {
    if (!thread_.joinable() || onCallbackThread()) return 0;
    UniqueLock lock(queueMutex_);
    ++joiners_;
    lock.wait(queueReady_, [this]() REQUIRES(queueMutex_) { return threadEnded_; });
    --joiners_;
    queueReady_.notify_all();
    return 0;
}

const char* TraderClient::GetTradingDay() {
    thread_local TThostFtdcDateType day;
    SpinningLock lock(flowMutex_);
    std::snprintf(day, sizeof day, "%s", tradingDay_.c_str());
    return day;
}

namespace {

// What a callback throws is reported and goes no further: the client thread
// and the callbacks after it go on.
template <class Call>
void guarded(Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nuvtrade traderapi: a callback threw: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "nuvtrade traderapi: a callback threw an exception that is not a std::exception\n");
    }
}

}  // namespace

void TraderClient::deliver(const wire::Notice& notice) { post(notice); }

namespace {
// The client whose callback this (reading) thread runs now.
thread_local const TraderClient* readerDispatching = nullptr;
}  // namespace

bool TraderClient::onCallbackThread() const {
    return (thread_.joinable() && std::this_thread::get_id() == thread_.get_id()) || readerDispatching == this;
}

void TraderClient::deliverOnReader(const wire::Notice& notice) {
    if (!settings_.deliverOnReader) return post(notice);
    UniqueLock dispatching(dispatchMutex_, std::defer_lock);
    // A callback on the client thread, or the link closing: after it.
    if (!dispatching.try_lock()) return post(notice);
    if (!readerMayDispatch_ || releasing()) return post(notice);
    bool queuedBefore;
    {
        MutexLock lock(queueMutex_);
        queuedBefore = !events_.empty();
    }
    // What is queued goes first: the client thread takes it under dispatchMutex_.
    if (queuedBefore) return post(notice);
    struct Dispatching {
        explicit Dispatching(const TraderClient* client) { readerDispatching = client; }
        ~Dispatching() { readerDispatching = nullptr; }
    } marked(this);
    guarded([&] { dispatchNotice(spi_.load(), notice); });
    commitFlowPoint();
}

void TraderClient::linkLost(int reason) { post(LinkLost{reason}); }

namespace {
// The client whose thread reads its link in waitForWork now: what that read
// queues needs no wake, the thread returns from the wait right after it.
thread_local const TraderClient* readingClient = nullptr;
}  // namespace

void TraderClient::wakeSleeper() {
    if (sleep_.wake()) linkWaitedIn_.load(std::memory_order_relaxed)->interruptWait();
}

bool TraderClient::readsInLink(const FrontLink* link) const {
    for (size_t i = 0; i < links_.size(); ++i)
        if (links_[i].get() == link) return readsInLink_[i] && link->up();
    return false;
}

namespace {
// The client whose request this thread is handing to the front: the notices
// the front answers with on this thread wake its client thread once, when
// the request has been handed over.
thread_local const TraderClient* sendingClient = nullptr;
}  // namespace

void TraderClient::sendToFront(const wire::Request& request) {
    struct Sending {
        Sending(TraderClient* client, bool wokeAhead) : client_(client), wokeAhead_(wokeAhead) {
            sendingClient = client;
        }
        ~Sending() {  // also when the link throws
            sendingClient = nullptr;
            if (wokeAhead_) client_->requestInFront_.store(false, std::memory_order_release);
        }
        TraderClient* client_;
        bool wokeAhead_;
    };
    FrontLink* link = linkForSending();
    {
        Sending sending(this, link->answersWhileSending() && wakeAhead());
        link->send(request);
    }
    // A thread that was not waiting when the notices were queued finds them
    // before it waits.
    if (!threadWaiting_.load()) return;
    bool waiting;
    {
        MutexLock lock(queueMutex_);
        waiting = threadWaiting_ && !events_.empty();
        if (waiting) threadWaiting_ = false;
    }
    if (waiting) wakeSleeper();
}

bool TraderClient::wakeAhead() {
    if (!wakeAheadHelps_ || !threadWaiting_.load()) return false;
    {
        MutexLock lock(queueMutex_);
        if (!threadWaiting_) return false;
        threadWaiting_ = false;
        requestInFront_.store(true, std::memory_order_relaxed);
    }
    wakeSleeper();
    return true;
}

void TraderClient::post(Event event) {
    bool wakeThread;
    {
        MutexLock lock(queueMutex_);
        events_.push_back(std::move(event));
        wakeThread = mustWakeLocked();
    }
    queued(wakeThread);
}

void TraderClient::deliverAll(std::span<const wire::Notice> notices) {
    bool wakeThread;
    {
        MutexLock lock(queueMutex_);
        events_.insert(events_.end(), notices.begin(), notices.end());
        wakeThread = mustWakeLocked();
    }
    queued(wakeThread);
}

bool TraderClient::mustWakeLocked() {
    // One wake-up per burst: the notices queued before the woken thread runs
    // go in the same batch. A thread that is not waiting finds the events
    // before it waits again: no wake-up (a system call) per notice while it
    // is busy. The notices a request of this thread makes wake it once, when
    // the request has been handed over. Those the thread queues from its
    // own read of the link need none: it returns from its wait after it.
    if (readingClient == this) {
        threadWaiting_ = false;
        return false;
    }
    bool waiting = threadWaiting_ && sendingClient != this;
    if (waiting) threadWaiting_ = false;
    return waiting;
}

void TraderClient::queued(bool wakeThread) {
    eventsQueued_.store(true, std::memory_order_release);
    if (wakeThread) wakeSleeper();
}

bool TraderClient::releasing() { return stopping_.load(); }

void TraderClient::wake() {
    {
        MutexLock lock(queueMutex_);
        woken_ = true;
    }
    wakeSleeper();
}

void TraderClient::run() {
    tryConnect();
    std::vector<Event> batch;  // taken whole: one lock per burst, not per event
    bool afterBurst = false, dispatchedOne = false;
    for (;;) {
        // With delivery=reader, the reading thread runs no callback meanwhile.
        UniqueLock dispatching(dispatchMutex_, std::defer_lock);
        dispatching.lockWhen(settings_.deliverOnReader);
        {
            MutexLock lock(queueMutex_);
            if (stopping_) break;
            batch.swap(events_);
            eventsQueued_.store(false, std::memory_order_relaxed);
        }
        if (!batch.empty()) {
            if (dispatchedOne)
                watch_.batchAfter(std::chrono::nanoseconds(std::chrono::steady_clock::now() - batchDone_).count());
            dispatchBatch(batch);
            batchDone_ = std::chrono::steady_clock::now();
            afterBurst = dispatchedOne = true;
            continue;
        }
        dispatching.unlockIfHeld();
        saveFlowPoint();
        sendHeldOrders();
        waitForWork(nextDeadlineMs(), afterBurst);
        afterBurst = false;
    }
    bool fromOwnCallback;
    {
        MutexLock lock(queueMutex_);
        fromOwnCallback = deleteWhenDone_;
    }
    // Released from one of its callbacks, the client's Release has returned
    // already, and no callback may follow it: the open requests stay
    // unanswered. Otherwise Release is still waiting for this thread.
    if (!fromOwnCallback) answerAtRelease();
    bool deleteSelf;
    {
        MutexLock lock(queueMutex_);
        threadEnded_ = true;
        deleteSelf = deleteWhenDone_;
    }
    queueReady_.notify_all();
    if (deleteSelf) {
        shutDown();
        UniqueLock lock(queueMutex_);
        lock.wait(queueReady_, [this]() REQUIRES(queueMutex_) { return joiners_ == 0; });
        lock.unlock();
        thread_.detach();
        delete this;
    }
}

void TraderClient::tryConnect() {
    FrontLink* link;
    size_t index;
    {
        // No request is on its way: the link in use is not connected.
        MutexLock sending(sendMutex_);
        SpinningLock lock(flowMutex_);
        index = frontIndex_;
        link_ = links_[index].get();
        link = link_;
    }
    const size_t fronts = links_.size();
    std::string why;
    int retryMs;
    // Opening may wait on the network: requests meanwhile get -1, not a wait.
    // Only this thread opens and closes the link after Init.
    bool opened = link->open(*this, why);
    {
        SpinningLock lock(flowMutex_);
        connected_ = opened;
        flow_ = FlowControl{};
        flow_.setLimits(link->limits());
        int64_t now = clock_->nowMs();
        // A failed front gives way to the next one at once; after the last,
        // the round starts again from the first after the backoff's wait.
        bool nextFront = !opened && index + 1 < fronts;
        frontIndex_ = nextFront ? index + 1 : 0;
        retryMs = opened || nextFront ? 0 : int(backoff_.nextWaitMs(link->limits().reconnectMs));
        retryAtMs_ = opened ? -1 : now + retryMs;
        if (opened) openedAtMs_ = now;
    }
    std::string front = fronts == 1 ? std::string()
                                    : " front " + std::to_string(index + 1) + " of " + std::to_string(fronts) + " (" +
                                          addresses_[index] + ")";
    if (opened) {
        if (fronts > 1) say("connected to" + front);
        // The open link's own thread may have queued its loss already: the
        // connection goes before anything the link reported.
        {
            MutexLock lock(queueMutex_);
            events_.insert(events_.begin(), Connected{});
        }
        queued(true);
        return;
    }
    bool nextFront = index + 1 < fronts;
    say("cannot connect" + (fronts == 1 ? std::string() : " to" + front) + ": " + why +
        (nextFront ? std::string(" (trying the next front)")
                   : " (next attempt in " + std::to_string(retryMs) + " ms)"));
    post(Disconnected{kReasonNetworkReadFailed});
}

void TraderClient::say(const std::string& line) {
    static std::mutex printMutex;
    std::lock_guard<std::mutex> lock(printMutex);
    std::fprintf(stderr, "nuvtrade traderapi: %s\n", line.c_str());
}

void TraderClient::dispatchBatch(std::vector<Event>& batch) {
    for (Event& event : batch) {
        if (releasing()) break;  // after Release no callback follows
        dispatch(event);
    }
    // The room of an ordinary burst is kept; that of a download is given back.
    wire::clearKeepingRoom(batch, kKeptBatchEvents);
    commitFlowPoint();
}

void TraderClient::dispatch(Event& event) {
    CThostFtdcTraderSpi* spi = spi_.load();
    if (!std::holds_alternative<wire::Notice>(event))
        commitFlowPoint();  // a login from these callbacks resumes after every notice given
    if (std::holds_alternative<Connected>(event)) {
        if (spi) guarded([&] { spi->OnFrontConnected(); });
        readerMayDispatch_ = settings_.deliverOnReader;  // under dispatchMutex_ when it is true
    } else if (auto* failed = std::get_if<Disconnected>(&event)) {
        if (spi) guarded([&] { spi->OnFrontDisconnected(failed->reason); });
    } else if (auto* lost = std::get_if<LinkLost>(&event)) {
        readerMayDispatch_ = false;
        Failed held = forgetLink();
        if (spi) guarded([&] { spi->OnFrontDisconnected(lost->reason); });
        answerUndelivered(spi_.load(), held);
    } else {
        guarded([&] { dispatchNotice(spi, std::get<wire::Notice>(event)); });
    }
}

// Every order request the client accepted ends in an answer: those the
// client learned the front cannot have are refused here, as the front would
// refuse them.
void TraderClient::answerUndelivered(CThostFtdcTraderSpi* spi, const Failed& failed, bool evenReleasing) {
    for (const auto& [request, cause] : failed) {
        for (const wire::Notice& notice : networkFailureNotices(request, cause)) {
            if (!spi || (!evenReleasing && releasing())) return;  // after Release no callback follows
            guarded([&] { nuvtrade::dispatchNotice(*spi, notice); });
        }
    }
}

void TraderClient::answerAtRelease() {
    // With delivery=reader, a callback the reading thread began before
    // Release returns first; none begins after (stopping_ is set).
    UniqueLock dispatching(dispatchMutex_, std::defer_lock);
    if (settings_.deliverOnReader) dispatching.lock();
    Failed failed;
    {
        MutexLock sending(sendMutex_);
        SpinningLock lock(flowMutex_);
        if (link_) link_->close();  // nothing more is written, nothing more comes
        connected_ = false;
        for (wire::Request& request : unanswered_.takeAll())
            failed.emplace_back(std::move(request), FailureCause::SessionEnded);
        for (wire::Request& request : heldOrders_) failed.emplace_back(std::move(request), FailureCause::NotSent);
        heldOrders_.clear();
        ordersHeld_.store(false, std::memory_order_release);
    }
    answerUndelivered(spi_.load(), failed, true);
}

TraderClient::Failed TraderClient::forgetLink() {
    MutexLock sending(sendMutex_);  // a request on its way goes first
    SpinningLock lock(flowMutex_);
    link_->close();
    connected_ = false;
    // Written requests stay open until the next session's replay shows
    // whether the front has them. Held orders are never sent into the next
    // session, which has not logged in: the front cannot have them.
    unanswered_.linkLost();
    Failed failed;
    for (wire::Request& request : heldOrders_) failed.emplace_back(std::move(request), FailureCause::NotSent);
    heldOrders_.clear();
    ordersHeld_.store(false, std::memory_order_release);
    int64_t now = clock_->nowMs();
    backoff_.linkHeld(openedAtMs_, now);
    retryAtMs_ = now + backoff_.nextWaitMs(link_->limits().reconnectMs);
    frontIndex_ = 0;  // the next round starts from the first front
    return failed;
}

void TraderClient::dispatchNotice(CThostFtdcTraderSpi* spi, const wire::Notice& notice) {
    FlowNeeds needs;
    bool give;
    {
        SpinningLock lock(flowMutex_);
        commitFlowPointLocked();
        if (isQueryAnswer(notice.kind) && notice.isLast)
            flow_.queryEnded();  // before the callback, which may send the next query
        bool concernsCarried = unanswered_.observe(notice);
        auto* login = std::get_if<CThostFtdcRspUserLoginField>(&notice.body);
        if (notice.kind == wire::NoticeKind::RspUserLogin && login && notice.rspInfo.ErrorID == 0) {
            backoff_.loggedIn();  // the front took us in: its next loss waits its interval
            unanswered_.sessionOpened(login->FrontID, login->SessionID);
            tradingDay_ = login->TradingDay;
            int resumedFrom = loginPoint_;
            if (flowPoint_.tradingDay != tradingDay_) {
                if (!flowPoint_.tradingDay.empty() && flowPoint_.lastSequence > 0)
                    needs.line = "private flow: trading day " + tradingDay_ + " after " + flowPoint_.tradingDay +
                                 "; the new day's flow from its start";
                flowPoint_ = FlowPoint{tradingDay_, 0};  // a new day's flow numbers from 1
                resumedFrom = 0;
            }
            flowPointDirty_ = true;
            sequencer_.loggedIn(resumedFrom);
        }
        give = sequenceLocked(notice, concernsCarried, needs);
    }
    if (spi && give) nuvtrade::dispatchNotice(*spi, notice);
    if (give) noteFlowPoint(notice);
    actOn(spi, needs);
}

bool TraderClient::sequenceLocked(const wire::Notice& notice, bool concernsCarried, FlowNeeds& needs) {
    using wire::NoticeKind;
    FlowSequencer::Outcome outcome;
    bool replayStart = notice.kind == NoticeKind::FlowReplayStart, replayEnd = notice.kind == NoticeKind::FlowReplayEnd;
    if (replayStart) {
        outcome = sequencer_.replayStarts(notice.flowSequence);
        if (flowPoint_.lastSequence > notice.flowSequence && !outcome.line.empty()) {
            // The point is ahead of the front: it follows the front from here.
            flowPoint_.lastSequence = notice.flowSequence;
            flowPointDirty_ = true;
        }
    } else if (replayEnd) {
        outcome = sequencer_.replayEnds(notice.flowSequence);
    } else if (notice.flowSequence > 0) {
        outcome = sequencer_.notice(notice.flowSequence);
    } else {
        return true;  // an answer, outside the flow
    }
    if (!outcome.line.empty()) needs.line += (needs.line.empty() ? "" : "\n") + outcome.line;
    if (outcome.resubscribe) {
        needs.resubscribeAfter = true;
        needs.after = outcome.resubscribeAfter;
    }
    if (replayEnd && outcome.whole) {
        // The front's whole flow is in: what is still carried it does not have.
        // What a session the front did not end may still reach it: only
        // that the front may have it is known.
        for (auto& [request, fenced] : unanswered_.takeCarried())
            needs.notAtFront.emplace_back(std::move(request),
                                          fenced ? FailureCause::NotAtFront : FailureCause::SessionEnded);
        settlingQuick_ = false;
    }
    if (replayStart || replayEnd) return false;  // marks, never given to a spi
    // A QUICK session settling carried requests takes from the replay only
    // what concerns them.
    bool wanted = !settlingQuick_ || concernsCarried;
    if (outcome.verdict == FlowSequencer::Verdict::Give && !wanted) noteFlowPoint(notice);
    return outcome.verdict == FlowSequencer::Verdict::Give && wanted;
}

void TraderClient::actOn(CThostFtdcTraderSpi* spi, FlowNeeds& needs) {
    if (!needs.line.empty()) say(needs.line);
    if (needs.resubscribeAfter) {
        wire::Request again{wire::RequestKind::ResubscribePrivateFlow, 0, wire::PrivateFlowResubscription{}, {}};
        again.flow.mode = THOST_TERT_RESUME;
        again.flow.lastSequence = needs.after;
        MutexLock sending(sendMutex_);
        SpinningLock lock(flowMutex_);
        wire::setText(again.flow.tradingDay, tradingDay_);
        bool up = connected_ && link_->up();
        lock.unlock();
        if (up) sendToFront(again);  // a lost link starts over with the next login's replay
    }
    answerUndelivered(spi, needs.notAtFront);
}

// Only once its callback has returned does a notice count as received, so
// the point written never runs ahead of what the host was given. It reaches
// flowPoint_ under the lock the next notice takes anyway, or at the end of
// the batch: one lock per notice, not two.
void TraderClient::noteFlowPoint(const wire::Notice& notice) {
    if (notice.flowSequence > 0) receivedSequence_ = notice.flowSequence;
}

void TraderClient::commitFlowPoint() {
    if (receivedSequence_ <= 0) return;
    SpinningLock lock(flowMutex_);
    commitFlowPointLocked();
}

void TraderClient::commitFlowPointLocked() {
    if (receivedSequence_ <= 0) return;
    flowPoint_.lastSequence = receivedSequence_;
    flowPointDirty_ = true;
    receivedSequence_ = 0;
}

int64_t TraderClient::nextDeadlineMs() {
    SpinningLock lock(flowMutex_);
    int64_t now = clock_->nowMs();
    int64_t deadline = -1;
    if (!heldOrders_.empty()) deadline = flow_.nextOrderSlotMs(now);
    if (!connected_ && retryAtMs_ >= 0 && (deadline < 0 || retryAtMs_ < deadline)) deadline = retryAtMs_;
    return deadline;
}

bool TraderClient::watchForAnswers() {
    return watchFor(kWakeUpCostNanos, [this] {
        return !requestInFront_.load(std::memory_order_acquire) || eventsQueued_.load(std::memory_order_acquire) ||
               stopping_.load(std::memory_order_relaxed);
    });
}

bool TraderClient::watchForEvents(int64_t nanos) {
    return watchFor(nanos, [this] {
        return eventsQueued_.load(std::memory_order_acquire) || stopping_.load(std::memory_order_relaxed);
    });
}

void TraderClient::waitForWork(int64_t deadlineMs, bool afterBurst) {
    // Woken ahead of a request's answers: they come within the front's
    // work on the host's thread, sooner than sleeping again and being woken
    // would take.
    if (requestInFront_.load(std::memory_order_acquire) && watchForAnswers()) return;
    int64_t watchNanos = watch_.watchNanos();
    bool spinning = watchNanos < 0;
    // A link that shares its reading is read by this thread while it sleeps
    // between bursts; in a burst (the policy watches for the next notices)
    // its own thread reads, and this one watches its queue and sleeps on its
    // word, the two working side by side.
    FrontLink* link = linkOnOwnThread();
    bool sharedLink = readsInLink(link);
    bool inLink = sharedLink && watchNanos == 0;
    if (sharedLink && !inLink) link->lendReading();
    if ((afterBurst || spinning) && watchNanos != 0 && watchForEvents(spinning ? kSpinSliceNanos : watchNanos)) return;
    int64_t now = clock_->nowMs();
    if (deadlineMs >= 0 && now >= deadlineMs) {
        bool retry;
        {
            SpinningLock lock(flowMutex_);
            retry = !connected_ && retryAtMs_ >= 0 && now >= retryAtMs_;
        }
        if (retry) tryConnect();
        return;
    }
    if (spinning) return;  // the loop sees to its deadlines, then watches again
    // The deadline is in the client's clock; a manual clock wakes the thread
    // when it moves, so the real wait below is only an upper bound. A
    // changed flow point is written on real time.
    int64_t waitMs = deadlineMs < 0 ? -1 : std::min<int64_t>(deadlineMs - now, 1000);
    int64_t flowDueMs = flowPointDueMs();
    if (flowDueMs >= 0 && (waitMs < 0 || flowDueMs < waitMs)) waitMs = flowDueMs;
    {
        MutexLock lock(queueMutex_);
        if (!events_.empty() || stopping_ || woken_) {
            woken_ = false;
            return;
        }
        // Whoever queues an event from here on sees the thread waiting and
        // wakes it once.
        threadWaiting_ = true;
        if (inLink) {
            linkWaitedIn_.store(link, std::memory_order_relaxed);  // seen by the waker that takes the word
            sleep_.armElsewhere();
        } else {
            sleep_.arm();
        }
    }
    // A wake, the deadline, what the link read, or nothing: the loop looks
    // at everything again.
    if (inLink) {
        struct Reading {
            explicit Reading(const TraderClient* client) { readingClient = client; }
            ~Reading() { readingClient = nullptr; }
        } marked(this);
        link->waitForNotices(waitMs);
        sleep_.disarm();
    } else {
        sleep_.sleep(waitMs);
    }
    MutexLock lock(queueMutex_);
    threadWaiting_ = false;
    woken_ = false;
}

void TraderClient::sendHeldOrders() {
    if (!ordersHeld_.load(std::memory_order_acquire)) return;
    MutexLock sending(sendMutex_);
    SpinningLock lock(flowMutex_);
    if (!connected_ || heldOrders_.empty()) return;
    std::vector<wire::Request> admitted = admitHeldOrdersLocked(clock_->nowMs());
    lock.unlock();
    for (const wire::Request& order : admitted) sendToFront(order);
}

void TraderClient::shutDown() {
    clock_->removeWaker(wakerHandle_);
    {
        MutexLock sending(sendMutex_);
        SpinningLock lock(flowMutex_);
        if (link_) link_->close();
        connected_ = false;
    }
    saveFlowPoint(true);
    SpinningLock lock(flowMutex_);
    flowFile_.reset();  // flushed to disk, its slot given back
}

void TraderClient::saveFlowPoint(bool now) {
    SpinningLock lock(flowMutex_);
    if (!flowPointDirty_ || !flowFile_) return;
    auto time = std::chrono::steady_clock::now();
    if (!now && time < nextFlowWrite_ && !flowFile_->writesAreStores()) return;
    flowPointDirty_ = false;
    nextFlowWrite_ = time + std::chrono::milliseconds(kFlowWriteIntervalMs);
    flowFile_->write(flowPoint_);  // in place: a few bytes at the slot's offset
}

int64_t TraderClient::flowPointDueMs() {
    SpinningLock lock(flowMutex_);
    if (!flowPointDirty_ || !flowFile_) return -1;
    if (flowFile_->writesAreStores()) return 0;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(nextFlowWrite_ - std::chrono::steady_clock::now());
    return std::max<int64_t>(left.count(), 0);
}

}  // namespace nuvtrade
