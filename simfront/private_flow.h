// The numbered notices of one investor's trading day: every order and trade
// notice, replayed to sessions that subscribe from an earlier point.
#ifndef NUVTRADE_SIMFRONT_PRIVATE_FLOW_H
#define NUVTRADE_SIMFRONT_PRIVATE_FLOW_H

#include "simfront/wire_names.h"

#include <vector>

namespace simfront {

class PrivateFlow
{
public:
    // Numbers the notice (from 1) and keeps it; returns it numbered.
    const Notice &append(Notice notice);
    // Delivers the notices numbered `from` and later, in order.
    void replay(int from, NoticeSink &sink) const;
    int lastSequence() const { return int(notices_.size()); }

private:
    std::vector<Notice> notices_;
};

} // namespace simfront

#endif
