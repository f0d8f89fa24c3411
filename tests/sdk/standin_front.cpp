/*
 * Turns each request into one record line and a scripted answer that a worker thread delivers
 * later. A Req method copies the caller's record, writes its line, and posts a lambda holding
 * those copies; run() takes the lambdas in order and calls the registered spi with them. Init
 * starts the thread, so anything posted earlier waits for it, and Release stops and joins it. The
 * spi has to be registered before Init, because a callback that meets a null spi is dropped. The
 * queue and stop flag are guarded by mutex_, while the order numbers and the resting order are
 * used on calling threads only and rely on calls not overlapping.
 */
#include "standin_front.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace standin {
namespace {

// What the stand-in front accepts: the host's demo data, no real secret.
constexpr const char* kAppID = "standin_app_1.0";
constexpr const char* kAuthCode = "STANDINAUTHCODE1";
constexpr const char* kPassword = "pw8001";
constexpr int kFrontID = 3;
constexpr int kSessionID = -77;

// Held while a line is appended, so lines written by callers and by the callback thread do not
// mix. It is separate from Front's own mutex_.
std::mutex recordMutex;

// The array's size is deduced, so text is cut to the field's own width and the NUL is always
// written: a char[9] takes the eight digits of "20250106" and no more. The source itself must end
// in a NUL, since %s reads up to it.
template <std::size_t N>
void put(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text);
}

// A field filled to its last byte has no NUL, so the read stops at N as well as at the first NUL.
template <std::size_t N>
std::string text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// One field of a record line: texts quoted, single characters as themselves.
template <std::size_t N>
void add(std::string& line, const char* name, const char (&field)[N]) {
    line += std::string(" ") + name + "=\"" + text(field) + "\"";
}
// A NUL is written as the two characters \0, so an unset flag shows up in the line instead of
// putting a zero byte into the file.
void add(std::string& line, const char* name, char value) {
    line += std::string(" ") + name + "=" + (value == '\0' ? std::string("\\0") : std::string(1, value));
}
// Flags are of type char and pick the overload above, so '0' is recorded as 0 and not as 48; true
// integers come here.
void add(std::string& line, const char* name, int value) {
    line += std::string(" ") + name + "=" + std::to_string(value);
}
// Prices get a fixed four decimals, 75100 becoming 75100.0000, so equal values give equal text.
void add(std::string& line, const char* name, double value) {
    char number[64];
    std::snprintf(number, sizeof number, "%.4f", value);
    line += std::string(" ") + name + "=" + number;
}
// A secret is never written: only whether it was the one expected.
template <std::size_t N>
void addSecret(std::string& line, const char* name, const char (&field)[N], const char* expected) {
    line += std::string(" ") + name + "=" + (text(field) == expected ? "expected" : "unexpected");
}

// Needs a local string called line. The member's name becomes the label and its type picks the add
// overload: a MinVolume of 1 appends " MinVolume=1".
#define FIELD(record, name) add(line, #name, (record).name)

// Starts a line such as "ReqOrderInsert id=7". Each field added afterwards brings its own leading
// space.
std::string requestLine(const char* name, int id) { return std::string(name) + " id=" + std::to_string(id); }

// The order of the fields here is their order in the text, so moving one changes the record file.
// The id at the head is the call's argument; RequestID is whatever the caller put in the record,
// and the two may differ.
void recordOrder(const CThostFtdcInputOrderField& r, int id) {
    std::string line = requestLine("ReqOrderInsert", id);
    FIELD(r, BrokerID);
    FIELD(r, InvestorID);
    FIELD(r, InstrumentID);
    FIELD(r, OrderRef);
    FIELD(r, UserID);
    FIELD(r, OrderPriceType);
    FIELD(r, Direction);
    FIELD(r, CombOffsetFlag);
    FIELD(r, CombHedgeFlag);
    FIELD(r, LimitPrice);
    FIELD(r, VolumeTotalOriginal);
    FIELD(r, TimeCondition);
    FIELD(r, GTDDate);
    FIELD(r, VolumeCondition);
    FIELD(r, MinVolume);
    FIELD(r, ContingentCondition);
    FIELD(r, StopPrice);
    FIELD(r, ForceCloseReason);
    FIELD(r, IsAutoSuspend);
    FIELD(r, BusinessUnit);
    FIELD(r, RequestID);
    FIELD(r, UserForceClose);
    FIELD(r, IsSwapOrder);
    FIELD(r, ExchangeID);
    recordLine(line);
}

