// The numbered notices of one investor's trading day: every order and trade
// notice, replayed to sessions that subscribe from an earlier point. Kept in
// chunks of a fixed size that never move once allocated, so that a long day
// never copies the notices already kept (appending stays cheap inside the
// engine's lock, and a notice handed out stays where it is).
#ifndef NUVTRADE_SIMFRONT_PRIVATE_FLOW_H
#define NUVTRADE_SIMFRONT_PRIVATE_FLOW_H

#include "simfront/wire_names.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace simfront {

class PrivateFlow {
public:
    // Notices per chunk: about 180 KiB of them.
    static constexpr std::size_t kChunkNotices = 256;

    // Numbers the notice (from 1) and keeps it; returns it numbered. The
    // reference stays valid for the flow's life.
    const Notice& append(Notice notice);
    // Calls `take` with each notice numbered `from` and later, in order.
    template <class Take>
    void replay(int from, Take&& take) const {
        for (std::size_t i = from > 1 ? std::size_t(from - 1) : 0; i < count_; ++i)
            take((*chunks_[i / kChunkNotices])[i % kChunkNotices]);
    }
    int lastSequence() const { return int(count_); }

private:
    // Each chunk is reserved whole when it is made and never grows past it.
    std::vector<std::unique_ptr<std::vector<Notice>>> chunks_;
    std::size_t count_ = 0;
};

}  // namespace simfront

#endif
