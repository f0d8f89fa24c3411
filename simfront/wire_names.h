// The engine speaks the wire's vocabulary (requests, notices, the clock, the
// record text helpers) and calls it by its short names.
#ifndef NUVTRADE_SIMFRONT_WIRE_NAMES_H
#define NUVTRADE_SIMFRONT_WIRE_NAMES_H

#include "wire/clock.h"
#include "wire/messages.h"
#include "wire/text_field.h"

namespace simfront {

using wire::chinaTimeMs;
using wire::Clock;
using wire::isOrderRequest;
using wire::isQuery;
using wire::ManualClock;
using wire::Notice;
using wire::NoticeBody;
using wire::NoticeKind;
using wire::NoticeSink;
using wire::PrivateFlowStart;
using wire::Request;
using wire::RequestBody;
using wire::RequestKind;
using wire::setText;
using wire::systemClock;
using wire::SystemClock;
using wire::textOf;
using wire::trimmed;

}  // namespace simfront

#endif
