// The notices one request makes, held until the request is done and then
// handed to their sinks, each sink's run of them in one call. The engine's
// lock is still held then, so every sink takes its notices in the order they
// were made; a sink that queues them takes its own lock once per request
// instead of once per notice.
#ifndef NUVTRADE_SIMFRONT_OUTBOX_H
#define NUVTRADE_SIMFRONT_OUTBOX_H

#include "simfront/wire_names.h"

#include <cstddef>
#include <vector>

namespace simfront {

class Outbox {
public:
    void add(NoticeSink* sink, const Notice& notice);
    // Delivers everything added, in order, and empties the box; the room of
    // an ordinary request is kept for the next one.
    void flush();

private:
    struct Run {
        NoticeSink* sink;
        std::size_t end;  // one past the run's last notice in notices_
    };
    std::vector<Notice> notices_;
    std::vector<Run> runs_;
};

}  // namespace simfront

#endif
