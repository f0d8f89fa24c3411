// Requests: copied at once (the caller may reuse its record), checked by the
// flow control, and sent to the front or held for the next second.
#include "trader_client.h"

#include "wire/text_field.h"

#include <algorithm>

namespace nuvtrade {
namespace {

using wire::RequestKind;

// A missing record is sent empty, for the front to refuse like any bad one.
template <class Record>
wire::Request makeRequest(RequestKind kind, const Record* record, int requestId) {
    wire::Request request{kind, requestId, record ? *record : Record{}, {}};
    return request;
}

}  // namespace

int TraderClient::send(wire::Request request) {
    // The send lock keeps requests in the order they were accepted while the
    // front works on one; the client thread's bookkeeping of the notices the
    // front answers with meanwhile needs only the flow lock.
    MutexLock sending(sendMutex_);
    SpinningLock lock(flowMutex_);
    if (!connected_ || !link_->up()) return -1;
    int64_t now = clock_->nowMs();
    if (wire::isQuery(request.kind)) {
        if (int refused = flow_.admitQuery(now)) return refused;
    } else if (wire::isOrderRequest(request.kind)) {
        // With none held before it and room in this second, it goes as the
        // held ones would, without a trip through the queue (a node for the
        // request and a list of those admitted, each request allocating).
        if (heldOrders_.empty() && flow_.admitOrder(now)) {
            unanswered_.written(request, flowPoint_.lastSequence);
            ordersHeld_.store(false, std::memory_order_release);
            lock.unlock();
            sendToFront(request);
            return 0;
        }
        heldOrders_.push_back(std::move(request));
        std::vector<wire::Request> admitted = admitHeldOrdersLocked(now);
        if (!heldOrders_.empty()) wake();  // the thread sends them when the next second starts
        lock.unlock();
        for (const wire::Request& order : admitted) sendToFront(order);
        return 0;
    } else if (request.kind == RequestKind::UserLogin) {
        const auto& login = std::get<CThostFtdcReqUserLoginField>(request.body);
        std::string path = flowFilePath(flowPath_, wire::textOf(login.BrokerID), wire::textOf(login.UserID));
        // The file is read once per user; later logins resume from memory.
        if (!flowFile_ || flowFile_->path() != path) {
            if (flowFile_) flowFile_->write(flowPoint_);
            flowFile_ = std::make_unique<FlowFile>(path);
            flowPoint_ = flowFile_->start();
            flowPointDirty_ = false;
        }
        // A QUICK session with requests carried over from a lost link asks
        // for the flow after its point, to learn their fate; it gives the
        // spi only their notices from it.
        settlingQuick_ = privateMode_ == THOST_TERT_QUICK && unanswered_.anyCarried();
        request.flow.mode = settlingQuick_ ? THOST_TERT_RESUME : privateMode_;
        loginPoint_ = request.flow.mode == THOST_TERT_RESUME ? flowPoint_.lastSequence : 0;
        request.flow.lastSequence = flowPoint_.lastSequence;
        std::vector<wire::SessionIdentity> fence = unanswered_.fenceCarried(wire::PrivateFlowStart::kMaxEndedSessions);
        request.flow.endedCount = int32_t(fence.size());
        std::copy(fence.begin(), fence.end(), request.flow.ended);
        wire::setText(request.flow.tradingDay, flowPoint_.tradingDay);
    }
    lock.unlock();
    sendToFront(request);
    return 0;
}

std::vector<wire::Request> TraderClient::admitHeldOrdersLocked(int64_t nowMs) {
    // A lost link keeps them held: they are answered as never sent. Those
    // admitted count as written before they go, so that their answers find
    // them.
    std::vector<wire::Request> admitted;
    while (!heldOrders_.empty() && link_->up() && flow_.admitOrder(nowMs)) {
        unanswered_.written(heldOrders_.front(), flowPoint_.lastSequence);
        admitted.push_back(std::move(heldOrders_.front()));
        heldOrders_.pop_front();
    }
    ordersHeld_.store(!heldOrders_.empty(), std::memory_order_release);
    return admitted;
}

int TraderClient::ReqAuthenticate(CThostFtdcReqAuthenticateField* p, int id) {
    return send(makeRequest(RequestKind::Authenticate, p, id));
}

int TraderClient::ReqUserLogin(CThostFtdcReqUserLoginField* p, int id) {
    return send(makeRequest(RequestKind::UserLogin, p, id));
}

int TraderClient::ReqOrderInsert(CThostFtdcInputOrderField* p, int id) {
    return send(makeRequest(RequestKind::OrderInsert, p, id));
}

int TraderClient::ReqOrderAction(CThostFtdcInputOrderActionField* p, int id) {
    return send(makeRequest(RequestKind::OrderAction, p, id));
}

int TraderClient::ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* p, int id) {
    return send(makeRequest(RequestKind::SettlementInfoConfirm, p, id));
}

int TraderClient::ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField* p, int id) {
    return send(makeRequest(RequestKind::QryInvestorPosition, p, id));
}

int TraderClient::ReqQryTradingAccount(CThostFtdcQryTradingAccountField* p, int id) {
    return send(makeRequest(RequestKind::QryTradingAccount, p, id));
}

int TraderClient::ReqQryInstrument(CThostFtdcQryInstrumentField* p, int id) {
    return send(makeRequest(RequestKind::QryInstrument, p, id));
}

int TraderClient::ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField* p, int id) {
    return send(makeRequest(RequestKind::QrySettlementInfo, p, id));
}

int TraderClient::ReqUserLogout(CThostFtdcUserLogoutField* p, int id) {
    return send(makeRequest(RequestKind::UserLogout, p, id));
}

int TraderClient::ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* p, int id) {
    return send(makeRequest(RequestKind::UserPasswordUpdate, p, id));
}

int TraderClient::ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField* p, int id) {
    return send(makeRequest(RequestKind::QrySettlementInfoConfirm, p, id));
}

int TraderClient::ReqQryOrder(CThostFtdcQryOrderField* p, int id) {
    return send(makeRequest(RequestKind::QryOrder, p, id));
}

int TraderClient::ReqQryTrade(CThostFtdcQryTradeField* p, int id) {
    return send(makeRequest(RequestKind::QryTrade, p, id));
}

int TraderClient::ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField* p, int id) {
    return send(makeRequest(RequestKind::QryInvestorPositionDetail, p, id));
}

int TraderClient::ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField* p, int id) {
    return send(makeRequest(RequestKind::QryInstrumentMarginRate, p, id));
}

int TraderClient::ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField* p, int id) {
    return send(makeRequest(RequestKind::QryInstrumentCommissionRate, p, id));
}

int TraderClient::ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField* p, int id) {
    return send(makeRequest(RequestKind::QryDepthMarketData, p, id));
}

int TraderClient::ReqQryExchange(CThostFtdcQryExchangeField* p, int id) {
    return send(makeRequest(RequestKind::QryExchange, p, id));
}

int TraderClient::ReqQryProduct(CThostFtdcQryProductField* p, int id) {
    return send(makeRequest(RequestKind::QryProduct, p, id));
}

}  // namespace nuvtrade
