// The client's promise under a broken network: a session of 2,000 order
// requests through a proxy that breaks the link 200 times (cut, frozen so
// that only heartbeats find it dead, or deaf between the write and the
// answer: the front takes requests whose answers are lost), with each
// private-flow replay mode. Every request ends in one answer: the front's,
// or the client's network error; none is lost, none is answered by the
// front and then failed, none is failed that the front holds (its record of
// the day, read at the end, says which it holds), none that was never sent
// reaches the front, and no notice reaches a RESUME or QUICK session twice.
#include "link_breaker.h"
#include "tcp_peers.h"
#include "wire/heartbeat.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace simtest;

namespace {

constexpr int kRounds = 200;
constexpr int kPerRound = 10;  // 2,000 requests in all
// answer() takes a negative ErrorID for a failure reported by the client itself, and zero or a
// positive one for the front's word. These two negative values are the ones verdict() sorts by.
constexpr int kNotSent = -1, kNoAnswer = -2;

// What became of one request, by the number of the callback that said it.
struct Fate {
    int ref = 0;  // the insert's own reference, or the cancelled order's
    bool cancel = false;
    int sentAt = 0;                             // callbacks before it was sent
    // A position in the sequence of callbacks, counted from 0, so -1 can stand for none. Comparing
    // it with a failure's number tells which came first.
    int frontAnswerAt = -1;                     // first callback from the front about it
    std::vector<std::pair<int, int>> failures;  // (error, callback number)
};

// Keeps only what the verdict needs, so that RESTART's replays of the whole
// day at every login cost little memory.
class FateSpi : public CThostFtdcTraderSpi {
public:
    // The sender creates the entry before it makes the call, because answer() ignores a request
    // number it does not find here. Guarded by the mutex, like the other results.
    std::map<int, Fate> fates;              // by request number
    // Notices carry an order reference and no request number, so these maps lead back to the fate.
    // An insert uses its request number as its reference; a cancel is filed under the reference of
    // the order it cancels.
    std::map<int, int> insertOf, cancelOf;  // ref -> request number
    size_t duplicates = 0;
    int negativeNotices = 0;
    int connected = 0, disconnected = 0;
    std::set<int> answered;  // authentication, login and confirmation request numbers
    // The latest login answer. cancel() takes the front and session numbers from it to name the
    // order.
    CThostFtdcRspUserLoginField login = {};

    // The predicate runs with the mutex held, so it may read the fields directly but must not lock
    // again. The limit is real time, not the test clock, and a timeout returns the predicate's
    // last value.
    template <class Done>
    bool waitFor(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, [&] { return done(); });
    }
    std::mutex mutex;

    void OnFrontConnected() override {
        note([&] { ++connected; });
    }
    void OnFrontDisconnected(int) override {
        note([&] {
            ++disconnected;
            breakAt.push_back(callbacks);
        });
    }
    // Callbacks so far; under `mutex`.
    int callbackCount() const { return callbacks; }
    std::vector<int> breakAt;  // callback numbers of the losses
    void OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField*, int id, bool) override {
        note([&] { answered.insert(id); });
    }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* r, CThostFtdcRspInfoField*, int id, bool) override {
        note([&] {
            if (r) login = *r;
            answered.insert(id);
        });
    }
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField*, int id,
                                    bool) override {
        note([&] { answered.insert(id); });
    }
    void OnRspOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField* i, int id, bool) override {
        note([&] { answer(id, i); });
    }
    void OnRspOrderAction(CThostFtdcInputOrderActionField*, CThostFtdcRspInfoField* i, int id, bool) override {
        note([&] { answer(id, i); });
    }
    void OnErrRtnOrderInsert(CThostFtdcInputOrderField* r, CThostFtdcRspInfoField* i) override {
        note([&] { errorNotice(r ? std::atoi(r->OrderRef) : 0, i, insertOf, 'i'); });
    }
    void OnErrRtnOrderAction(CThostFtdcOrderActionField* r, CThostFtdcRspInfoField* i) override {
        note([&] { errorNotice(r ? std::atoi(r->OrderRef) : 0, i, cancelOf, 'c'); });
    }
    void OnRtnOrder(CThostFtdcOrderField* o) override {
        note([&] {
            int ref = std::atoi(o->OrderRef);
            seenFromFront(insertOf, ref);
            if (o->OrderStatus == THOST_FTDC_OST_Canceled) seenFromFront(cancelOf, ref);
            duplicates += !orderStates.insert({ref, o->OrderStatus, o->OrderSubmitStatus, o->VolumeTraded}).second;
        });
    }
    void OnRtnTrade(CThostFtdcTradeField* t) override {
        note([&] { duplicates += !tradeIds.insert(t->TradeID).second; });
    }

