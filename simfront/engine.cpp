/*
 * Loads the instruments and accounts, builds the engine's state from them and runs client
 * requests, connections and recorded ticks against it one at a time under a single mutex. A live
 * call locks, pins the clock, writes the journal where the step has to be repeatable, and then
 * changes the state. Notices gather in the outbox and are flushed at the end of a request or tick,
 * while an investor's private notices also go into its flow. resumeJournal repeats an earlier
 * run's steps through the same inner methods, at their recorded times.
 */
#include "simfront/engine.h"

#include "simfront/embedded_data.h"
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/order_records.h"
#include "simfront/time_text.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace simfront {
namespace {

// An empty path selects the bundled text; a path that is set is read from disk.
std::string dataText(const std::string& path, const char* bundled) {
    return path.empty() ? std::string(bundled) : readTextFile(path);
}

// Puts the file's path, or "bundled instruments" and the like when no path is set, in front of the
// parser's message.
std::runtime_error fileError(const std::string& path, const char* what, const std::exception& error) {
    std::string name = path.empty() ? std::string("bundled ") + what : path;
    return std::runtime_error(name + ": " + error.what());
}

// Gives an investor the positions it starts the day with, as yesterday's lots. Figures are added
// up, so two seeds of the same instrument and side share one leg but keep a lot each. The markets
// must exist already, and an instrument without one throws.
void seedPositions(Investor& investor, const InvestorSeed& seed, EngineState& state) {
    for (const SeedPosition& p : seed.positions) {
        Market* market = state.market(p.instrument);
        if (!market) throw std::runtime_error("investor " + seed.id + ": no instrument " + p.instrument);
        const Instrument& instrument = *market->instrument;
        Holding& holding = investor.holding(instrument);
        PositionLeg& leg = p.direction == THOST_FTDC_PD_Long ? holding.longLeg : holding.shortLeg;
        // A long leg is margined as a buy and a short leg as a sell.
        char direction = leg.isLong ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
        leg.yesterdayAtStart += p.volume;
        leg.yesterday.volume += p.volume;
        // Cost is in money, not price: 2 lots at 3500 with a multiplier of 10 cost 70000.
        leg.yesterday.cost += p.price * instrument.record.VolumeMultiple * p.volume;
        // Yesterday's lots are margined at the previous settlement price.
        leg.yesterday.margin += instrument.margin(direction, instrument.referencePrice, p.volume);
        // Assigned, not added: the margin on the right already holds the earlier seeds of this
        // leg.
        leg.preMargin = leg.yesterday.margin;
        OpenLot& lot = leg.yesterdayLots.emplace_back();
        // The lot is in the list by now, so its trade id is its place in the leg counted from 1.
        setText(lot.tradeId, rightAligned(int(leg.yesterdayLots.size())));
        setText(lot.openDate, previousTradingDay(state.tradingDay));
        lot.price = p.price;
        lot.volume = p.volume;
        // Only long lots count, since an open contract has a long and a short side and adding both
        // would count it twice.
        market->preOpenInterest += leg.isLong ? p.volume : 0;
        market->openInterest = market->preOpenInterest;
    }
}

}  // namespace

// Reading and parsing share one try block per file, so a file that cannot be read and one that
// cannot be parsed both end in an error naming it.
EngineData loadEngineData(const Settings& settings) {
    EngineData data;
    try {
        data.instruments = parseInstruments(dataText(settings.instrumentsFile, kBundledInstrumentsCsv));
    } catch (const std::exception& error) {
        throw fileError(settings.instrumentsFile, "instruments", error);
    }
    try {
        data.accounts = parseAccounts(dataText(settings.accountsFile, kBundledAccountsToml));
    } catch (const std::exception& error) {
        throw fileError(settings.accountsFile, "accounts", error);
    }
    return data;
}

