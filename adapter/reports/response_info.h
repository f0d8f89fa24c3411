// Reading a front answer's response information, which fronts may leave out.
#ifndef NUVTRADE_REPORTS_RESPONSE_INFO_H
#define NUVTRADE_REPORTS_RESPONSE_INFO_H

#include <string_view>

#include "ThostFtdcUserApiStruct.h"
#include "base/record_field.h"

// A notice without response information reports no error.
inline int errorOf(const CThostFtdcRspInfoField* info) { return info != nullptr ? info->ErrorID : 0; }

// The front answers an insert or an action only to reject it: an answer
// without response information is a rejection too, never a success the host
// would act on.
inline bool answerFailed(const CThostFtdcRspInfoField* info) { return info == nullptr || info->ErrorID != 0; }

inline std::string_view errorTextOf(const CThostFtdcRspInfoField* info) {
    return info != nullptr ? recordField(info->ErrorMsg) : std::string_view();
}

#endif
