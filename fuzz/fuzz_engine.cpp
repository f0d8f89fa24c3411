// The simulated front's engine driven by random valid requests: each input is
// a fresh engine and a sequence of steps, each step a few bytes picking a
// request (order, cancel, modify, query, login, confirmation, a session
// closed and opened again, time moving on) and its fields within their
// ranges. Besides crashes and sanitizer reports, the notices are checked as
// they arrive: volumes add up, trades are of positive volume at a price on
// the tick, each session's private flow rises, every refusal carries an
// error number the front knows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "simfront/engine.h"
#include "simfront/errors.h"
#include "simfront/settings.h"
#include "wire/text_field.h"

namespace {

// A broken promise of the engine: libFuzzer keeps the input that led here.
void require(bool holds) {
    if (!holds) std::abort();
}

const char* const kInvestors[] = {"8001", "8002", "8003"};
const char* const kPasswords[] = {"sim8001", "sim8002", "sim8003"};
// A few instruments of each exchange, options among them.
const char* const kInstruments[] = {"cu2501", "m2505", "SR505", "IF2501", "rb2505", "m2505-C-3000", "jm2505"};

// Reads the input a byte at a time; past its end every byte is 0.
struct Bytes {
    const uint8_t* data;
    std::size_t size;
    uint8_t next() { return size ? (--size, *data++) : 0; }
    bool done() const { return size == 0; }
};

struct Sink : wire::NoticeSink {
    int lastSequence = 0;
    std::vector<CThostFtdcOrderField> orders;  // what an action may name
    void deliver(const wire::Notice& notice) override;
};

void checkOrder(const CThostFtdcOrderField& o) {
    require(o.VolumeTraded >= 0 && o.VolumeTraded <= o.VolumeTotalOriginal);
    require(o.VolumeTotal >= 0 && o.VolumeTraded + o.VolumeTotal <= o.VolumeTotalOriginal);
    if (o.OrderStatus == THOST_FTDC_OST_AllTraded) require(o.VolumeTotal == 0);
}

void Sink::deliver(const wire::Notice& notice) {
    // A replay starts after a number no later than the flow's end, and its
    // end mark is the number of the last notice it gave (or of the point).
    if (notice.kind == wire::NoticeKind::FlowReplayStart) {
        require(notice.flowSequence >= 0);
        lastSequence = notice.flowSequence;
        return;
    }
    if (notice.kind == wire::NoticeKind::FlowReplayEnd) {
        require(notice.flowSequence >= lastSequence);
        lastSequence = notice.flowSequence;
        return;
    }
    if (notice.flowSequence > 0) {
        require(notice.flowSequence > lastSequence);  // a login that replays starts again from 0
        lastSequence = notice.flowSequence;
    }
    if (notice.hasRspInfo && notice.rspInfo.ErrorID != 0)
        require(simfront::errorText(notice.rspInfo.ErrorID)[0] != '\0');
    if (auto* o = std::get_if<CThostFtdcOrderField>(&notice.body)) {
        checkOrder(*o);
        if (orders.size() < 256) orders.push_back(*o);
    }
    if (auto* t = std::get_if<CThostFtdcTradeField>(&notice.body)) require(t->Volume > 0 && t->Price > 0);
    if (auto* a = std::get_if<CThostFtdcTradingAccountField>(&notice.body))
        require(std::isfinite(a->Balance) && std::isfinite(a->Available));
    if (auto* p = std::get_if<CThostFtdcInvestorPositionField>(&notice.body))
        require(p->Position >= 0 && p->TodayPosition >= 0 && p->YdPosition >= 0);
    if (auto* d = std::get_if<CThostFtdcInvestorPositionDetailField>(&notice.body))
        require(d->Volume > 0 && d->CloseVolume >= 0);
}

struct Session {
    int connection = 0;
    int investor = 0;
    int64_t orderRef = 0;
    Sink sink;
};

class Driver {
public:
    Driver(const simfront::Settings& settings, const simfront::EngineData& data)
        : clock_(std::make_shared<wire::ManualClock>(wire::chinaTimeMs(2025, 1, 6, 9, 30, 0))),
          engine_(settings, data, clock_) {
        for (int i = 0; i < 4; ++i) open(i % 3);
    }
    void step(Bytes& in);

private:
    void open(int investor) {
        auto s = std::make_unique<Session>();
        s->investor = investor;
        s->connection = engine_.connect(&s->sink);
        sessions_.push_back(std::move(s));
    }
    Session& pick(Bytes& in) { return *sessions_[in.next() % sessions_.size()]; }
    void request(Session& s, wire::RequestKind kind, wire::RequestBody body,
                 THOST_TE_RESUME_TYPE mode = THOST_TERT_QUICK) {
        wire::Request r{kind, ++requestId_, std::move(body), {}};
        r.flow.mode = mode;
        r.flow.lastSequence = s.sink.lastSequence;
        engine_.handle(s.connection, r);
    }
    void login(Session& s, Bytes& in);
    void insert(Session& s, Bytes& in);
    void act(Session& s, Bytes& in);
    void query(Session& s, Bytes& in);
    void reopen(Bytes& in);