// Order matters here. Markets point into `instruments`, so that vector must not grow or move its
// elements afterwards; the investors come last because seeding their positions looks up markets
// and the trading day.
EngineState::EngineState(const Settings& s, EngineData data, Clock& c)
    : settings(s),
      clock(c),
      broker(data.accounts.broker),
      tradingDay(tradingDayText(c.nowMs())),
      instruments(std::move(data.instruments)) {
    for (const Instrument& instrument : instruments) {
        Market& market = markets[instrument.id()];
        market.instrument = &instrument;
        market.lastPrice = instrument.referencePrice;
    }
    // Pointers are gathered only once the loop above has added the markets, so the index is built
    // over the full set.
    std::vector<Market*> all;
    for (auto& [id, market] : markets) all.push_back(&market);
    marketIndex.build(all);
    // Runs parallel to `instruments`: the market at position i belongs to instrument i, which
    // lastPrice relies on.
    for (const Instrument& instrument : instruments) marketOfInstrument.push_back(&markets.at(instrument.id()));
    for (const InvestorSeed& seed : data.accounts.investors) {
        Investor& investor = investors[seed.id];
        investor.id = seed.id;
        investor.password = seed.password;
        investor.appId = seed.appId;
        investor.authCode = seed.authCode;
        investor.preBalance = seed.funds;
        // Made once per investor, after its id is set, as the id is part of the template.
        investor.orderTemplate = orderRecordTemplate(broker, tradingDay, investor.id);
        seedPositions(investor, seed, *this);
    }
}

// Finds the market by the instrument's position in the vector, without a lookup by name. The
// reference must be to an element of `instruments`; a copy's address would give a meaningless
// index.
double EngineState::lastPrice(const Instrument& instrument) const {
    return marketOfInstrument[std::size_t(&instrument - instruments.data())]->lastPrice;
}

// Positions are valued at the last prices of the moment, read through the callback, so the result
// is only as current as the call.
AccountFigures EngineState::figures(const Investor& investor) const {
    return accountFigures(investor, [this](const Instrument& i) { return lastPrice(i); });
}

// Queues a reply for this one session. It does not enter the investor's flow, unlike what publish
// sends, and leaves with the next flush of the outbox.
void EngineState::answer(Session& session, NoticeKind kind, int requestId, int errorId, NoticeBody body, bool isLast) {
    Notice& notice = outbox.add(session.sink);
    notice.kind = kind;
    notice.requestId = requestId;
    notice.isLast = isLast;
    notice.hasRspInfo = true;
    notice.rspInfo = rspInfo(errorId);
    notice.body = std::move(body);
}

// The flow takes the notice once, whether or not a session is bound; the outbox takes one copy for
// each bound session.
void EngineState::publish(Investor& investor, Notice notice) {
    investor.flow.append(notice);
    for (Session* session : investor.boundSessions) outbox.add(session->sink, notice);
}

// Unbinding first keeps a session in one investor's list at most, and in it once. Otherwise a
// second login would have it receive the investor's notices twice.
void EngineState::bindInvestor(Session& session, Investor& investor) {
    unbindInvestor(session);
    session.investor = &investor;
    investor.boundSessions.push_back(&session);
}

// Clears both ends of the link, the investor's list and the session's pointer. Harmless to repeat:
// a session without an investor returns at once.
void EngineState::unbindInvestor(Session& session) {
    if (!session.investor) return;
    std::erase(session.investor->boundSessions, &session);
    session.investor = nullptr;
}

namespace {

// A private-flow notice of `kind` whose record `make` puts in its body, made
// in the outbox for the investor's first session and copied there only for
// any others; made apart when no session is bound, for the flow alone.
template <class Make>
void publishRecord(EngineState& s, Investor& investor, NoticeKind kind, const Make& make) {
    const std::vector<Session*>& sessions = investor.boundSessions;
    if (sessions.empty()) {
        Notice notice;
        notice.kind = kind;
        make(notice.body);
        investor.flow.append(notice);
        return;
    }
    Notice& notice = s.outbox.add(sessions.front()->sink);
    notice.kind = kind;
    make(notice.body);
    investor.flow.append(notice);
    // Adding may move the box's notices: each copy is taken from the first
    // one's place, which the box keeps as notices are added after it.
    std::size_t first = s.outbox.size() - 1;
    for (std::size_t i = 1; i < sessions.size(); ++i) s.outbox.add(sessions[i]->sink, s.outbox.at(first));
}

}  // namespace

