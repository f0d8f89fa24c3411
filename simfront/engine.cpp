#include "simfront/engine.h"

#include "simfront/embedded_data.h"
#include "simfront/engine_state.h"
#include "simfront/errors.h"
#include "simfront/time_text.h"

#include <cmath>
#include <stdexcept>

namespace simfront {
namespace {

std::string dataText(const std::string& path, const char* bundled) {
    return path.empty() ? std::string(bundled) : readTextFile(path);
}

std::runtime_error fileError(const std::string& path, const char* what, const std::exception& error) {
    std::string name = path.empty() ? std::string("bundled ") + what : path;
    return std::runtime_error(name + ": " + error.what());
}

void seedPositions(Investor& investor, const InvestorSeed& seed, EngineState& state) {
    for (const SeedPosition& p : seed.positions) {
        Market* market = state.market(p.instrument);
        if (!market) throw std::runtime_error("investor " + seed.id + ": no instrument " + p.instrument);
        const Instrument& instrument = *market->instrument;
        Holding& holding = investor.holding(instrument);
        PositionLeg& leg = p.direction == THOST_FTDC_PD_Long ? holding.longLeg : holding.shortLeg;
        char direction = leg.isLong ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
        leg.yesterdayAtStart += p.volume;
        leg.yesterday.volume += p.volume;
        leg.yesterday.cost += p.price * instrument.record.VolumeMultiple * p.volume;
        // Yesterday's lots are margined at the previous settlement price.
        leg.yesterday.margin += instrument.margin(direction, instrument.referencePrice, p.volume);
        leg.preMargin = leg.yesterday.margin;
    }
}

void placeMakerQuote(SimOrder& quote, Market& market, char direction, const Settings& settings) {
    const Instrument& instrument = *market.instrument;
    double tick = instrument.record.PriceTick;
    int64_t reference = llround(instrument.referencePrice / tick);
    quote.instrument = &instrument;
    quote.record.Direction = direction;
    quote.record.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
    quote.record.OrderStatus = THOST_FTDC_OST_NoTradeQueueing;
    quote.record.VolumeTotal = settings.liquidityVolume;
    quote.priceTicks =
        direction == THOST_FTDC_D_Buy ? reference - settings.spreadTicks : reference + settings.spreadTicks;
    quote.record.LimitPrice = roundToTick(quote.priceTicks * tick, tick);
    market.book.add(&quote);
}

}  // namespace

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
        if (settings.liquidity) {
            placeMakerQuote(market.makerBid, market, THOST_FTDC_D_Buy, settings);
            placeMakerQuote(market.makerAsk, market, THOST_FTDC_D_Sell, settings);
        }
    }
    for (const InvestorSeed& seed : data.accounts.investors) {
        Investor& investor = investors[seed.id];
        investor.id = seed.id;
        investor.password = seed.password;
        investor.appId = seed.appId;
        investor.authCode = seed.authCode;
        investor.preBalance = seed.funds;
        seedPositions(investor, seed, *this);
    }
}

Market* EngineState::market(const std::string& instrumentId) {
    auto it = markets.find(instrumentId);
    return it == markets.end() ? nullptr : &it->second;
}

double EngineState::lastPrice(const Instrument& instrument) const {
    auto it = markets.find(instrument.id());
    return it == markets.end() ? instrument.referencePrice : it->second.lastPrice;
}

AccountFigures EngineState::figures(const Investor& investor) const {
    return accountFigures(investor, [this](const Instrument& i) { return lastPrice(i); });
}

void EngineState::answer(Session& session, NoticeKind kind, int requestId, int errorId, NoticeBody body, bool isLast) {
    Notice notice;
    notice.kind = kind;
    notice.requestId = requestId;
    notice.isLast = isLast;
    notice.hasRspInfo = true;
    notice.rspInfo = rspInfo(errorId);
    notice.body = std::move(body);
    outbox.add(session.sink, notice);
}

void EngineState::publish(Investor& investor, Notice notice) {
    investor.flow.append(notice);
    auto bound = sessionsOf.find(&investor);
    if (bound == sessionsOf.end()) return;
    for (Session* session : bound->second) outbox.add(session->sink, notice);
}

void EngineState::bindInvestor(Session& session, Investor& investor) {
    unbindInvestor(session);
    session.investor = &investor;
    sessionsOf[&investor].push_back(&session);
}

void EngineState::unbindInvestor(Session& session) {
    if (!session.investor) return;
    auto bound = sessionsOf.find(session.investor);
    if (bound != sessionsOf.end()) {
        std::erase(bound->second, &session);
        if (bound->second.empty()) sessionsOf.erase(bound);
    }
    session.investor = nullptr;
}

void EngineState::publishOrder(SimOrder& order) {
    if (order.isLiquidity()) return;
    Notice notice;
    notice.kind = NoticeKind::RtnOrder;
    notice.body = order.record;
    publish(*order.owner, std::move(notice));
}

Engine::Engine(const Settings& settings, EngineData data, std::shared_ptr<Clock> clock)
    : settings_(settings),
      clock_(std::move(clock)),
      state_(std::make_unique<EngineState>(settings_, std::move(data), *clock_)) {}

Engine::~Engine() = default;

int Engine::connect(NoticeSink* sink) {
    MutexLock lock(mutex_);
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

void Engine::disconnect(int connectionId) {
    MutexLock lock(mutex_);
    auto it = state_->sessions.find(connectionId);
    if (it == state_->sessions.end()) return;
    state_->unbindInvestor(it->second);
    state_->sessions.erase(it);
}

void Engine::handle(int connectionId, const Request& request) {
    MutexLock lock(mutex_);
    EngineState& s = *state_;
    auto it = s.sessions.find(connectionId);
    if (it == s.sessions.end()) return;
    Session& session = it->second;
    try {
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
        }
    } catch (...) {
        s.outbox.flush();  // what the request changed before it failed is told
        throw;
    }
    s.outbox.flush();
}

}  // namespace simfront