// Writes what a cancel names its order by: both the front, session and OrderRef group and the
// exchange's OrderSysID, although ReqOrderAction matches on OrderSysID alone.
void recordAction(const CThostFtdcInputOrderActionField& r, int id) {
    std::string line = requestLine("ReqOrderAction", id);
    FIELD(r, BrokerID);
    FIELD(r, InvestorID);
    FIELD(r, OrderActionRef);
    FIELD(r, OrderRef);
    FIELD(r, RequestID);
    FIELD(r, FrontID);
    FIELD(r, SessionID);
    FIELD(r, ExchangeID);
    FIELD(r, OrderSysID);
    FIELD(r, ActionFlag);
    FIELD(r, LimitPrice);
    FIELD(r, VolumeChange);
    FIELD(r, UserID);
    FIELD(r, InstrumentID);
    recordLine(line);
}

// ErrorID 0 with an empty message stands for success; the refusals in this front use a nonzero
// number and a text.
CThostFtdcRspInfoField info(int errorID, const char* message) {
    CThostFtdcRspInfoField r{};
    r.ErrorID = errorID;
    put(r.ErrorMsg, message);
    return r;
}

// Only the identity, month, tick and multiple vary between instruments; dates, volume limits and
// margin ratios are the same for each one.
CThostFtdcInstrumentField instrument(const char* id, const char* exchange, const char* name, const char* product,
                                     int month, double tick, int multiple) {
    // Value-initialised, so members not assigned below reach the host as zero or empty text, never
    // as leftover stack bytes.
    CThostFtdcInstrumentField r{};
    put(r.InstrumentID, id);
    put(r.ExchangeID, exchange);
    put(r.InstrumentName, name);
    put(r.ExchangeInstID, id);
    put(r.ProductID, product);
    r.ProductClass = THOST_FTDC_PC_Futures;
    r.DeliveryYear = 2025;
    r.DeliveryMonth = month;
    r.MaxMarketOrderVolume = 1000;
    r.MinMarketOrderVolume = 1;
    r.MaxLimitOrderVolume = 1000;
    r.MinLimitOrderVolume = 1;
    r.VolumeMultiple = multiple;
    r.PriceTick = tick;
    put(r.CreateDate, "20240101");
    put(r.OpenDate, "20240115");
    put(r.ExpireDate, "20250115");
    put(r.StartDelivDate, "20250116");
    put(r.EndDelivDate, "20250120");
    r.InstLifePhase = THOST_FTDC_IP_Started;
    r.IsTrading = 1;
    r.PositionType = THOST_FTDC_PT_Gross;
    r.PositionDateType = THOST_FTDC_PDT_UseHistory;
    r.LongMarginRatio = 0.1;
    r.ShortMarginRatio = 0.1;
    r.MaxMarginSideAlgorithm = THOST_FTDC_MMSA_YES;
    return r;
}

// The front's order notice for an insert, in the given state.
CThostFtdcOrderField orderNotice(const CThostFtdcInputOrderField& in, const std::string& sysID, char status,
                                 int traded) {
    // The notice repeats the order's own terms, so the host can match it to what it sent; only the
    // status, the traded volume and the exchange number come from the caller.
    CThostFtdcOrderField r{};
    put(r.BrokerID, in.BrokerID);
    put(r.InvestorID, in.InvestorID);
    put(r.InstrumentID, in.InstrumentID);
    put(r.OrderRef, in.OrderRef);
    put(r.UserID, in.UserID);
    r.OrderPriceType = in.OrderPriceType;
    r.Direction = in.Direction;
    put(r.CombOffsetFlag, in.CombOffsetFlag);
    put(r.CombHedgeFlag, in.CombHedgeFlag);
    r.LimitPrice = in.LimitPrice;
    r.VolumeTotalOriginal = in.VolumeTotalOriginal;
    r.TimeCondition = in.TimeCondition;
    r.VolumeCondition = in.VolumeCondition;
    r.ContingentCondition = in.ContingentCondition;
    r.StopPrice = in.StopPrice;
    r.RequestID = in.RequestID;
    put(r.ExchangeID, in.ExchangeID);
    put(r.ExchangeInstID, in.InstrumentID);
    put(r.OrderSysID, sysID.c_str());
    put(r.OrderLocalID, "1");
    r.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
    r.OrderStatus = status;
    r.VolumeTraded = traded;
    // What is still open: an order for 3 has 3 left when it is accepted and 0 once traded is 3.
    r.VolumeTotal = in.VolumeTotalOriginal - traded;
    put(r.TradingDay, "20250106");
    put(r.InsertDate, "20250106");
    put(r.InsertTime, "09:30:02");
    put(r.UpdateTime, "09:30:02");
    // In any other state CancelTime stays empty from the initialisation above.
    if (status == THOST_FTDC_OST_Canceled) put(r.CancelTime, "09:30:05");
    // The same pair that the login answer gave, so a host that identifies its orders by front,
    // session and OrderRef finds this one.
    r.FrontID = kFrontID;
    r.SessionID = kSessionID;
    return r;
}

