// The bodies of the order state report (27 fields), the cancelled-order report
// (19 fields) and the trade report (21 fields). Each appends at the end of the
// text in buf (just after a header's 0x01 byte), never writes at or past
// buf + size, and leaves the text NUL-terminated. Contract codes go back to
// host codes through the code map; an unmapped instrument is written under the
// front's own codes. No heap memory is used.
#ifndef NUVTRADE_REPORTS_REPORT_BODIES_H
#define NUVTRADE_REPORTS_REPORT_BODIES_H

#include <cstddef>

#include "ThostFtdcUserApiStruct.h"

void appendOrderBody(char* buf, std::size_t size, const CThostFtdcOrderField& order);
void appendCancelBody(char* buf, std::size_t size, const CThostFtdcOrderField& order);
void appendTradeBody(char* buf, std::size_t size, const CThostFtdcTradeField& trade);

#endif
