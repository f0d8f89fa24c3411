// The order requests written to the open link whose fate the front has not
// shown yet. The front answers every insert with the order's first notice
// (accepted) or an insert answer (refused), and every action with the
// order's notice that shows it done or an action answer (refused); what is
// still here when the link is lost may or may not have reached the front.
// Not thread-safe: the client keeps it under its own lock.
#ifndef NUVTRADE_CTP_UNANSWERED_REQUESTS_H
#define NUVTRADE_CTP_UNANSWERED_REQUESTS_H

#include "wire/messages.h"

#include <deque>
#include <string>
#include <vector>

namespace nuvtrade {

class UnansweredRequests {
public:
    // The session's identity from its accepted login: orders of this
    // session carry it in their notices.
    void sessionOpened(int frontId, int sessionId);
    // An order request handed to the link.
    void written(const wire::Request& request);
    // Drops the requests the notice answers.
    void observe(const wire::Notice& notice);
    // Everything still unanswered, in the order written; leaves it empty.
    std::vector<wire::Request> takeAll();
    bool empty() const { return requests_.empty(); }

private:
    void orderSeen(const CThostFtdcOrderField& order);

    int frontId_ = 0;
    int sessionId_ = 0;
    std::string highestRef_;  // of this session's orders seen, as digits
    std::deque<wire::Request> requests_;
};

// Order references compare as numbers: "  0012" and "12" are the same order.
bool sameOrderRef(const char* a, const char* b);

}  // namespace nuvtrade

#endif