// Reports the whole order as a single trade. OrderSysID must be the one used in the order's
// notices, as it ties the trade to them.
CThostFtdcTradeField tradeNotice(const CThostFtdcInputOrderField& in, const std::string& sysID,
                                 const std::string& tradeID) {
    CThostFtdcTradeField r{};
    put(r.BrokerID, in.BrokerID);
    put(r.InvestorID, in.InvestorID);
    put(r.InstrumentID, in.InstrumentID);
    put(r.OrderRef, in.OrderRef);
    put(r.UserID, in.UserID);
    put(r.ExchangeID, in.ExchangeID);
    put(r.TradeID, tradeID.c_str());
    r.Direction = in.Direction;
    put(r.OrderSysID, sysID.c_str());
    // The combination flags are texts with one character per leg, while a trade has a single flag,
    // so the first leg's is taken.
    r.OffsetFlag = in.CombOffsetFlag[0];
    r.HedgeFlag = in.CombHedgeFlag[0];
    // A fixed price, not derived from the limit: an order at 75100 is reported as traded at 75020.
    r.Price = 75020;
    r.Volume = in.VolumeTotalOriginal;
    put(r.TradeDate, "20250106");
    put(r.TradeTime, "09:30:03");
    put(r.TradingDay, "20250106");
    put(r.OrderLocalID, "1");
    return r;
}

// Exchange numbers are right-aligned in twelve places, as on real fronts.
std::string exchangeNumber(int n) {
    // Room for twelve places and the NUL; even the longest int, a sign and ten digits, fits.
    // 100001 comes out as six spaces and six digits.
    char text[16];
    std::snprintf(text, sizeof text, "%12d", n);
    return text;
}

}  // namespace

// Marks a call in progress for its duration and records a call that meets
// another; the yield widens the window in which two would meet.
class OneCallAtATime {
public:
    // fetch_add returns the count before this call, so the first call sees 0 and one that overlaps
    // it sees at least 1. The overlapping call is only recorded, not held back, and then goes on
    // as usual.
    OneCallAtATime(Front& front, const char* name) : front_(front) {
        if (front_.inside_.fetch_add(1) != 0) recordLine(std::string("two calls at once, one of them ") + name);
        std::this_thread::yield();
    }
    // Each method declares its guard first, so the count drops last, on whichever return path is
    // taken.
    ~OneCallAtATime() { front_.inside_.fetch_sub(1); }
    // A copy would lower the count twice for one raise.
    OneCallAtATime(const OneCallAtATime&) = delete;
    OneCallAtATime& operator=(const OneCallAtATime&) = delete;

private:
    Front& front_;
};

void recordLine(const std::string& line) {
    // Looked up on each call, so a test can point the records at a new file between runs in the
    // same process.
    const char* name = std::getenv("NUVTRADE_STANDIN_RECORDS");
    std::lock_guard<std::mutex> lock(recordMutex);
    // The stream is a temporary: it is closed at the end of this statement, while the lock is
    // still held, so the line can be read from the file once recordLine returns. Binary mode keeps
    // the line end a single byte. A file that cannot be opened loses the line without an error.
    std::ofstream(name != nullptr ? name : "standin_records.txt", std::ios::app | std::ios::binary) << line << "\n";
}

void recordFactory(const char* flowPath) {
    const std::string path = flowPath;
    recordLine("CreateFtdcTraderApi pszFlowPath=\"" + path + "\"");
    // "flow/td" gives "flow/". With no slash rfind returns npos, and adding 1 wraps it to 0, so
    // the folder is empty and the check below is skipped.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    struct stat info {};
    if (!folder.empty() && (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        recordLine("CreateFtdcTraderApi: the flow folder \"" + folder + "\" does not exist");
    }
}

Front::Front() = default;

// Destroying a joinable std::thread terminates the program, so a front that was never released is
// released here. After an earlier Release the thread is no longer joinable and nothing happens.
Front::~Front() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) Release();
}