// Orders that are market liquidity send no notices and return before their owner is touched. The
// others send their record as it stands now, so the caller must have updated it first.
void EngineState::publishOrder(SimOrder& order) {
    if (order.isLiquidity()) return;
    publishRecord(*this, *order.owner, NoticeKind::RtnOrder,
                  [&](NoticeBody& body) { body.emplace<CThostFtdcOrderField>(order.record); });
    // Must follow the append above: lastSequence is then this very notice, which the finished
    // order's entry keeps as the place of its record.
    if (!order.isActive()) orders.finish(order, order.owner->flow.lastSequence());
}

void EngineState::publishTrade(const SimOrder& order, const TThostFtdcTradeIDType& tradeId, double price, int volume) {
    // Its body is zeroed as it is made: the record's fields are written, not copied in.
    publishRecord(*this, *order.owner, NoticeKind::RtnTrade, [&](NoticeBody& body) {
        tradeRecord(*this, order, tradeId, price, volume, body.emplace<CThostFtdcTradeField>());
    });
}

// The state gets engineClock_, not the clock passed in, so pinning it fixes the time for whatever
// reads the state's clock.
Engine::Engine(const Settings& settings, EngineData data, std::shared_ptr<Clock> clock)
    : settings_(settings),
      clock_(std::move(clock)),
      engineClock_(*clock_),
      state_(std::make_unique<EngineState>(settings_, std::move(data), engineClock_)) {
    // Without a market file there is no feed.
    if (settings_.marketFile.empty()) return;
    std::vector<RecordedTick> ticks;
    try {
        ticks = parseRecordedTicks(readTextFile(settings_.marketFile));
    } catch (const std::exception& error) {
        throw std::runtime_error(settings_.marketFile + ": " + error.what());
    }
    // Made last because its callback works on state_.
    feed_ = std::make_unique<MarketFeed>(std::move(ticks), settings_.marketSpeed, clock_,
                                         [this](const RecordedTick& tick) { applyRecordedTick(tick); });
}

// The feed goes first, while the mutex and the state its callback uses still exist.
Engine::~Engine() { feed_.reset(); }

