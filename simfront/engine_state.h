// The engine's inner state and the steps that work on it. Everything here runs
// with the engine's lock held.
#ifndef NUVTRADE_SIMFRONT_ENGINE_STATE_H
#define NUVTRADE_SIMFRONT_ENGINE_STATE_H

#include "simfront/account.h"
#include "simfront/day_orders.h"
#include "simfront/wire_names.h"
#include "simfront/engine.h"
#include "simfront/front_number.h"
#include "simfront/market.h"
#include "simfront/market_index.h"
#include "simfront/outbox.h"
#include "simfront/recorded_ticks.h"
#include "simfront/session.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace simfront {

struct EngineState {
    EngineState(const Settings& settings, EngineData data, Clock& clock);

    const Settings& settings;
    Clock& clock;
    std::string broker;
    std::string tradingDay;
    std::vector<Instrument> instruments;  // never resized after construction
    std::map<std::string, Market> markets;
    MarketIndex marketIndex;                  // the markets by instrument id
    std::vector<Market*> marketOfInstrument;  // instruments[i]'s market
    std::map<std::string, Investor> investors;
    std::map<int, Session> sessions;
    // Every accepted order of the day. A working order never moves (books
    // and lists hold its address). Each is given the next OrderSysID as it
    // is accepted: order number i has kFirstOrderSysId + i, which is how an
    // action's OrderSysID finds it; an action's session and OrderRef find it
    // through the orders' index.
    DayOrders orders{instruments};
    int nextConnectionId = 1;
    int nextSessionSerial = 0;
    static constexpr int kFirstOrderSysId = 100001;
    FrontCounter orderSysIds{kFirstOrderSysId};
    FrontCounter tradeIds{200001};
    FrontCounter localIds{1};
    int nextBrokerOrderSeq = 1;
    // What the request in hand has made so far; Engine::handle flushes it.
    Outbox outbox;
    std::vector<Market*> ticksDue;  // markets changed by the request in hand

    // Session steps (engine_session.cpp).
    void authenticate(Session& session, const Request& request);
    void login(Session& session, const Request& request);
    // Ends the investor's earlier sessions the login names (a client that
    // lost their links with requests unanswered).
    void endEarlierSessions(const Session& session, const Investor& investor, const PrivateFlowStart& flow);
    // The private flow again from the request's point, for a logged-in session.
    void resubscribe(Session& session, const Request& request);
    // The investor's notices from `from` on, between the two replay marks.
    void replayFlow(Session& session, const Investor& investor, int from);
    void querySettlement(Session& session, const Request& request);
    void confirmSettlement(Session& session, const Request& request);

    // Queries (engine_queries.cpp).
    void queryInstruments(Session& session, const Request& request);
    void queryPositions(Session& session, const Request& request);
    void queryAccount(Session& session, const Request& request);

    // Logout and password change (engine_user.cpp).
    void logout(Session& session, const Request& request);
    void updatePassword(Session& session, const Request& request);

    // The day's orders, trades, position details and the settlement
    // confirmation (engine_day_queries.cpp).
    void querySettlementConfirm(Session& session, const Request& request);
    void queryOrders(Session& session, const Request& request);
    void queryTrades(Session& session, const Request& request);
    void queryPositionDetails(Session& session, const Request& request);

    // Rates, market data, exchanges and products (engine_reference_queries.cpp).
    void queryMarginRates(Session& session, const Request& request);
    void queryCommissionRates(Session& session, const Request& request);
    void queryDepthMarketData(Session& session, const Request& request);
    void queryExchanges(Session& session, const Request& request);
    void queryProducts(Session& session, const Request& request);

    // Market data (engine_market_data.cpp): a market-data session logs in
    // without a password check and subscribes instruments one at a time; a
    // market the request in hand changed sends its subscribers one tick once
    // the request is done.
    void marketDataLogin(Session& session, const Request& request);
    void subscribe(Session& session, const Request& request);
    void unsubscribe(Session& session, const Request& request);
    void dropSubscriptions(Session& session);
    void marketChanged(Market& market) {
        if (market.subscribers.empty() || market.tickDue) return;
        market.tickDue = true;
        ticksDue.push_back(&market);
    }
    void publishTicks();

    // Recorded ticks (engine_recorded_market.cpp): the tick's levels replace
    // the market's liquidity, trading first with the resting orders they
    // reach, and its last price becomes the market's.
    void applyRecordedTick(const RecordedTick& tick);

    // Orders (engine_orders.cpp, engine_actions.cpp).
    void insertOrder(Session& session, const Request& request);
    void actOnOrder(Session& session, const Request& request);
    void cancelOrder(SimOrder& order, int64_t nowMs);
    void modifyOrder(SimOrder& order, double newPrice);

    // Matching (engine_matching.cpp).
    void execute(SimOrder& order);
    void checkTouchOrders(Market& market);

    // Sessions by investor (engine.cpp): a login binds, a disconnection or
    // another login unbinds.
    void bindInvestor(Session& session, Investor& investor);
    void unbindInvestor(Session& session);

    // Delivery.
    void answer(Session& session, NoticeKind kind, int requestId, int errorId, NoticeBody body, bool isLast = true);
    // Numbers the notice in the investor's private flow and queues it to
    // each of the investor's sessions.
    void publish(Investor& investor, Notice notice);
    // The same for the order's record as it stands, and for a trade: each
    // made once, where its first session's notices wait.
    void publishOrder(SimOrder& order);
    // The trade's record is written where its first notice waits.
    void publishTrade(const SimOrder& order, const TThostFtdcTradeIDType& tradeId, double price, int volume);

    Market* market(std::string_view instrumentId) { return marketIndex.find(instrumentId); }
    // The market of one of the engine's instruments.
    Market& marketOf(const Instrument& instrument) {
        return *marketOfInstrument[std::size_t(&instrument - instruments.data())];
    }
    double lastPrice(const Instrument& instrument) const;
    AccountFigures figures(const Investor& investor) const;
};

}  // namespace simfront

#endif