private:
    // The change runs before the counter moves, so all that one callback records carries one
    // number and no two callbacks share it. Waiters are woken after the lock is released, so they
    // can take it at once.
    template <class Change>
    void note(Change change) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            change();
            ++callbacks;
        }
        changed.notify_all();
    }
    // Every failure is kept, so that a second one shows up in the verdict, but just the first
    // answer from the front is, since what matters is whether it came before the failure.
    void answer(int id, CThostFtdcRspInfoField* info) {
        auto it = fates.find(id);
        if (it == fates.end() || !info) return;
        if (info->ErrorID < 0)
            it->second.failures.emplace_back(info->ErrorID, callbacks);
        else if (it->second.frontAnswerAt < 0)
            it->second.frontAnswerAt = callbacks;
    }
    // The client's own failures are counted and go no further: they are not the front's answer and
    // must not mark the fate as answered. For the rest, the kind keeps a refused insert apart from
    // a refused cancel of the same reference.
    void errorNotice(int ref, CThostFtdcRspInfoField* info, std::map<int, int>& byRef, char kind) {
        if (info && info->ErrorID < 0) {
            ++negativeNotices;
            return;
        }
        seenFromFront(byRef, ref);
        duplicates += !errorNotices.insert({kind, ref}).second;
    }
    // Replayed notices come through here again. Keeping the first number stops a RESTART replay
    // from moving an early answer behind a later failure.
    void seenFromFront(std::map<int, int>& byRef, int ref) {
        auto it = byRef.find(ref);
        if (it != byRef.end() && fates[it->second].frontAnswerAt < 0) fates[it->second].frontAnswerAt = callbacks;
    }

    std::condition_variable changed;
    int callbacks = 0;
    std::set<std::tuple<int, char, char, int>> orderStates;
    std::set<std::string> tradeIds;
    std::set<std::pair<char, int>> errorNotices;
};

struct Verdict {
    int lost = 0, failedTwice = 0, answeredThenFailed = 0, notSentButAnswered = 0, refusedAtCall = 0;
    int notSent = 0, noAnswer = 0, noAnswerSeenLater = 0, answered = 0;
    int failedFrontHolds = 0, answeredAcrossBreak = 0;
    size_t duplicates = 0;
    int breaks = 0, negativeNotices = 0;
};

class FaultSession {
public:
    // `clientQuery`: the client's settings (e.g. "delivery=reader").
    explicit FaultSession(THOST_TE_RESUME_TYPE mode, const std::string& clientQuery = "")
        : front_(settings(), serverOptions()), breaker_(front_.port) {
        api_ = newTestClient(freshFolder());
        api_->RegisterSpi(&spi_);
        api_->SubscribePrivateTopic(mode);
        std::string address = tcpAddress(breaker_.port()) + (clientQuery.empty() ? "" : "?" + clientQuery);
        api_->RegisterFront(address.data());
        api_->Init();
        waitConnections(1);
    }
    ~FaultSession() { api_->Release(); }

