// How the two ends of a link tell that the other is still there.
#ifndef NUVTRADE_WIRE_HEARTBEAT_H
#define NUVTRADE_WIRE_HEARTBEAT_H

namespace wire {

// Silence of this many heartbeat intervals ends a link, on either side.
constexpr int kMissedHeartbeats = 3;

}  // namespace wire

#endif
