// What an order action's answer record repeats of the action asked for.
#ifndef NUVTRADE_WIRE_ACTION_ECHO_H
#define NUVTRADE_WIRE_ACTION_ECHO_H

#include <cstring>

#include "ThostFtdcUserApiStruct.h"

namespace wire {

// The action record with the request's own fields copied whole: its
// references, the order it names, what it asks, its user and instrument. The
// front adds its broker, dates and status; the client, answering a request
// it could not deliver, the request's broker and investor and its error.
inline CThostFtdcOrderActionField actionEcho(const CThostFtdcInputOrderActionField& in) {
    CThostFtdcOrderActionField r = {};
    r.OrderActionRef = in.OrderActionRef;
    std::memcpy(r.OrderRef, in.OrderRef, sizeof r.OrderRef);
    r.RequestID = in.RequestID;
    r.FrontID = in.FrontID;
    r.SessionID = in.SessionID;
    std::memcpy(r.ExchangeID, in.ExchangeID, sizeof r.ExchangeID);
    std::memcpy(r.OrderSysID, in.OrderSysID, sizeof r.OrderSysID);
    r.ActionFlag = in.ActionFlag;
    r.LimitPrice = in.LimitPrice;
    r.VolumeChange = in.VolumeChange;
    std::memcpy(r.UserID, in.UserID, sizeof r.UserID);
    std::memcpy(r.InstrumentID, in.InstrumentID, sizeof r.InstrumentID);
    return r;
}

}  // namespace wire

#endif
