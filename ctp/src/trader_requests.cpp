// Requests: copied at once (the caller may reuse its record), checked by the
// flow control, and sent to the front or held for the next second.
#include "trader_client.h"

#include "wire/text_field.h"

namespace nuvtrade {
namespace {

using wire::RequestKind;

// A missing record is sent empty, for the front to refuse like any bad one.
template <class Record>
wire::Request makeRequest(RequestKind kind, const Record *record, int requestId)
{
    wire::Request request{kind, requestId, record ? *record : Record{}, {}};
    return request;
}

} // namespace

int TraderClient::send(wire::Request request)
{
    std::lock_guard<std::mutex> lock(flowMutex_);
    if (!connected_ || !link_->up())
        return -1;
    int64_t now = clock_->nowMs();
    if (wire::isQuery(request.kind)) {
        if (int refused = flow_.admitQuery(now))
            return refused;
    } else if (wire::isOrderRequest(request.kind)) {
        heldOrders_.push_back(std::move(request));
        sendHeldOrdersLocked(now);
        if (!heldOrders_.empty())
            wake(); // the thread sends them when the next second starts
        return 0;
    } else if (request.kind == RequestKind::UserLogin) {
        const auto &login = std::get<CThostFtdcReqUserLoginField>(request.body);
        std::string path = flowFilePath(flowPath_, wire::textOf(login.BrokerID), wire::textOf(login.UserID));
        // The file is read once per user; later logins resume from memory.
        if (!flowFile_ || flowFile_->path() != path) {
            if (flowFile_)
                flowFile_->write(flowPoint_);
            flowFile_ = std::make_unique<FlowFile>(path);
            flowPoint_ = flowFile_->start();
            flowPointDirty_ = false;
        }
        request.flow.mode = privateMode_;
        request.flow.lastSequence = flowPoint_.lastSequence;
        wire::setText(request.flow.tradingDay, flowPoint_.tradingDay);
    }
    link_->send(request);
    return 0;
}

void TraderClient::sendHeldOrdersLocked(int64_t nowMs)
{
    // A lost link keeps them held: they are answered as never sent.
    while (!heldOrders_.empty() && link_->up() && flow_.admitOrder(nowMs)) {
        unanswered_.written(heldOrders_.front());
        link_->send(heldOrders_.front());
        heldOrders_.pop_front();
    }
}

int TraderClient::ReqAuthenticate(CThostFtdcReqAuthenticateField *p, int id)
{
    return send(makeRequest(RequestKind::Authenticate, p, id));
}

int TraderClient::ReqUserLogin(CThostFtdcReqUserLoginField *p, int id)
{
    return send(makeRequest(RequestKind::UserLogin, p, id));
}

int TraderClient::ReqOrderInsert(CThostFtdcInputOrderField *p, int id)
{
    return send(makeRequest(RequestKind::OrderInsert, p, id));
}

int TraderClient::ReqOrderAction(CThostFtdcInputOrderActionField *p, int id)
{
    return send(makeRequest(RequestKind::OrderAction, p, id));
}

int TraderClient::ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *p, int id)
{
    return send(makeRequest(RequestKind::SettlementInfoConfirm, p, id));
}

int TraderClient::ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *p, int id)
{
    return send(makeRequest(RequestKind::QryInvestorPosition, p, id));
}

int TraderClient::ReqQryTradingAccount(CThostFtdcQryTradingAccountField *p, int id)
{
    return send(makeRequest(RequestKind::QryTradingAccount, p, id));
}

int TraderClient::ReqQryInstrument(CThostFtdcQryInstrumentField *p, int id)
{
    return send(makeRequest(RequestKind::QryInstrument, p, id));
}

int TraderClient::ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField *p, int id)
{
    return send(makeRequest(RequestKind::QrySettlementInfo, p, id));
}

} // namespace nuvtrade
