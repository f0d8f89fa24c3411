// An investor on the simulated front: login identity, positions, settlement
// confirmation and private flow, and the account figures derived from them.
#ifndef NUVTRADE_SIMFRONT_ACCOUNT_H
#define NUVTRADE_SIMFRONT_ACCOUNT_H

#include "simfront/position.h"
#include "simfront/private_flow.h"

#include "ThostFtdcUserApiStruct.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace simfront {

struct Instrument;
struct Session;

struct Holding {
    const Instrument* instrument = nullptr;
    PositionLeg longLeg;
    PositionLeg shortLeg;
};

struct Investor {
    std::string id;
    std::string password;
    std::string appId;  // empty: no client authentication required
    std::string authCode;
    double preBalance = 0;
    std::map<std::string, Holding> holdings;  // by instrument
    // The same holdings by instrument object, for the lookups of every order
    // and fill without a string made and compared; map nodes do not move.
    std::unordered_map<const Instrument*, Holding*> holdingOf;
    bool settlementConfirmed = false;
    std::string confirmDate;
    std::string confirmTime;
    int64_t maxOrderRef = 0;  // largest OrderRef any of its sessions used today
    PrivateFlow flow;
    // Its logged-in sessions, which its notices reach, in the order they
    // logged in. Sessions are nodes of the engine's map: their addresses
    // hold until they are erased, and an erased one is unbound first.
    std::vector<Session*> boundSessions;
    // What each of its new orders' records starts from (order_records.h).
    CThostFtdcOrderField orderTemplate = {};

    // The holding of the instrument, made empty on first use.
    Holding& holding(const Instrument& instrument);
};

// The account's figures at one moment. Balance = pre-balance + close profit +
// position profit - commission; available = balance - margin - frozen margin -
// frozen commission.
struct AccountFigures {
    double currMargin = 0;
    double frozenMargin = 0;
    double frozenCommission = 0;
    double commission = 0;
    double closeProfit = 0;
    double positionProfit = 0;
    double balance = 0;
    double available = 0;
};

using LastPriceFn = std::function<double(const Instrument&)>;

AccountFigures accountFigures(const Investor& investor, const LastPriceFn& lastPrice);

}  // namespace simfront

#endif
