// Our CThostFtdcTraderApi: a client whose own thread connects to the front
// chosen by the registered address and runs every callback, one at a time.
#ifndef NUVTRADE_CTP_TRADER_CLIENT_H
#define NUVTRADE_CTP_TRADER_CLIENT_H

#include "ThostFtdcTraderApi.h"
#include "burst_watch.h"
#include "client_settings.h"
#include "flow_control.h"
#include "flow_file.h"
#include "flow_sequencer.h"
#include "front_link.h"
#include "network_failure.h"
#include "reconnect_backoff.h"
#include "spin_wait.h"
#include "unanswered_requests.h"
#include "wake_word.h"
#include "sync/annotated_mutex.h"
#include "wire/clock.h"
#include "wire/messages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace nuvtrade {

class TraderClient final : public CThostFtdcTraderApi, private LinkSink {
    static constexpr std::size_t kCacheLine = 64;

public:
    TraderClient(std::string flowPath, std::shared_ptr<wire::Clock> clock);

    void Release() override;
    void Init() override;
    int Join() override;
    const char* GetTradingDay() override;
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override;
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override;
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override;

    int ReqAuthenticate(CThostFtdcReqAuthenticateField* pReqAuthenticateField, int nRequestID) override;
    int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) override;
    int ReqOrderInsert(CThostFtdcInputOrderField* pInputOrder, int nRequestID) override;
    int ReqOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, int nRequestID) override;
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm, int nRequestID) override;
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* pQryInvestorPosition, int nRequestID) override;
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField* pQryTradingAccount, int nRequestID) override;
    int ReqQryInstrument(CThostFtdcQryInstrumentField* pQryInstrument, int nRequestID) override;
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* pQrySettlementInfo, int nRequestID) override;
    int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) override;
    int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate, int nRequestID) override;
    int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField* pQrySettlementInfoConfirm,
                                    int nRequestID) override;
    int ReqQryOrder(CThostFtdcQryOrderField* pQryOrder, int nRequestID) override;
    int ReqQryTrade(CThostFtdcQryTradeField* pQryTrade, int nRequestID) override;
    int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField* pQryInvestorPositionDetail,
                                     int nRequestID) override;
    int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField* pQryInstrumentMarginRate,
                                   int nRequestID) override;
    int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField* pQryInstrumentCommissionRate,
                                       int nRequestID) override;
    int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField* pQryDepthMarketData, int nRequestID) override;
    int ReqQryExchange(CThostFtdcQryExchangeField* pQryExchange, int nRequestID) override;
    int ReqQryProduct(CThostFtdcQryProductField* pQryProduct, int nRequestID) override;