void Front::Init() {
    const OneCallAtATime serial(*this, "Init");
    recordLine("Init");
    // Called once per front: assigning over a thread that is still joinable would terminate the
    // program.
    thread_ = std::thread([this] { run(); });
    // Goes through the queue, so the host hears of the connection on the worker thread and not
    // from inside Init.
    post([](CThostFtdcTraderSpi& spi) { spi.OnFrontConnected(); });
}

bool Front::Release() {
    const OneCallAtATime serial(*this, "Release");
    // A thread cannot join itself. The test comes before stopping_ is set, so a refused call
    // leaves the front working and another thread can still release it.
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) {
        recordLine("Release on the API's own thread failed: Resource deadlock avoided");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A repeated Release succeeds without joining again or writing a second line.
        if (stopping_) return true;
        // Set under the mutex, so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    // Done after the lock is given up, because run() needs the mutex to see stopping_. If Init was
    // never called there is nothing to join.
    if (thread_.joinable()) thread_.join();
    // Written after the join, so this line means that the last callback has returned.
    recordLine("Release");
    return true;
}

// The address is only recorded; no connection is opened.
void Front::RegisterFront(const char* address) {
    const OneCallAtATime serial(*this, "RegisterFront");
    recordLine(std::string("RegisterFront ") + address);
}
// Keeps the plain pointer and takes no ownership, so the spi has to outlive the worker thread.
void Front::RegisterSpi(CThostFtdcTraderSpi* spi) {
    spi_ = spi;
    recordLine("RegisterSpi");
}
void Front::SubscribePrivateTopic(THOST_TE_RESUME_TYPE type) {
    const OneCallAtATime serial(*this, "SubscribePrivateTopic");
    recordLine("SubscribePrivateTopic " + std::to_string(int(type)));
}
void Front::SubscribePublicTopic(THOST_TE_RESUME_TYPE type) {
    const OneCallAtATime serial(*this, "SubscribePublicTopic");
    recordLine("SubscribePublicTopic " + std::to_string(int(type)));
}

// Runs later and on another thread, so a callback must own what it uses; the callers capture
// copies and no pointer to the request.
void Front::post(std::function<void(CThostFtdcTraderSpi&)> callback) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(callback));
    }
    // Notified after the lock is released, so the woken worker does not at once block on it.
    changed_.notify_all();
}

// Runs what is queued, then stops when Release asks (what is left is dropped).
void Front::run() {
    for (;;) {
        std::function<void(CThostFtdcTraderSpi&)> next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue, so a stop wins even when callbacks are waiting.
            if (stopping_) return;
            // Moved out so that it runs without the lock. A host may send a request from inside a
            // callback, and that request's post() would deadlock on a mutex this thread still
            // held.
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        if (spi_ != nullptr) next(*spi_);
    }
}

int Front::ReqAuthenticate(CThostFtdcReqAuthenticateField* f, int id) {
    const OneCallAtATime serial(*this, "ReqAuthenticate");
    // The answer is built after this method has returned, when the caller's record may be gone or
    // reused.
    const CThostFtdcReqAuthenticateField r = *f;
    std::string line = requestLine("ReqAuthenticate", id);
    FIELD(r, BrokerID);
    FIELD(r, UserID);
    FIELD(r, AppID);
    FIELD(r, UserProductInfo);
    addSecret(line, "AuthCode", r.AuthCode, kAuthCode);
    recordLine(line);
    // Both AppID and AuthCode must match. Deciding here means the callback only carries the
    // result.
    const bool accepted = text(r.AppID) == kAppID && text(r.AuthCode) == kAuthCode;
    // The answer and its info live on the worker's stack for the length of the spi call, so a host
    // must copy what it wants to keep.
    post([r, id, accepted](CThostFtdcTraderSpi& spi) {
        CThostFtdcRspAuthenticateField answer{};
        put(answer.BrokerID, r.BrokerID);
        put(answer.UserID, r.UserID);
        put(answer.AppID, r.AppID);
        put(answer.UserProductInfo, r.UserProductInfo);
        CThostFtdcRspInfoField i = accepted ? info(0, "") : info(63, "CTP:client authentication failed");
        spi.OnRspAuthenticate(&answer, &i, id, true);
    });
    // Zero says only that the request was taken; a refusal arrives through the callback, here and
    // in the other requests.
    return 0;
}

