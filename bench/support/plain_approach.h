// The plain approach the adapter is measured against, and the expected
// output it is checked against. The plain approach does what the adapter
// does the way one would first write it: each text built with one snprintf,
// converted with one cached iconv descriptor, contract records in std::map
// looked up with a temporary std::string key, numbers read with atoi/atof.
#ifndef NUVTRADE_BENCH_PLAIN_APPROACH_H
#define NUVTRADE_BENCH_PLAIN_APPROACH_H

#include <atomic>
#include <map>
#include <string>

#include "ThostFtdcTraderApi.h"
#include "nuvtrade/CommunicationServer.h"
#include "refdata/CodeBean.h"

namespace plain {

// GBK to UTF-8 and back, each with a descriptor opened once (one thread only).
std::string toHost(const char* gbk);
std::string toNative(const std::string& utf8);

// The contract records of instruments 0 to count-1 of testsupport::numberedInstrument(), by
// instrument code and by host code, derived by the mapping's rule.
struct Contracts {
    std::map<std::string, CodeBean> byInstrument;
    std::map<std::string, CodeBean> byHostCode;
};
const Contracts& contracts(int count);
CodeBean contractRecord(const CThostFtdcInstrumentField& instrument);

// A notice reported: log line(s) and message each built with one snprintf,
// converted and handed to the host.
void orderReport(const CThostFtdcOrderField& notice, const Contracts& contracts,
                 NUVTradeInterface::CommunicationServer& host);
void tradeReport(const CThostFtdcTradeField& notice, const Contracts& contracts,
                 NUVTradeInterface::CommunicationServer& host);

// A UTF-8 order command placed: converted, cut in place, looked up, read with
// atoi/atof into the request, sent with the next number.
int placeOrder(const std::string& command, const Contracts& contracts, const CThostFtdcReqUserLoginField& login,
               std::atomic<int>& requestNumbers, CThostFtdcTraderApi& front);

// One instrument answer handled: mapped into the two maps when new, and its
// description sent as event 100.
void instrumentAnswer(const CThostFtdcInstrumentField& instrument, Contracts& contracts,
                      NUVTradeInterface::CommunicationServer& host);

}  // namespace plain

namespace expected {

// The host messages (native bytes, ASCII here) the adapter must send,
// numbers written as cformat:: writes them. hostCode is the contract's host
// code, or the front's instrument code when it is not mapped.
std::string orderMessage(const CThostFtdcOrderField& notice, const std::string& hostCode);
std::string cancelMessage(const CThostFtdcOrderField& notice, const CodeBean* contract);
std::string tradeMessage(const CThostFtdcTradeField& notice, const std::string& hostCode);
// The instrument description of event 100, in native bytes.
std::string instrumentDescription(const CThostFtdcInstrumentField& instrument);

}  // namespace expected

#endif