namespace {

// Where the notices of a journal carried out again go: their clients are gone.
class NoOne final : public NoticeSink {
public:
    void deliver(const Notice&) override {}
};

// One sink serves the whole replay, as it holds no state of its own.
NoOne noOne;

// The engine's time held for one request, journal record and all.
class PinnedFor {
public:
    // The destructor lifts the pin, so a request that throws does not leave the clock stopped.
    // Callers declare it after the lock, and it is therefore undone before the mutex is released.
    PinnedFor(PinnedClock& clock, int64_t ms) : clock_(clock) { clock_.pin(ms); }
    ~PinnedFor() { clock_.unpin(); }

private:
    PinnedClock& clock_;
};

// The investor a login or an authentication names, if the accounts hold it.
const Investor* namedInvestor(const EngineState& s, const Request& request) {
    std::string user;
    if (const auto* login = std::get_if<CThostFtdcReqUserLoginField>(&request.body)) user = textOf(login->UserID);
    if (const auto* auth = std::get_if<CThostFtdcReqAuthenticateField>(&request.body)) user = textOf(auth->UserID);
    auto it = s.investors.find(user);
    return it == s.investors.end() ? nullptr : &it->second;
}

// The request as the journal keeps it: without its secret, and whether the
// secret was the investor's.
bool withoutSecret(const EngineState& s, Request& request) {
    // The investor is looked up from the id fields, which stay in the request; other request kinds
    // have no secret checked here and return false.
    const Investor* investor = namedInvestor(s, request);
    bool accepted = false;
    if (auto* login = std::get_if<CThostFtdcReqUserLoginField>(&request.body)) {
        // Compared before the next line wipes it. The whole array is zeroed, so no bytes are left
        // behind a terminator.
        accepted = investor && investor->password == textOf(login->Password);
        std::memset(login->Password, 0, sizeof login->Password);
    } else if (auto* auth = std::get_if<CThostFtdcReqAuthenticateField>(&request.body)) {
        accepted = investor && investor->authCode == textOf(auth->AuthCode);
        std::memset(auth->AuthCode, 0, sizeof auth->AuthCode);
    }
    return accepted;
}

// A journaled request as it is carried out again: its secret put back for
// the engine to check (the investor's when it was accepted, none, which no
// investor has, when it was not), and a login's replay of the private flow
// left out, since it would go to no one (a day of many logins would unpack
// its flow again for each).
Request asCarriedOutAgain(const EngineState& s, const JournalEntry& entry) {
    // A copy, so the journal's entry stays as it was read.
    Request request = entry.request;
    if (request.kind == RequestKind::UserLogin) request.flow.mode = THOST_TERT_QUICK;
    // A secret that was refused stays blank. An accepted one is filled in from the investor as it
    // stands at this point of the replay, so it matches even if the accounts file has changed it
    // since.
    const Investor* investor = entry.secretAccepted ? namedInvestor(s, request) : nullptr;
    if (!investor) return request;
    if (auto* login = std::get_if<CThostFtdcReqUserLoginField>(&request.body))
        setText(login->Password, investor->password);
    else if (auto* auth = std::get_if<CThostFtdcReqAuthenticateField>(&request.body))
        setText(auth->AuthCode, investor->authCode);
    return request;
}

}  // namespace

// Appends one step to the journal, and does nothing until resumeJournal has set one. The caller
// holds the mutex and has the clock pinned, so the time written is the time the step itself sees.
void Engine::keep(JournalEntry::Kind kind, int connectionId, const Request* request) {
    if (!journal_) return;
    JournalEntry entry;
    entry.kind = kind;
    entry.timeMs = engineClock_.nowMs();
    entry.connectionId = connectionId;
    if (request) {
        // The secret is wiped from this copy only; the caller's request still needs it, since
        // handleLocked runs after this.
        entry.request = *request;
        entry.secretAccepted = withoutSecret(*state_, entry.request);
    }
    journal_->append(entry);
}

// Both numbers come from counters, not from chance or the clock, so the same connections made in
// the same order get the same ones again, which replay depends on. The first session number is
// 0x9A3C0101, negative as a 32-bit int because its top bit is set.
int Engine::connectLocked(NoticeSink* sink) {
    EngineState& s = *state_;
    Session session;
    session.connectionId = s.nextConnectionId++;
    session.sink = sink;
    session.frontId = settings_.frontId;
    // Real fronts hand out large session numbers that are often negative.
    session.sessionId = int(0x9A3C0000u + unsigned(++s.nextSessionSerial) * 0x101u);
    s.sessions[session.connectionId] = session;
    return session.connectionId;
}

// The links to the session are cut before it is erased, since the investor's list holds its
// address and would be left dangling. An unknown id is ignored.
void Engine::disconnectLocked(int connectionId) {
    auto it = state_->sessions.find(connectionId);
    if (it == state_->sessions.end()) return;
    state_->unbindInvestor(it->second);
    state_->dropSubscriptions(it->second);
    state_->sessions.erase(it);
}

int Engine::connect(NoticeSink* sink) {
    MutexLock lock(mutex_);
    PinnedFor now(engineClock_, clock_->nowMs());
    int connectionId = connectLocked(sink);
    // Kept after the connection is made, because its id is known only then.
    keep(JournalEntry::Kind::Connect, connectionId);
    return connectionId;
}

