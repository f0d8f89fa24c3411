// The order requests written to a link whose fate the front has not shown
// yet. The front answers every insert with the order's first notice
// (accepted) or an insert answer (refused), and every action with the
// order's notice that shows it done or an action answer (refused).
//
// What is still here when the link is lost may or may not have reached the
// front: it is carried over, still open. The next session's replay of the
// private flow shows the front's record of it (an order's notice of the
// session that wrote it, or an error notice), numbered after every notice
// the client had received when it wrote the request; once a replay has
// given the front's whole flow, what is still carried is known not to be
// at the front.
// Not thread-safe: the client keeps it under its own lock.
#ifndef NUVTRADE_CTP_UNANSWERED_REQUESTS_H
#define NUVTRADE_CTP_UNANSWERED_REQUESTS_H

#include "wire/messages.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace nuvtrade {

class UnansweredRequests {
public:
    // The session's identity from its accepted login: orders of this
    // session carry it in their notices.
    void sessionOpened(int frontId, int sessionId);
    // An order request handed to the link, when the client had received the
    // private flow up to `flowSeen` (or further).
    void written(const wire::Request& request, int flowSeen = 0);
    // Drops the requests the notice answers. True when the notice concerns a
    // carried request: it answers one, or is a later notice of an order a
    // carried insert made.
    bool observe(const wire::Notice& notice);
    // The link was lost: everything here is carried over, still open.
    void linkLost();
    bool anyCarried() const;
    // The sessions that wrote carried requests, the latest first, at most
    // `room`: the next login asks the front to end them, so that a request
    // still on its way in one of them is never taken after the replay has
    // shown it absent. Marks their requests as fenced.
    std::vector<wire::SessionIdentity> fenceCarried(int room);
    // The carried requests, in the order written, each with whether its
    // session was fenced; the others stay.
    std::vector<std::pair<wire::Request, bool>> takeCarried();
    // Everything still unanswered, in the order written; leaves it empty.
    std::vector<wire::Request> takeAll();
    bool empty() const { return requests_.empty(); }

private:
    struct Entry {
        wire::Request request;
        int frontId = 0, sessionId = 0;  // of the session that wrote it
        int flowSeen = 0;
        bool carried = false;
        bool fenced = false;
    };
    using OrderKey = std::tuple<int, int, std::string>;  // FrontID, SessionID, reference

    bool orderSeen(const CThostFtdcOrderField& order, int sequence);
    bool errorSeen(const wire::Notice& notice);
    bool followed(const wire::Notice& notice) const;

    int frontId_ = 0;
    int sessionId_ = 0;
    // Of each session's orders seen, the highest reference, as digits.
    std::map<std::pair<int, int>, std::string> highestRef_;
    std::deque<Entry> requests_;
    // Orders made by carried inserts the replay showed, and their exchange
    // numbers: their later notices concern those inserts too.
    std::set<OrderKey> followedOrders_;
    std::set<std::string> followedSysIds_;
};

// Order references compare as numbers: "  0012" and "12" are the same order.
bool sameOrderRef(const char* a, const char* b);

}  // namespace nuvtrade

#endif
