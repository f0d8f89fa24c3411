// Not built on Windows yet: a tcp:// link's own thread reads it always, and
// the client's thread sleeps on its wake word.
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