void Engine::disconnect(int connectionId) {
    MutexLock lock(mutex_);
    // Returns before the journal is written, so it holds no disconnect for a connection the engine
    // does not have.
    if (!state_->sessions.count(connectionId)) return;
    PinnedFor now(engineClock_, clock_->nowMs());
    keep(JournalEntry::Kind::Disconnect, connectionId);
    disconnectLocked(connectionId);
}

// Repeats the steps of an earlier run, then takes over the journal and closes the connections that
// run left open. It belongs on an engine that has had no connections yet, as the ids must come out
// as recorded. Returns how many logins whose secret was right then are refused now.
int Engine::resumeJournal(std::unique_ptr<Journal> journal, const std::vector<JournalEntry>& past) {
    MutexLock lock(mutex_);
    EngineState& s = *state_;
    int refusedNow = 0;
    for (const JournalEntry& entry : past) {
        // Each step runs at the time it first had, so what is stamped or decided by the clock
        // comes out the same.
        PinnedFor then(engineClock_, entry.timeMs);
        switch (entry.kind) {
        case JournalEntry::Kind::Connect:
            // Later entries name connections by id, so a mismatch would hand requests to the wrong
            // session; it stops the replay instead.
            if (connectLocked(&noOne) != entry.connectionId)
                throw std::runtime_error("journal " + journal->path() + ": connection " +
                                         std::to_string(entry.connectionId) + " out of order");
            break;
        case JournalEntry::Kind::Disconnect: disconnectLocked(entry.connectionId); break;
        case JournalEntry::Kind::Request: {
            try {
                handleLocked(entry.connectionId, asCarriedOutAgain(s, entry));
                auto session = s.sessions.find(entry.connectionId);
                // Only logins recorded with the right secret are counted, so one that failed on
                // its password in the earlier run adds nothing.
                if (entry.request.kind == RequestKind::UserLogin && entry.secretAccepted &&
                    session != s.sessions.end() && !session->second.loginRefusal.empty())
                    ++refusedNow;
            } catch (const std::exception&) {
                // It ended its connection the first time as well; what it
                // changed before it failed stays, as then.
            }
            break;
        }
        }
    }
    // Set only after the replay, so the repeated steps cannot be written a second time.
    journal_ = std::move(journal);
    PinnedFor now(engineClock_, clock_->nowMs());
    std::vector<int> left;
    // The ids are copied out first because disconnectLocked erases from the map this loop walks.
    for (const auto& entry : s.sessions) left.push_back(entry.first);
    for (int connectionId : left) {
        // These closings are journaled too, so the next resume closes the same connections at the
        // same point before newer entries follow.
        keep(JournalEntry::Kind::Disconnect, connectionId);
        disconnectLocked(connectionId);
    }
    journal_->flush();
    return refusedNow;
}

void Engine::flushJournal() {
    MutexLock lock(mutex_);
    if (journal_) journal_->flush();
}

// Returns a copy made under the lock, so the caller can keep it without holding the mutex.
std::string Engine::tradingDay() {
    MutexLock lock(mutex_);
    return state_->tradingDay;
}

size_t Engine::investorCount() {
    MutexLock lock(mutex_);
    return state_->investors.size();
}

std::string Engine::broker() {
    MutexLock lock(mutex_);
    return state_->broker;
}

// An unknown connection gives a default LoginState, the same type as a session not logged in, so
// callers need no separate error path.
Engine::LoginState Engine::loginState(int connectionId) {
    MutexLock lock(mutex_);
    auto it = state_->sessions.find(connectionId);
    if (it == state_->sessions.end()) return {};
    return {it->second.investor != nullptr, it->second.loginRefusal};
}