private:
    struct Connected {};
    struct Disconnected {
        int reason;
    };  // an attempt to connect failed
    struct LinkLost {
        int reason;
    };  // the open link failed
    using Event = std::variant<Connected, Disconnected, LinkLost, wire::Notice>;

    ~TraderClient() override;

    // LinkSink: called by the front with its lock held, or by the link's
    // thread; only queue.
    void deliver(const wire::Notice& notice) override;
    void deliverAll(std::span<const wire::Notice> notices) override;
    void linkLost(int reason) override;
    // With delivery=reader the notice's callback runs on the reading thread
    // when no callback runs on the client's thread and nothing is queued
    // before it; otherwise (and by default) it is queued.
    void deliverOnReader(const wire::Notice& notice) override;
    // This thread runs this client's callbacks (its own thread, or the
    // reading thread inside a callback).
    bool onCallbackThread() const;
    void post(Event event) EXCLUDES(queueMutex_);
    // Under queueMutex_, after events were queued: whether the client thread
    // must be woken.
    bool mustWakeLocked() REQUIRES(queueMutex_);
    // After queueMutex_ is let go: tells the client thread what was queued.
    void queued(bool wakeThread);
    void wake() EXCLUDES(queueMutex_);
    // Ends the client thread's sleep, on its word or in its link.
    void wakeSleeper();
    // The thread reads `link` while it waits (shared reading, link up).
    bool readsInLink(const FrontLink* link) const;
    bool releasing();

    // The client thread.
    void run();
    void tryConnect() EXCLUDES(sendMutex_, flowMutex_, queueMutex_);
    void dispatchBatch(std::vector<Event>& batch);
    void dispatch(Event& event);
    using Failed = std::vector<std::pair<wire::Request, FailureCause>>;
    // Closes the lost link and schedules the next attempt. Returns the order
    // requests held for it, never sent, each to be answered as such; those
    // written and unanswered stay open (UnansweredRequests).
    Failed forgetLink() EXCLUDES(sendMutex_, flowMutex_);
    // `evenReleasing`: the answers given as the session ends.
    void answerUndelivered(CThostFtdcTraderSpi* spi, const Failed& failed, bool evenReleasing = false);
    // As the thread ends while Release waits for it: every request still
    // open is answered, the written ones as possibly at the front, the held
    // ones as never sent.
    void answerAtRelease() EXCLUDES(dispatchMutex_, sendMutex_, flowMutex_);
    // Bookkeeping (query in flight, trading day, flow point) even without a spi.
    void dispatchNotice(CThostFtdcTraderSpi* spi, const wire::Notice& notice) EXCLUDES(flowMutex_);
    // The private flow's numbering, under flowMutex_: whether the notice goes
    // to the spi; what the sequencer asks for is put in `flowNeeds`.
    struct FlowNeeds {
        std::string line;
        bool resubscribeAfter = false;
        int after = 0;
        Failed notAtFront;  // carried requests the whole flow showed absent
    };
    bool sequenceLocked(const wire::Notice& notice, bool concernsCarried, FlowNeeds& needs) REQUIRES(flowMutex_);
    void actOn(CThostFtdcTraderSpi* spi, FlowNeeds& needs);
    // One line on standard error, whole even when clients print at once.
    static void say(const std::string& line);
    void sendHeldOrders() EXCLUDES(sendMutex_, flowMutex_);
    int64_t nextDeadlineMs() EXCLUDES(flowMutex_);
    // Waits for an event, the deadline (client clock) or a wake. Right after
    // a burst (`afterBurst`) it first watches the queue without sleeping for
    // as long as the waiting policy says (spin: it never sleeps, and returns
    // after a slice of watching so that the loop sees to its deadlines).
    // On a link that shares its reading it sleeps in the link, reading it.
    void waitForWork(int64_t deadlineMs, bool afterBurst) EXCLUDES(flowMutex_, queueMutex_);
    // Watches eventsQueued_ for at most `nanos`; true when an event came.
    bool watchForEvents(int64_t nanos);
    // Watches, for at most a wake-up's cost, until the request the thread
    // was woken ahead of is answered or done; false when it is still in the
    // front (the thread then sleeps, and the host's thread wakes it after).
    bool watchForAnswers();
    void shutDown() EXCLUDES(sendMutex_, flowMutex_);

    // Host side of a request: flow control, then the link.
    int send(wire::Request request) EXCLUDES(sendMutex_, flowMutex_);
    // Under sendMutex_: hands the request to the link, then wakes the client
    // thread once for what the front answered on this thread meanwhile. A
    // front that answers on this thread wakes it before it works instead
    // (wakeAhead), so that the wake-up, tens of microseconds for a thread
    // asleep on an idle core, passes while the front works.
    void sendToFront(const wire::Request& request) REQUIRES(sendMutex_) EXCLUDES(flowMutex_, queueMutex_);
    // With the adaptive policy on more than one CPU: wakes a sleeping client
    // thread, marked to watch for the request's answers; false when it was
    // not asleep.
    bool wakeAhead() EXCLUDES(queueMutex_);
    // link_ as the sending thread sees it; the analysis knows one guard per
    // field, so the second one, sendMutex_, is vouched for here.
    FrontLink* linkForSending() REQUIRES(sendMutex_) NO_THREAD_SAFETY_ANALYSIS { return link_; }
    // link_ as the client thread sees it: only that thread writes it after
    // Init, so it reads it without a lock.
    FrontLink* linkOnOwnThread() NO_THREAD_SAFETY_ANALYSIS { return link_; }
    // Takes the held orders the flow control lets go now, each counted as
    // written; the caller sends them, in order, under sendMutex_.
    std::vector<wire::Request> admitHeldOrdersLocked(int64_t nowMs) REQUIRES(sendMutex_, flowMutex_);
    void noteFlowPoint(const wire::Notice& notice);
    // Moves the last received sequence into flowPoint_.
    void commitFlowPoint() EXCLUDES(flowMutex_);
    void commitFlowPointLocked() REQUIRES(flowMutex_);
    // Writes the flow point when it changed, at most once per write interval
    // unless `now`.
    void saveFlowPoint(bool now = false) EXCLUDES(flowMutex_);
    // Milliseconds of real time until a changed flow point is due; -1 when none is.
    int64_t flowPointDueMs() EXCLUDES(flowMutex_);

    const std::string flowPath_;
    const std::shared_ptr<wire::Clock> clock_;
    std::atomic<CThostFtdcTraderSpi*> spi_{nullptr};  // may be replaced while the thread runs
    std::vector<std::string> addresses_;              // set before Init, tried in this order
    ClientSettings settings_;                         // taken from the addresses by Init
    bool wakeAheadHelps_ = false;                     // set by Init: adaptive, more than one CPU
    THOST_TE_RESUME_TYPE privateMode_ = THOST_TERT_RESTART;
    std::thread thread_;
    int wakerHandle_ = 0;

    // The lock order, outermost first: dispatchMutex_, sendMutex_,
    // flowMutex_, queueMutex_ (each ACQUIRED_AFTER the one before it; clang
    // checks the order with -Wthread-safety-beta). The clock's and the
    // link's locks are never taken under queueMutex_.

    // The event queue and the thread's life, guarded by queueMutex_. Never
    // take the clock's, the link's or flowMutex_ while holding it.
    Mutex queueMutex_ ACQUIRED_AFTER(flowMutex_);
    std::condition_variable queueReady_;
    // Swapped whole with the client thread's batch, whose room it then
    // reuses: no allocation per event, none freed on another thread.
    std::vector<Event> events_ GUARDED_BY(queueMutex_);
    bool woken_ GUARDED_BY(queueMutex_) = false;
    // The client thread is inside waitForWork's wait. Written under
    // queueMutex_; a host thread looks without it once its request's notices
    // are queued, and takes the lock only to wake a waiting thread.
    std::atomic<bool> threadWaiting_{false};
    // What the waiting client thread sleeps on; queueReady_ is for the
    // threads that wait for it to end.
    WakeWord sleep_;
    // The link the thread waits in when its word is armed elsewhere.
    std::atomic<FrontLink*> linkWaitedIn_{nullptr};
    // Set once events are queued (after queueMutex_ is let go, so that the
    // watching thread finds the lock free), cleared under it when the batch
    // is taken; at worst it is left set over an empty queue, which costs one
    // look. The client thread watches it without the lock right after a
    // burst, when the next notice usually follows within microseconds.
    // Taking a notice then costs nothing; sleeping would cost the front's
    // thread a system call to wake us and us a scheduler wake-up. It and
    // stopping_ have a cache line of their own: the watching thread's reads
    // then never take away the lines that the host's thread writes.
    alignas(kCacheLine) std::atomic<bool> eventsQueued_{false};
    std::atomic<bool> stopping_{false};  // written under queueMutex_, read anywhere
    // A host's thread woke the client thread ahead of its request's answers
    // and is in the front; cleared when the request is handed over.
    std::atomic<bool> requestInFront_{false};
    alignas(kCacheLine) bool deleteWhenDone_ GUARDED_BY(queueMutex_) = false;
    bool threadEnded_ GUARDED_BY(queueMutex_) = false;
    int joiners_ GUARDED_BY(queueMutex_) = 0;

    // With delivery=reader, held by whichever thread runs callbacks: the
    // client thread while it takes and dispatches a batch, the reading thread
    // while it dispatches a notice; the reading thread only tries it (the
    // client thread holds it while it closes a lost link, which joins the
    // reading thread). Taken before queueMutex_ and sendMutex_.
    // The client thread holds it only with delivery=reader, a condition the
    // analysis cannot follow (UniqueLock::lockWhen), so readerMayDispatch_
    // is not checked against it.
    Mutex dispatchMutex_;
    // Under dispatchMutex_: the reading thread may run callbacks (the link's
    // OnFrontConnected was given and it was not lost since).
    bool readerMayDispatch_ = false;

    // Held while a request goes to the front, and while the link closes, so
    // that requests reach it in the order they were accepted and none after
    // it closed. Taken before flowMutex_, never while holding it.
    Mutex sendMutex_ ACQUIRED_AFTER(dispatchMutex_);
    // Link state, flow control and the private flow's resume point, guarded
    // by flowMutex_, which is never held while the front works.
    SpinningMutex flowMutex_ ACQUIRED_AFTER(sendMutex_);
    // One link per registered front; link_ is the one in use. A failed
    // connection moves to the next front, the last back to the first after
    // the backoff's wait.
    std::vector<std::unique_ptr<FrontLink>> links_;  // set by Init before the thread starts, then only read
    std::vector<bool> readsInLink_;                  // likewise: the link shares its reading with the thread
    // Written under sendMutex_ and flowMutex_ both, so either lets a thread
    // read it: checked against flowMutex_, read under sendMutex_ through
    // linkForSending().
    FrontLink* link_ GUARDED_BY(flowMutex_) = nullptr;
    size_t frontIndex_ GUARDED_BY(flowMutex_) = 0;
    bool connected_ GUARDED_BY(flowMutex_) = false;
    int64_t retryAtMs_ GUARDED_BY(flowMutex_) = -1;
    ReconnectBackoff backoff_ GUARDED_BY(flowMutex_);
    int64_t openedAtMs_ GUARDED_BY(flowMutex_) = 0;  // when the link last opened
    FlowControl flow_ GUARDED_BY(flowMutex_);
    std::deque<wire::Request> heldOrders_ GUARDED_BY(flowMutex_);
    // Whether heldOrders_ has any, written under flowMutex_: the client
    // thread looks without a lock between bursts, so that it never queues
    // behind a host thread that holds sendMutex_ while the front works.
    std::atomic<bool> ordersHeld_{false};
    UnansweredRequests unanswered_ GUARDED_BY(flowMutex_);
    FlowSequencer sequencer_ GUARDED_BY(flowMutex_);
    // The point the last login asked to resume after (0 for RESTART, QUICK).
    int loginPoint_ GUARDED_BY(flowMutex_) = 0;
    // A QUICK session whose login asked for the flow after its point, to
    // learn the fate of carried requests: until the replay is whole only the
    // notices of those requests go to the spi.
    bool settlingQuick_ GUARDED_BY(flowMutex_) = false;
    std::unique_ptr<FlowFile> flowFile_ GUARDED_BY(flowMutex_);
    FlowPoint flowPoint_ GUARDED_BY(flowMutex_);  // the truth; the file follows it
    // Client thread only: the sequence of the last notice whose callback
    // returned, not yet in flowPoint_ (0 when none is waiting).
    int receivedSequence_ = 0;
    bool flowPointDirty_ GUARDED_BY(flowMutex_) = false;
    std::chrono::steady_clock::time_point nextFlowWrite_ GUARDED_BY(flowMutex_);
    std::string tradingDay_ GUARDED_BY(flowMutex_);
    // Client thread only: how long it watches after a batch, learnt from how
    // soon the batches came after the one before.
    BurstWatch watch_{WaitPolicy::Adaptive};
    std::chrono::steady_clock::time_point batchDone_;  // when the last batch was dispatched
};

}  // namespace nuvtrade

#endif