int Front::ReqUserLogin(CThostFtdcReqUserLoginField* f, int id) {
    const OneCallAtATime serial(*this, "ReqUserLogin");
    const CThostFtdcReqUserLoginField r = *f;
    std::string line = requestLine("ReqUserLogin", id);
    FIELD(r, TradingDay);
    FIELD(r, BrokerID);
    FIELD(r, UserID);
    FIELD(r, UserProductInfo);
    addSecret(line, "Password", r.Password, kPassword);
    recordLine(line);
    post([r, id](CThostFtdcTraderSpi& spi) {
        CThostFtdcRspUserLoginField answer{};
        put(answer.TradingDay, "20250106");
        put(answer.LoginTime, "09:30:00");
        put(answer.BrokerID, r.BrokerID);
        put(answer.UserID, r.UserID);
        put(answer.SystemName, "STANDIN");
        answer.FrontID = kFrontID;
        answer.SessionID = kSessionID;
        // A text, like OrderRef itself, and not a number.
        put(answer.MaxOrderRef, "12");
        // A refused login gets the same filled-in answer as a good one; ErrorID alone tells them
        // apart.
        CThostFtdcRspInfoField i = text(r.Password) == kPassword ? info(0, "") : info(3, "CTP:invalid login");
        spi.OnRspUserLogin(&answer, &i, id, true);
    });
    return 0;
}

int Front::ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* f, int id) {
    const OneCallAtATime serial(*this, "ReqQrySettlementInfo");
    const CThostFtdcQrySettlementInfoField r = *f;
    std::string line = requestLine("ReqQrySettlementInfo", id);
    FIELD(r, BrokerID);
    FIELD(r, InvestorID);
    FIELD(r, TradingDay);
    recordLine(line);
    post([r, id](CThostFtdcTraderSpi& spi) {
        CThostFtdcSettlementInfoField answer{};
        // One day before the 20250106 of the login answer, whatever day the request named.
        put(answer.TradingDay, "20250105");
        answer.SettlementID = 1;
        put(answer.BrokerID, r.BrokerID);
        put(answer.InvestorID, r.InvestorID);
        answer.SequenceNo = 1;
        put(answer.Content, "stand-in settlement statement");
        CThostFtdcRspInfoField i = info(0, "");
        spi.OnRspQrySettlementInfo(&answer, &i, id, true);
    });
    return 0;
}

int Front::ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* f, int id) {
    const OneCallAtATime serial(*this, "ReqSettlementInfoConfirm");
    const CThostFtdcSettlementInfoConfirmField r = *f;
    std::string line = requestLine("ReqSettlementInfoConfirm", id);
    FIELD(r, BrokerID);
    FIELD(r, InvestorID);
    FIELD(r, ConfirmDate);
    FIELD(r, ConfirmTime);
    recordLine(line);
    post([r, id](CThostFtdcTraderSpi& spi) {
        // Starts from the request, so the ids come back unchanged, and then replaces the date and
        // time with the front's own.
        CThostFtdcSettlementInfoConfirmField answer = r;
        put(answer.ConfirmDate, "20250106");
        put(answer.ConfirmTime, "09:30:01");
        CThostFtdcRspInfoField i = info(0, "");
        spi.OnRspSettlementInfoConfirm(&answer, &i, id, true);
    });
    return 0;
}

int Front::ReqQryInstrument(CThostFtdcQryInstrumentField* f, int id) {
    const OneCallAtATime serial(*this, "ReqQryInstrument");
    const CThostFtdcQryInstrumentField r = *f;
    std::string line = requestLine("ReqQryInstrument", id);
    FIELD(r, InstrumentID);
    FIELD(r, ExchangeID);
    FIELD(r, ExchangeInstID);
    FIELD(r, ProductID);
    recordLine(line);
    // Captures only the id: the request's filters are recorded but do not narrow the answer, which
    // is always the same two instruments.
    post([id](CThostFtdcTraderSpi& spi) {
        CThostFtdcInstrumentField copper = instrument("cu2501", "SHFE", "copper 2501", "cu", 1, 10, 5);
        CThostFtdcInstrumentField meal = instrument("m2505", "DCE", "meal 2505", "m", 5, 1, 10);
        CThostFtdcRspInfoField i = info(0, "");
        // One answer of two records: the flag is false here and true on the next call, which tells
        // the host that the list is complete.
        spi.OnRspQryInstrument(&copper, &i, id, false);
        spi.OnRspQryInstrument(&meal, &i, id, true);
    });
    return 0;
}