void Engine::handle(int connectionId, const Request& request) {
    MutexLock lock(mutex_);
    // Checked before journaling, so a request from a connection already gone leaves no trace.
    if (!state_->sessions.count(connectionId)) return;
    PinnedFor now(engineClock_, clock_->nowMs());
    // Kept in order with what the engine carried out; written before its
    // answers go out (flushJournal). Queries change nothing and are not kept.
    if (!isQuery(request.kind)) keep(JournalEntry::Kind::Request, connectionId, &request);
    // The entry is written before this runs, so a request that throws is journaled as well;
    // resumeJournal expects that and catches the same failure.
    handleLocked(connectionId, request);
}

// Carries out one request, live or repeated from the journal. The caller holds the mutex and has
// pinned the clock, and writing the journal is left to handle, which is why a replay can come
// straight here.
void Engine::handleLocked(int connectionId, const Request& request) {
    EngineState& s = *state_;
    auto it = s.sessions.find(connectionId);
    if (it == s.sessions.end()) return;
    Session& session = it->second;
    try {
        // There is no default case: a kind not listed changes nothing and goes on to the
        // publishing below.
        switch (request.kind) {
        case RequestKind::Authenticate: s.authenticate(session, request); break;
        case RequestKind::UserLogin: s.login(session, request); break;
        case RequestKind::QrySettlementInfo: s.querySettlement(session, request); break;
        case RequestKind::SettlementInfoConfirm: s.confirmSettlement(session, request); break;
        case RequestKind::QryInstrument: s.queryInstruments(session, request); break;
        case RequestKind::QryInvestorPosition: s.queryPositions(session, request); break;
        case RequestKind::QryTradingAccount: s.queryAccount(session, request); break;
        case RequestKind::OrderInsert: s.insertOrder(session, request); break;
        case RequestKind::OrderAction: s.actOnOrder(session, request); break;
        case RequestKind::ResubscribePrivateFlow: s.resubscribe(session, request); break;
        case RequestKind::UserLogout: s.logout(session, request); break;
        case RequestKind::UserPasswordUpdate: s.updatePassword(session, request); break;
        case RequestKind::QrySettlementInfoConfirm: s.querySettlementConfirm(session, request); break;
        case RequestKind::QryOrder: s.queryOrders(session, request); break;
        case RequestKind::QryTrade: s.queryTrades(session, request); break;
        case RequestKind::QryInvestorPositionDetail: s.queryPositionDetails(session, request); break;
        case RequestKind::QryInstrumentMarginRate: s.queryMarginRates(session, request); break;
        case RequestKind::QryInstrumentCommissionRate: s.queryCommissionRates(session, request); break;
        case RequestKind::QryDepthMarketData: s.queryDepthMarketData(session, request); break;
        case RequestKind::QryExchange: s.queryExchanges(session, request); break;
        case RequestKind::QryProduct: s.queryProducts(session, request); break;
        case RequestKind::MdUserLogin: s.marketDataLogin(session, request); break;
        case RequestKind::SubscribeMarketData: s.subscribe(session, request); break;
        case RequestKind::UnSubscribeMarketData: s.unsubscribe(session, request); break;
        }
    } catch (...) {
        s.publishTicks();
        s.outbox.flush();  // what the request changed before it failed is told
        throw;
    }
    // Ticks come before the flush, so what they add to the outbox leaves together with the
    // request's own notices. The mutex is still held while these are delivered.
    s.publishTicks();
    s.outbox.flush();
}

// Not kept in the journal: a day carried out again has its requests, not
// the recorded market's ticks.
void Engine::applyRecordedTick(const RecordedTick& tick) {
    // Called from the feed, so it takes the same lock as client requests, and a tick never lands
    // in the middle of one.
    MutexLock lock(mutex_);
    // Pinned to the live clock, not to a time taken from the tick.
    PinnedFor now(engineClock_, clock_->nowMs());
    EngineState& s = *state_;
    s.applyRecordedTick(tick);
    s.publishTicks();
    s.outbox.flush();
}

}  // namespace simfront
