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
    // A new notice for `sink` at the end of the box, as `Notice()` makes it
    // (its bytes zeros but for its defaults): a notice is made where it
    // waits instead of being made and copied in (an order's record is about
    // 600 bytes). Good until the next add or flush.
    Notice& add(NoticeSink* sink) {
        Notice& notice = notices_.emplace_back();
        extendRun(sink);
        return notice;
    }
    std::size_t size() const { return notices_.size(); }
    const Notice& at(std::size_t i) const { return notices_[i]; }
    // Delivers everything added, in order, and empties the box; the room of
    // an ordinary request is kept for the next one.
    void flush();

private:
    // Most notices go where the one before them went: that case is kept
    // inline, a new run is started apart.
    void extendRun(NoticeSink* sink) {
        if (!runs_.empty() && runs_.back().sink == sink)
            runs_.back().end = notices_.size();
        else
            startRun(sink);
    }
    void startRun(NoticeSink* sink);

    struct Run {
        NoticeSink* sink;
        std::size_t end;  // one past the run's last notice in notices_
    };
    std::vector<Notice> notices_;
    std::vector<Run> runs_;
};

}  // namespace simfront

#endif