int Front::ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* f, int id) {
    const OneCallAtATime serial(*this, "ReqQryInvestorPosition");
    const CThostFtdcQryInvestorPositionField r = *f;
    std::string line = requestLine("ReqQryInvestorPosition", id);
    FIELD(r, BrokerID);
    FIELD(r, InvestorID);
    FIELD(r, InstrumentID);
    recordLine(line);
    // An empty answer: no record and no response information, just the last flag. The host must
    // cope with both pointers being null.
    post([id](CThostFtdcTraderSpi& spi) { spi.OnRspQryInvestorPosition(nullptr, nullptr, id, true); });
    return 0;
}

int Front::ReqQryTradingAccount(CThostFtdcQryTradingAccountField* f, int id) {
    const OneCallAtATime serial(*this, "ReqQryTradingAccount");
    const CThostFtdcQryTradingAccountField r = *f;
    std::string line = requestLine("ReqQryTradingAccount", id);
    FIELD(r, BrokerID);
    FIELD(r, InvestorID);
    recordLine(line);
    post([id](CThostFtdcTraderSpi& spi) { spi.OnRspQryTradingAccount(nullptr, nullptr, id, true); });
    return 0;
}

// A buy at 75000 or more fills at once; anything else rests in the book.
int Front::ReqOrderInsert(CThostFtdcInputOrderField* f, int id) {
    const OneCallAtATime serial(*this, "ReqOrderInsert");
    const CThostFtdcInputOrderField r = *f;
    recordOrder(r, id);
    // Numbered on the calling thread, so numbers follow the order of the calls: the first order
    // gets 100001, the next 100002.
    const std::string sysID = exchangeNumber(nextSysID_++);
    // The limit price decides: 75100 takes this branch, 74990 the other.
    if (r.LimitPrice >= 75000) {
        const std::string tradeID = exchangeNumber(nextTradeID_++);
        // All three notices sit in one queue entry, so they arrive in this order with no other
        // callback between them.
        post([r, sysID, tradeID](CThostFtdcTraderSpi& spi) {
            CThostFtdcOrderField accepted = orderNotice(r, sysID, THOST_FTDC_OST_NoTradeQueueing, 0);
            spi.OnRtnOrder(&accepted);
            CThostFtdcOrderField filled = orderNotice(r, sysID, THOST_FTDC_OST_AllTraded, r.VolumeTotalOriginal);
            spi.OnRtnOrder(&filled);
            CThostFtdcTradeField trade = tradeNotice(r, sysID, tradeID);
            spi.OnRtnTrade(&trade);
        });
    } else {
        // There is one slot, so a later resting order replaces this one and only the latest can be
        // cancelled.
        resting_ = r;
        restingSysID_ = sysID;
        post([r, sysID](CThostFtdcTraderSpi& spi) {
            CThostFtdcOrderField accepted = orderNotice(r, sysID, THOST_FTDC_OST_NoTradeQueueing, 0);
            spi.OnRtnOrder(&accepted);
        });
    }
    return 0;
}

int Front::ReqOrderAction(CThostFtdcInputOrderActionField* f, int id) {
    const OneCallAtATime serial(*this, "ReqOrderAction");
    const CThostFtdcInputOrderActionField r = *f;
    recordAction(r, id);
    // The texts are compared whole, padding included, so the host must send OrderSysID back
    // exactly as the notice gave it.
    const bool found = r.ActionFlag == THOST_FTDC_AF_Delete && text(r.OrderSysID) == restingSysID_;
    // Copied now, because another insert could replace the resting order before the callback runs.
    const CThostFtdcInputOrderField order = resting_;
    const std::string sysID = restingSysID_;
    post([r, id, found, order, sysID](CThostFtdcTraderSpi& spi) {
        // An unknown order is answered through OnRspOrderAction; a successful cancel shows only as
        // an order notice in the cancelled state.
        if (!found) {
            CThostFtdcInputOrderActionField answer = r;
            CThostFtdcRspInfoField i = info(25, "CTP:order not found");
            spi.OnRspOrderAction(&answer, &i, id, true);
            return;
        }
        // Nothing was traded, so the notice gives the full volume as still open.
        CThostFtdcOrderField cancelled = orderNotice(order, sysID, THOST_FTDC_OST_Canceled, 0);
        spi.OnRtnOrder(&cancelled);
    });
    return 0;
}

}  // namespace standin
