/*
 * Runs one trading session from two threads: the caller constructs it, starts orders and waits,
 * while the API's thread runs the callbacks. A connect leads to a login, an accepted login to the
 * statement confirm, and an accepted confirm to ready_. Each order stamps placedAt_ under its
 * reference, and ended reads that stamp when the notice comes back. placeMutex_ covers numbering
 * and sending, mutex_ covers results and wake-ups, and where both are held placeMutex_ is taken
 * first. Call stopPlacing before waitSettled, or the count it waits for keeps rising.
 */
#include "support/load_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace benchload {
namespace {

const char* const kBroker = "9999";
const char* const kInstrument = "m2505";
// The market maker quotes m2505 at 2698 / 2702: these prices fill at once.
constexpr double kBuyPrice = 2702, kSellPrice = 2698;

template <size_t N>
void put(char (&field)[N], const std::string& text) {
    // N is deduced from the array, so longer text is cut to N - 1 characters and the field still
    // ends in a NUL.
    std::snprintf(field, N, "%s", text.c_str());
}

int64_t nowTicks() { return Clock::now().time_since_epoch().count(); }

}  // namespace

LoadSession::LoadSession(Investor investor, const std::string& address, const std::string& flowPath)
    : investor_(std::move(investor)) {
    // These fields stay the same for the whole session; placeLocked changes only the reference,
    // direction, offset and price.
    put(order_.BrokerID, kBroker);
    put(order_.InvestorID, investor_.id);
    put(order_.UserID, investor_.id);
    put(order_.InstrumentID, kInstrument);
    order_.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    order_.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    order_.VolumeTotalOriginal = 1;
    order_.TimeCondition = THOST_FTDC_TC_GFD;
    order_.VolumeCondition = THOST_FTDC_VC_AV;
    order_.MinVolume = 1;
    order_.ContingentCondition = THOST_FTDC_CC_Immediately;
    order_.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;

    api_ = CThostFtdcTraderApi::CreateFtdcTraderApi(flowPath.c_str());
    api_->RegisterSpi(this);
    api_->SubscribePrivateTopic(THOST_TERT_QUICK);
    api_->SubscribePublicTopic(THOST_TERT_QUICK);
    std::string front = address;
    // RegisterFront takes a non-const char*, hence the local copy. Init comes last because it
    // starts the thread that calls back into this object.
    api_->RegisterFront(front.data());
    api_->Init();
}

LoadSession::~LoadSession() {
    // Cleared first so that fills arriving during Release stop placing new orders; Release then
    // ends the callbacks before the members they use are destroyed.
    placing_ = false;
    api_->Release();
}

bool LoadSession::waitReady(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A refused login also ends the wait, and the trailing ready_ turns that case into false
    // without waiting for the deadline.
    return changed_.wait_until(lock, deadline, [&] { return ready_ || refused_; }) && ready_;
}

void LoadSession::placeNext() {
    std::lock_guard<std::mutex> lock(placeMutex_);
    placeLocked();
}

void LoadSession::keepInFlight(int count) {
    placing_ = true;
    std::lock_guard<std::mutex> lock(placeMutex_);
    for (int i = 0; i < count; ++i) placeLocked();
}

// Odd references buy to open, even ones sell to close what the one before bought.
void LoadSession::placeLocked() {
    int ref = ++nextRef_;
    bool buy = ref % 2 == 1;
    std::snprintf(order_.OrderRef, sizeof order_.OrderRef, "%d", ref);
    order_.Direction = buy ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
    order_.CombOffsetFlag[0] = buy ? THOST_FTDC_OF_Open : THOST_FTDC_OF_Close;
    order_.LimitPrice = buy ? kBuyPrice : kSellPrice;
    ++placed_;
    // Count and stamp come before the request because the fill can arrive on the API's thread
    // before ReqOrderInsert returns. Slots are reused: reference 8193 lands in slot 1, over the
    // stamp of reference 1.
    placedAt_[size_t(ref) % kSlots].store(nowTicks(), std::memory_order_release);
    if (api_->ReqOrderInsert(&order_, ref) != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++failed_;
        changed_.notify_all();
    }
}

bool LoadSession::waitSettled(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_until(lock, deadline, [&] { return filled_ + failed_ >= placed_; });
}

LoadSession::Figures LoadSession::figures() const {
    Figures f;
    f.placed = placed_;
    f.filled = filled_;
    f.failed = failed_;
    f.connects = connects_;
    f.disconnects = disconnects_;
    f.refusedLogins = refusedLogins_;
    f.lastRefusal = lastRefusal_;
    return f;
}

void LoadSession::ended(int orderRef, bool filled) {
    int64_t now = nowTicks();
    int64_t placedAt = placedAt_[size_t(orderRef) % kSlots].load(std::memory_order_acquire);
    {
        // The lock must be released before placeNext: placeLocked takes mutex_ while holding
        // placeMutex_, so holding them here in the opposite order could deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        if (filled && placedAt >= measureFrom_.load())
            latencies_.push_back(
                float(std::chrono::duration<double, std::micro>(Clock::duration(now - placedAt)).count()));
        ++(filled ? filled_ : failed_);
    }
    changed_.notify_all();
    if (placing_) placeNext();
}

void LoadSession::login() {
    CThostFtdcReqUserLoginField request = {};
    put(request.BrokerID, kBroker);
    put(request.UserID, investor_.id);
    put(request.Password, investor_.password);
    api_->ReqUserLogin(&request, ++requestId_);
}

void LoadSession::OnFrontConnected() {
    ++connects_;
    login();
}

void LoadSession::OnFrontDisconnected(int) { ++disconnects_; }

void LoadSession::OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* info, int, bool) {
    if (info && info->ErrorID != 0) {
        ++refusedLogins_;
        lastRefusal_ = info->ErrorID;
        std::lock_guard<std::mutex> lock(mutex_);
        refused_ = true;
        changed_.notify_all();
        return;
    }
    CThostFtdcSettlementInfoConfirmField confirm = {};
    put(confirm.BrokerID, kBroker);
    put(confirm.InvestorID, investor_.id);
    api_->ReqSettlementInfoConfirm(&confirm, ++requestId_);
}

void LoadSession::OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField* info, int,
                                             bool) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Here a missing info record does not count as success, whereas OnRspUserLogin takes one as an
    // accepted login.
    if (info && info->ErrorID == 0) ready_ = true;
    changed_.notify_all();
}

void LoadSession::OnRtnTrade(CThostFtdcTradeField* trade) {
    if (trade) ended(std::atoi(trade->OrderRef), true);
}

void LoadSession::OnErrRtnOrderInsert(CThostFtdcInputOrderField* order, CThostFtdcRspInfoField*) {
    if (order) ended(std::atoi(order->OrderRef), false);
}

}  // namespace benchload
