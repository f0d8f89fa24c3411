// How the front answers a query: one record per answer, the last one flagged;
// an empty result is one answer without a record. A filter left empty
// matches everything.
#ifndef NUVTRADE_SIMFRONT_QUERY_ANSWERS_H
#define NUVTRADE_SIMFRONT_QUERY_ANSWERS_H

#include "simfront/engine_state.h"
#include "simfront/errors.h"

#include <string>
#include <vector>

namespace simfront {

template <class Record>
void answerAll(EngineState& s, Session& session, NoticeKind kind, int requestId, const std::vector<Record>& records) {
    if (records.empty()) {
        s.answer(session, kind, requestId, kNoError, std::monostate{});
        return;
    }
    for (size_t i = 0; i < records.size(); ++i)
        s.answer(session, kind, requestId, kNoError, records[i], i + 1 == records.size());
}

inline bool matchesFilter(const std::string& filter, const char* value) { return filter.empty() || filter == value; }

// A query before the session's login: refused with ErrorID 6, no record.
inline bool refusedBeforeLogin(EngineState& s, Session& session, NoticeKind kind, int requestId) {
    if (session.investor) return false;
    s.answer(session, kind, requestId, kNotLoggedIn, std::monostate{});
    return true;
}

}  // namespace simfront

#endif