    Verdict play() {
        for (int round = 0; round < kRounds; ++round) {
            logIn();
            breakDuring(round);
            EXPECT_TRUE(spi_.waitFor([&] { return spi_.disconnected == round + 1; })) << round;
            testClock().advance(kReconnectMs);
            waitConnections(round + 2);
        }
        logIn();
        advanceToNextSecond();
        confirm();  // every notice of the last session is in
        return verdict(frontRecord());
    }

private:
    static constexpr int kReconnectMs = 100;
    static std::string settings() { return "order_rate=6&reconnect_ms=" + std::to_string(kReconnectMs); }
    static simfront::ServerOptions serverOptions() {
        simfront::ServerOptions options;
        options.heartbeatMs = 1000;
        return options;
    }

    // Tests for the exact count, so a connection too many fails as surely as one too few.
    // ASSERT_TRUE returns from the function it stands in, which therefore has to be void.
    void waitConnections(int count) {
        ASSERT_TRUE(spi_.waitFor([&] { return spi_.connected == count; })) << count;
    }
    void waitAnswered(int id) {
        ASSERT_TRUE(spi_.waitFor([&] { return spi_.answered.count(id) > 0; })) << id;
    }
    // The demo investor authenticates first.
    void logIn() {
        // Authentication holds for one connection, so it is repeated after every break. Each step
        // waits for its answer because the next depends on it: a login without authentication is
        // refused, and so are orders before the confirmation.
        CThostFtdcReqAuthenticateField auth = demoAuthentication("8001");
        int authId = ++requestId_;
        ASSERT_EQ(api_->ReqAuthenticate(&auth, authId), 0);
        waitAnswered(authId);
        CThostFtdcReqUserLoginField req = {};
        put(req.BrokerID, "9999");
        put(req.UserID, "8001");
        put(req.Password, passwordOf("8001"));
        int id = ++requestId_;
        ASSERT_EQ(api_->ReqUserLogin(&req, id), 0);
        waitAnswered(id);
        confirm();
    }
    // Also used as a barrier: once its answer is in, the requests that went out before it have
    // been answered too. It must not be called on a frozen link, where no answer would come.
    void confirm() {
        CThostFtdcSettlementInfoConfirmField req = {};
        put(req.BrokerID, "9999");
        put(req.InvestorID, "8001");
        int id = ++requestId_;
        ASSERT_EQ(api_->ReqSettlementInfoConfirm(&req, id), 0);
        waitAnswered(id);
    }

    // Ten requests in one clock second: six go out, four are held for the
    // next second. Fills, closes, resting orders and their cancels.
    void placeRound() {
        advanceToNextSecond();
        int restingRef = 0;
        for (int k = 0; k < kPerRound; ++k) {
            int id = ++requestId_;
            int result;
            if (k % 2 == 1 && k >= 7) {
                result = cancel(id, restingRef);
            } else {
                bool rests = k >= 6;
                char direction = rests || k % 2 == 0 ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
                char offset = direction == THOST_FTDC_D_Buy ? THOST_FTDC_OF_Open : THOST_FTDC_OF_Close;
                double price = rests ? 2690 : direction == THOST_FTDC_D_Buy ? 2702 : 2698;
                result = insert(id, direction, offset, price);
                restingRef = id;
            }
            if (result != 0) {
                std::lock_guard<std::mutex> lock(spi_.mutex);
                refusedAtCall_.insert(id);
            }
        }
    }
    int insert(int id, char direction, char offset, double price) {
        auto order = limitOrder("m2505", direction, offset, price, 1, std::to_string(id));
        put(order.InvestorID, "8001");
        put(order.UserID, "8001");
        {
            std::lock_guard<std::mutex> lock(spi_.mutex);
            spi_.fates[id].ref = id;
            spi_.fates[id].sentAt = spi_.callbackCount();
            spi_.insertOf[id] = id;
        }
        return api_->ReqOrderInsert(&order, id);
    }
    int cancel(int id, int ref) {
        CThostFtdcInputOrderActionField action = {};
        put(action.BrokerID, "9999");
        put(action.InvestorID, "8001");
        put(action.UserID, "8001");
        put(action.InstrumentID, "m2505");
        put(action.OrderRef, std::to_string(ref));
        action.ActionFlag = THOST_FTDC_AF_Delete;
        {
            std::lock_guard<std::mutex> lock(spi_.mutex);
            action.FrontID = spi_.login.FrontID;
            action.SessionID = spi_.login.SessionID;
            spi_.fates[id] = Fate{ref, true, spi_.callbackCount(), -1, {}};
            spi_.cancelOf[ref] = id;
        }
        return api_->ReqOrderAction(&action, id);
    }

