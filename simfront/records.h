// The answer records built from the engine's state.
#ifndef NUVTRADE_SIMFRONT_RECORDS_H
#define NUVTRADE_SIMFRONT_RECORDS_H

#include "simfront/account.h"

#include "ThostFtdcUserApiStruct.h"

#include <string>

namespace simfront {

struct EngineState;

// Which of a leg's lots a position record describes.
enum class PositionPart { All, Today, Yesterday };

CThostFtdcInvestorPositionField positionRecord(const EngineState& s, const Investor& investor, const PositionLeg& leg,
                                               const Instrument& instrument, PositionPart part);

CThostFtdcTradingAccountField accountRecord(const EngineState& s, const Investor& investor);

}  // namespace simfront

#endif
