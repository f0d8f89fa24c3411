// The instrument download's answers.
#ifndef NUVTRADE_REFDATA_INSTRUMENT_ANSWER_H
#define NUVTRADE_REFDATA_INSTRUMENT_ANSWER_H

#include "ThostFtdcUserApiStruct.h"

// Maps a new instrument and describes it to the host as event 100 (a null
// record gives neither); the last answer also gives event 101.
void answerInstrument(const CThostFtdcInstrumentField* pInstrument, bool bIsLast);

#endif