    // Five ways to lose the link: with orders held (the others answered),
    // with the held ones just written, with everything answered, silently
    // with orders inside, and after the front took orders whose answers
    // never came back.
    void breakDuring(int round) {
        switch (round % 5) {
        case 0:
            placeRound();
            confirm();
            breaker_.cut();
            break;
        case 1:
            placeRound();
            advanceToNextSecond();
            breaker_.cut();
            break;
        case 2:
            placeRound();
            advanceToNextSecond();
            confirm();
            breaker_.cut();
            break;
        case 3:
            breaker_.deafen();
            placeRound();
            advanceToNextSecond();  // the held ones go too
            breaker_.cut();
            break;
        default:
            breaker_.freeze();
            placeRound();
            // Frames already on their way when it froze may still arrive and
            // restart the client's silence: move on again until it gives up.
            for (int i = 0; i < 5; ++i) {
                testClock().advance(wire::kMissedHeartbeats * serverOptions().heartbeatMs);
                if (spi_.waitFor([&] { return spi_.disconnected == round + 1; }, std::chrono::milliseconds(500))) break;
            }
            break;
        }
    }

    // What the front holds of the day, as a session straight to it reads it
    // from the start of its flow: the orders it took, those it cancelled, and
    // the inserts and cancels it refused, by reference.
    struct FrontRecord {
        std::set<int> orders, cancelled, refusedInserts, refusedCancels;
        bool holds(const Fate& fate) const {
            if (fate.cancel) return cancelled.count(fate.ref) || refusedCancels.count(fate.ref);
            return orders.count(fate.ref) || refusedInserts.count(fate.ref);
        }
    };
    FrontRecord frontRecord() {
        Client reader(front_.address());
        reader.open("8001");
        FrontRecord record;
        for (const auto& o : reader.spi.records<CThostFtdcOrderField>("OnRtnOrder")) {
            record.orders.insert(std::atoi(o.OrderRef));
            if (o.OrderStatus == THOST_FTDC_OST_Canceled) record.cancelled.insert(std::atoi(o.OrderRef));
        }
        for (const auto& in : reader.spi.records<CThostFtdcInputOrderField>("OnErrRtnOrderInsert"))
            record.refusedInserts.insert(std::atoi(in.OrderRef));
        for (const auto& a : reader.spi.records<CThostFtdcOrderActionField>("OnErrRtnOrderAction"))
            record.refusedCancels.insert(std::atoi(a.OrderRef));
        return record;
    }

    Verdict verdict(const FrontRecord& record) {
        std::lock_guard<std::mutex> lock(spi_.mutex);
        Verdict v;
        for (const auto& [id, fate] : spi_.fates) {
            if (fate.frontAnswerAt >= 0 && fate.failures.empty()) {
                auto lostBetween = std::upper_bound(spi_.breakAt.begin(), spi_.breakAt.end(), fate.sentAt);
                v.answeredAcrossBreak += lostBetween != spi_.breakAt.end() && *lostBetween < fate.frontAnswerAt;
            }
            bool refused = refusedAtCall_.count(id) > 0;
            v.refusedAtCall += refused;
            v.lost += !refused && fate.frontAnswerAt < 0 && fate.failures.empty();
            v.answered += fate.frontAnswerAt >= 0 && fate.failures.empty();
            v.failedTwice += fate.failures.size() > 1 || (refused && !fate.failures.empty());
            if (fate.failures.empty()) continue;
            auto [error, at] = fate.failures.front();
            v.notSent += error == kNotSent;
            v.noAnswer += error == kNoAnswer;
            v.notSentButAnswered += error == kNotSent && fate.frontAnswerAt >= 0;
            v.answeredThenFailed += fate.frontAnswerAt >= 0 && fate.frontAnswerAt < at;
            v.noAnswerSeenLater += error == kNoAnswer && fate.frontAnswerAt > at;
            v.failedFrontHolds += record.holds(fate);
        }
        v.duplicates = spi_.duplicates;
        v.breaks = spi_.disconnected;
        v.negativeNotices = spi_.negativeNotices;
        return v;
    }