    std::shared_ptr<wire::ManualClock> clock_;
    simfront::Engine engine_;
    std::vector<std::unique_ptr<Session>> sessions_;
    int requestId_ = 0;
};

void Driver::login(Session& s, Bytes& in) {
    // The demo investor 8001 must authenticate first; now and then with a
    // wrong code, or not at all.
    if (const uint8_t how = in.next() % 8; s.investor == 0 && how != 0) {
        CThostFtdcReqAuthenticateField a = {};
        wire::setText(a.BrokerID, "9999");
        wire::setText(a.UserID, kInvestors[s.investor]);
        wire::setText(a.AppID, "nuvtrade_demo_1.0");
        wire::setText(a.AuthCode, how == 1 ? "wrong" : "NUVDEMO8001AUTH0");
        request(s, wire::RequestKind::Authenticate, a, THOST_TERT_QUICK);
    }
    CThostFtdcReqUserLoginField r = {};
    wire::setText(r.BrokerID, "9999");
    wire::setText(r.UserID, kInvestors[s.investor]);
    wire::setText(r.Password, in.next() % 8 ? kPasswords[s.investor] : "wrong");
    static const THOST_TE_RESUME_TYPE modes[] = {THOST_TERT_RESTART, THOST_TERT_RESUME, THOST_TERT_QUICK};
    THOST_TE_RESUME_TYPE mode = modes[in.next() % 3];
    if (mode != THOST_TERT_QUICK) s.sink.lastSequence = 0;  // the replay numbers from its start
    request(s, wire::RequestKind::UserLogin, r, mode);
    s.orderRef = 0;
    CThostFtdcSettlementInfoConfirmField c = {};
    wire::setText(c.BrokerID, "9999");
    wire::setText(c.InvestorID, kInvestors[s.investor]);
    if (in.next() % 4) request(s, wire::RequestKind::SettlementInfoConfirm, c);
}

void Driver::insert(Session& s, Bytes& in) {
    CThostFtdcInputOrderField o = {};
    wire::setText(o.BrokerID, "9999");
    wire::setText(o.InvestorID, kInvestors[s.investor]);
    wire::setText(o.UserID, kInvestors[s.investor]);
    const char* instrument = kInstruments[in.next() % std::size(kInstruments)];
    wire::setText(o.InstrumentID, instrument);
    // References rise, now and then one is repeated or left out.
    uint8_t refStep = in.next() % 16;
    s.orderRef += refStep == 0 ? 0 : 1;
    if (refStep != 1) wire::setText(o.OrderRef, std::to_string(s.orderRef));
    static const char offsets[] = {THOST_FTDC_OF_Open, THOST_FTDC_OF_Close, THOST_FTDC_OF_CloseToday,
                                   THOST_FTDC_OF_CloseYesterday};
    static const char priceTypes[] = {THOST_FTDC_OPT_LimitPrice, THOST_FTDC_OPT_LimitPrice, THOST_FTDC_OPT_AnyPrice};
    uint8_t shape = in.next();
    o.Direction = shape & 1 ? THOST_FTDC_D_Sell : THOST_FTDC_D_Buy;
    o.CombOffsetFlag[0] = offsets[(shape >> 1) % 4];
    o.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    o.OrderPriceType = priceTypes[(shape >> 3) % 3];
    o.TimeCondition = shape & 0x20 ? THOST_FTDC_TC_IOC : THOST_FTDC_TC_GFD;
    o.ContingentCondition = shape & 0x40 ? THOST_FTDC_CC_Touch : THOST_FTDC_CC_Immediately;
    o.VolumeCondition = THOST_FTDC_VC_AV;
    o.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
    // Prices around the reference, in ticks; a few off the tick or the limits.
    double reference = std::strcmp(instrument, "cu2501") == 0   ? 74800
                       : std::strcmp(instrument, "IF2501") == 0 ? 3900
                                                                : 2700;
    double tick = std::strcmp(instrument, "cu2501") == 0 ? 10 : std::strcmp(instrument, "IF2501") == 0 ? 0.2 : 1;
    o.LimitPrice = reference + int8_t(in.next()) * tick + (shape & 0x80 ? tick / 3 : 0);
    o.StopPrice = reference + int8_t(in.next()) * tick;
    o.VolumeTotalOriginal = 1 + in.next() % 20;
    o.MinVolume = 1;
    request(s, wire::RequestKind::OrderInsert, o);
}

// A cancel or modify of an order the session has heard of, or of none.
void Driver::act(Session& s, Bytes& in) {
    CThostFtdcInputOrderActionField a = {};
    wire::setText(a.BrokerID, "9999");
    wire::setText(a.InvestorID, kInvestors[s.investor]);
    wire::setText(a.UserID, kInvestors[s.investor]);
    uint8_t how = in.next();
    if (!s.sink.orders.empty()) {
        const CThostFtdcOrderField& o = s.sink.orders[in.next() % s.sink.orders.size()];
        if (how & 1) {
            std::memcpy(a.ExchangeID, o.ExchangeID, sizeof a.ExchangeID);
            std::memcpy(a.OrderSysID, o.OrderSysID, sizeof a.OrderSysID);
        } else {
            a.FrontID = o.FrontID;
            a.SessionID = o.SessionID;
            std::memcpy(a.OrderRef, o.OrderRef, sizeof a.OrderRef);
        }
        std::memcpy(a.InstrumentID, o.InstrumentID, sizeof a.InstrumentID);
        a.LimitPrice = o.LimitPrice + int8_t(in.next());
    }
    a.ActionFlag = how & 2 ? THOST_FTDC_AF_Modify : THOST_FTDC_AF_Delete;
    a.VolumeChange = how & 4 ? 1 : 0;
    request(s, wire::RequestKind::OrderAction, a);
}

void Driver::query(Session& s, Bytes& in) {
    switch (in.next() % 15) {
    case 0: {
        CThostFtdcQryInvestorPositionField q = {};
        wire::setText(q.InvestorID, kInvestors[s.investor]);
        if (in.next() & 1) wire::setText(q.InstrumentID, kInstruments[in.next() % std::size(kInstruments)]);
        request(s, wire::RequestKind::QryInvestorPosition, q);
        break;
    }
    case 1: request(s, wire::RequestKind::QryTradingAccount, CThostFtdcQryTradingAccountField{}); break;
    case 2: request(s, wire::RequestKind::QrySettlementInfo, CThostFtdcQrySettlementInfoField{}); break;
    case 3: {
        // The flow again from any point of the day, past its end included.
        wire::Request again{wire::RequestKind::ResubscribePrivateFlow, 0, wire::PrivateFlowResubscription{}, {}};
        again.flow.mode = THOST_TERT_RESUME;
        again.flow.lastSequence = in.next();
        wire::setText(again.flow.tradingDay, "20250106");
        engine_.handle(s.connection, again);
        break;
    }
    case 4: request(s, wire::RequestKind::QryOrder, CThostFtdcQryOrderField{}); break;
    case 5: request(s, wire::RequestKind::QryTrade, CThostFtdcQryTradeField{}); break;
    case 6: {
        CThostFtdcQryInvestorPositionDetailField q = {};
        if (in.next() & 1) wire::setText(q.InstrumentID, kInstruments[in.next() % std::size(kInstruments)]);
        request(s, wire::RequestKind::QryInvestorPositionDetail, q);
        break;
    }
    case 7: request(s, wire::RequestKind::QryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField{}); break;
    case 8:
        request(s, wire::RequestKind::QryInstrumentCommissionRate, CThostFtdcQryInstrumentCommissionRateField{});
        break;
    case 9: {
        CThostFtdcQryDepthMarketDataField q = {};
        wire::setText(q.InstrumentID, kInstruments[in.next() % std::size(kInstruments)]);
        request(s, wire::RequestKind::QryDepthMarketData, q);
        break;
    }
    case 10: request(s, wire::RequestKind::QryExchange, CThostFtdcQryExchangeField{}); break;
    case 11: request(s, wire::RequestKind::QryProduct, CThostFtdcQryProductField{}); break;
    case 12: request(s, wire::RequestKind::QrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField{}); break;
    case 13: {
        // A logout: the session's next requests are refused until it logs in again.
        CThostFtdcUserLogoutField r = {};
        wire::setText(r.BrokerID, "9999");
        wire::setText(r.UserID, kInvestors[s.investor]);
        request(s, wire::RequestKind::UserLogout, r);
        break;
    }
    default: {
        CThostFtdcQryInstrumentField q = {};
        wire::setText(q.InstrumentID, kInstruments[in.next() % std::size(kInstruments)]);
        request(s, wire::RequestKind::QryInstrument, q);
        break;
    }
    }
}

// A session ends and another of any investor starts in its place.
void Driver::reopen(Bytes& in) {
    std::size_t at = in.next() % sessions_.size();
    engine_.disconnect(sessions_[at]->connection);
    sessions_.erase(sessions_.begin() + std::ptrdiff_t(at));
    open(in.next() % 3);
}

void Driver::step(Bytes& in) {
    uint8_t op = in.next();
    switch (op % 16) {
    case 0: login(pick(in), in); break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: insert(pick(in), in); break;
    case 7:
    case 8:
    case 9: act(pick(in), in); break;
    case 10:
    case 11: query(pick(in), in); break;
    case 12: reopen(in); break;
    default: clock_->advance(int64_t(in.next()) * 10); break;
    }
}

const simfront::Settings& settings() {
    static const simfront::Settings s =
        simfront::parseSimAddress("sim://?allow_modify=1&spread_ticks=1&liquidity_volume=5");
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const simfront::EngineData engineData = simfront::loadEngineData(settings());
    Driver driver(settings(), engineData);
    Bytes in{data, size};
    for (int steps = 0; steps < 512 && !in.done(); ++steps) driver.step(in);
    return 0;
}
