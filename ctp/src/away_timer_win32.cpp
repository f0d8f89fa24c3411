// None on Windows yet: a tcp:// link's own thread reads it always there, and
// the client's thread sleeps on its wake word. (A waitable timer served, but
// one run of the link-fault tests under Wine on two cores lost a link's cut
// with it, not seen again: withdrawn until that is understood.)
#include "away_timer.h"

namespace nuvtrade {

AwayTimer::AwayTimer() = default;
AwayTimer::~AwayTimer() = default;
bool AwayTimer::available() const { return false; }
void AwayTimer::arm(int64_t) {}
void AwayTimer::disarm() {}
bool AwayTimer::waitForFiring() { return false; }
void AwayTimer::stop() {}
void AwayTimer::restart() {}

}  // namespace nuvtrade