    // The order matters: breaker_ is built from front_'s port, and destruction runs in reverse, so
    // the proxy goes before the front it connects to.
    ServedFront front_;
    LinkBreaker breaker_;
    FateSpi spi_;
    CThostFtdcTraderApi* api_ = nullptr;
    int requestId_ = 0;
    std::set<int> refusedAtCall_;  // guarded by spi_.mutex
};

class LinkFaults : public ::testing::TestWithParam<THOST_TE_RESUME_TYPE> {};

void expectEveryRequestAnsweredOnce(const Verdict& v, THOST_TE_RESUME_TYPE mode) {
    EXPECT_EQ(v.breaks, kRounds);
    EXPECT_EQ(v.answered + v.notSent + v.noAnswer + v.refusedAtCall, kRounds * kPerRound);
    EXPECT_EQ(v.lost, 0);
    EXPECT_EQ(v.failedTwice, 0);
    EXPECT_EQ(v.answeredThenFailed, 0) << "a request the front answered is never failed";
    EXPECT_EQ(v.failedFrontHolds, 0) << "a request the front holds is never failed";
    EXPECT_EQ(v.noAnswerSeenLater, 0) << "no answer comes after the client's own";
    // How many requests a break caught between write and answer is printed
    // below and not asserted: it hangs on whether the front read the deaf
    // round before the cut, which a loaded machine sometimes does not do in a
    // whole run. The old client failed hundreds of such requests in every mode.
    EXPECT_EQ(v.notSentButAnswered, 0) << "what was never sent never reaches the front";
    EXPECT_EQ(v.negativeNotices, v.notSent + v.noAnswer) << "each failure answered and noticed once";
    EXPECT_GT(v.notSent, 0) << "the breaks did catch orders held for the rate";
    EXPECT_GT(v.noAnswer, 0) << "the breaks did catch orders inside the link";
    if (mode != THOST_TERT_RESTART) {
        EXPECT_EQ(v.duplicates, 0u) << "RESUME and QUICK give each notice once";
    }
    std::printf(
        "breaks %d: answered by the front %d (after a break %d), not sent %d, no answer %d (seen later %d, "
        "held by the front %d), refused at the call %d, lost %d\n",
        v.breaks, v.answered, v.answeredAcrossBreak, v.notSent, v.noAnswer, v.noAnswerSeenLater, v.failedFrontHolds,
        v.refusedAtCall, v.lost);
}

TEST_P(LinkFaults, EveryRequestEndsInOneAnswerThroughTwoHundredBreaks) {
    expectEveryRequestAnsweredOnce(FaultSession(GetParam()).play(), GetParam());
}

// The same with the notices' callbacks on the reading thread, whose link the
// client thread closes at each break.
TEST(LinkFaultsOnTheReader, EveryRequestEndsInOneAnswerThroughTwoHundredBreaks) {
    expectEveryRequestAnsweredOnce(FaultSession(THOST_TERT_RESUME, "delivery=reader").play(), THOST_TERT_RESUME);
}

INSTANTIATE_TEST_SUITE_P(ReplayModes, LinkFaults,
                         ::testing::Values(THOST_TERT_RESTART, THOST_TERT_RESUME, THOST_TERT_QUICK),
                         [](const auto& instance) {
                             return std::string(instance.param == THOST_TERT_RESTART  ? "Restart"
                                                : instance.param == THOST_TERT_RESUME ? "Resume"
                                                                                      : "Quick");
                         });

}  // namespace
