/*
 * Fills the records that order, trade and order-action notices carry. An order's record begins as
 * a copy of its investor's template, then takes the client's input, then the front's own numbers
 * and times. A trade's record is drawn from the order's record rather than from the request, so
 * the two name the order alike. Times come from the engine state's clock, and each new order also
 * uses up a local id and a broker sequence number there, so newOrderRecord is to be called once
 * per accepted order.
 */
#include "simfront/order_records.h"

#include "simfront/front_number.h"
#include "wire/action_echo.h"

#include "simfront/engine_state.h"
#include "simfront/field_text.h"
#include "simfront/order_texts.h"
#include "simfront/wire_names.h"
#include "simfront/time_text.h"

#include <cstring>

namespace simfront {

std::string rightAligned(int number) {
    // As "%12d" would, without the formatter: every order and trade takes one.
    char field[13];
    putFrontNumber(field, number);
    // The length is given, so leading spaces are kept and no NUL is looked for: 42 becomes ten
    // spaces and "42".
    return std::string(field, 12);
}

namespace {

// Takes over what the client chose. The broker, investor and exchange ids of the input are left
// out: the first two stay as the template has them, and newOrderRecord takes the exchange from the
// instrument.
void copyInput(CThostFtdcOrderField& r, const CThostFtdcInputOrderField& in) {
    std::memcpy(r.InstrumentID, in.InstrumentID, sizeof r.InstrumentID);
    std::memcpy(r.OrderRef, in.OrderRef, sizeof r.OrderRef);
    std::memcpy(r.UserID, in.UserID, sizeof r.UserID);
    r.OrderPriceType = in.OrderPriceType;
    r.Direction = in.Direction;
    std::memcpy(r.CombOffsetFlag, in.CombOffsetFlag, sizeof r.CombOffsetFlag);
    std::memcpy(r.CombHedgeFlag, in.CombHedgeFlag, sizeof r.CombHedgeFlag);
    r.LimitPrice = in.LimitPrice;
    r.VolumeTotalOriginal = in.VolumeTotalOriginal;
    r.TimeCondition = in.TimeCondition;
    std::memcpy(r.GTDDate, in.GTDDate, sizeof r.GTDDate);
    r.VolumeCondition = in.VolumeCondition;
    r.MinVolume = in.MinVolume;
    r.ContingentCondition = in.ContingentCondition;
    r.StopPrice = in.StopPrice;
    r.ForceCloseReason = in.ForceCloseReason;
    r.IsAutoSuspend = in.IsAutoSuspend;
    std::memcpy(r.BusinessUnit, in.BusinessUnit, sizeof r.BusinessUnit);
    r.RequestID = in.RequestID;
    r.UserForceClose = in.UserForceClose;
    r.IsSwapOrder = in.IsSwapOrder;
}

}  // namespace

// Neither copyInput nor newOrderRecord writes the fields set here, so they reach each order as
// they stand. The trading day is among them: a template serves one day only.
CThostFtdcOrderField orderRecordTemplate(const std::string& broker, const std::string& tradingDay,
                                         const std::string& investorId) {
    CThostFtdcOrderField r = {};
    setText(r.BrokerID, broker);
    setText(r.InvestorID, investorId);
    setText(r.ClientID, investorId);
    setText(r.ParticipantID, broker);
    setText(r.TraderID, broker + "sim01");
    r.InstallID = 1;
    r.OrderSubmitStatus = THOST_FTDC_OSS_InsertSubmitted;
    setText(r.TradingDay, tradingDay);
    r.SettlementID = 1;
    r.OrderSource = THOST_FTDC_OSRC_Participant;
    r.OrderStatus = THOST_FTDC_OST_Unknown;
    r.OrderType = THOST_FTDC_ORDT_Normal;
    setText(r.ClearingPartID, broker);
    setText(r.StatusMsg, kTextSubmitted);
    return r;
}

void newOrderRecord(EngineState& s, const Session& session, const CThostFtdcInputOrderField& in,
                    const Instrument& instrument, CThostFtdcOrderField& r) {
    // The front's and the investor's fields are the same for each of its
    // orders: copied whole (the padding too) instead of zeroing the record
    // and writing each.
    std::memcpy(&r, &session.investor->orderTemplate, sizeof r);
    // Has to follow the copy of the template, which overwrites the whole record.
    copyInput(r, in);
    // Read once, so that the date and the time belong to the same moment even around midnight.
    int64_t now = s.clock.nowMs();
    s.localIds.take(r.OrderLocalID);
    setText(r.ExchangeID, instrument.exchange());
    setText(r.ExchangeInstID, fieldText(in.InstrumentID));
    // Nothing has traded yet, so all lots remain; SimOrder::remaining() reads this field.
    r.VolumeTotal = in.VolumeTotalOriginal;
    putDateText(r.InsertDate, now);
    putTimeText(r.InsertTime, now);
    std::memcpy(r.UpdateTime, r.InsertTime, sizeof r.UpdateTime);
    r.FrontID = session.frontId;
    r.SessionID = session.sessionId;
    r.BrokerOrderSeq = s.nextBrokerOrderSeq++;
}

// Fields not written here keep what the caller left in `r`, hence the need for zeros. The order's
// numbers are taken as its record holds them at the call, so OrderSysID must be in place by then.
void tradeRecord(const EngineState& s, const SimOrder& order, const TThostFtdcTradeIDType& tradeId, double price,
                 int volume, CThostFtdcTradeField& r) {
    const CThostFtdcOrderField& o = order.record;
    int64_t now = s.clock.nowMs();
    std::memcpy(r.BrokerID, o.BrokerID, sizeof r.BrokerID);
    std::memcpy(r.InvestorID, o.InvestorID, sizeof r.InvestorID);
    std::memcpy(r.InstrumentID, o.InstrumentID, sizeof r.InstrumentID);
    std::memcpy(r.OrderRef, o.OrderRef, sizeof r.OrderRef);
    std::memcpy(r.UserID, o.UserID, sizeof r.UserID);
    std::memcpy(r.ExchangeID, o.ExchangeID, sizeof r.ExchangeID);
    // Copies the whole array, so the bytes after the id's NUL go into the record too.
    std::memcpy(r.TradeID, tradeId, sizeof r.TradeID);
    r.Direction = o.Direction;
    std::memcpy(r.OrderSysID, o.OrderSysID, sizeof r.OrderSysID);
    std::memcpy(r.ParticipantID, o.ParticipantID, sizeof r.ParticipantID);
    std::memcpy(r.ClientID, o.ClientID, sizeof r.ClientID);
    r.TradingRole = THOST_FTDC_ER_Broker;
    std::memcpy(r.ExchangeInstID, o.ExchangeInstID, sizeof r.ExchangeInstID);
    // Only the first letter of the combined flags counts, the same one SimOrder::isOpen() looks
    // at.
    r.OffsetFlag = o.CombOffsetFlag[0];
    r.HedgeFlag = o.CombHedgeFlag[0];
    r.Price = price;
    r.Volume = volume;
    // The time of the trade, not the order's InsertTime.
    putDateText(r.TradeDate, now);
    putTimeText(r.TradeTime, now);
    r.TradeType = THOST_FTDC_TRDT_Common;
    r.PriceSource = THOST_FTDC_PSRC_LastPrice;
    std::memcpy(r.TraderID, o.TraderID, sizeof r.TraderID);
    std::memcpy(r.OrderLocalID, o.OrderLocalID, sizeof r.OrderLocalID);
    std::memcpy(r.ClearingPartID, o.ClearingPartID, sizeof r.ClearingPartID);
    std::memcpy(r.BusinessUnit, o.BusinessUnit, sizeof r.BusinessUnit);
    r.SequenceNo = o.SequenceNo;
    std::memcpy(r.TradingDay, o.TradingDay, sizeof r.TradingDay);
    r.SettlementID = o.SettlementID;
    r.BrokerOrderSeq = o.BrokerOrderSeq;
    r.TradeSource = THOST_FTDC_TSRC_NORMAL;
}

CThostFtdcOrderActionField actionRecord(const EngineState& s, const Session& session,
                                        const CThostFtdcInputOrderActionField& in, const char* statusMsg) {
    // The echo comes first because the fields below replace parts of it.
    CThostFtdcOrderActionField r = wire::actionEcho(in);
    int64_t now = s.clock.nowMs();
    setText(r.BrokerID, s.broker);
    // A session may have no investor: the id is then the one the request gave, and ClientID below
    // stays empty.
    setText(r.InvestorID, session.investor ? session.investor->id : textOf(in.InvestorID));
    setText(r.ActionDate, dateText(now));
    setText(r.ActionTime, timeText(now));
    setText(r.TraderID, s.broker + "sim01");
    r.InstallID = 1;
    setText(r.ParticipantID, s.broker);
    setText(r.ClientID, session.investor ? session.investor->id : "");
    r.OrderActionStatus = THOST_FTDC_OAS_Rejected;
    setText(r.StatusMsg, statusMsg);
    return r;
}

}  // namespace simfront
