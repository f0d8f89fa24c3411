/*
 * Keeps one shared clock under a mutex, so no reader meets a half-done swap; while it is null,
 * readers get the system clock.
 */
#include "clock_hook.h"

#include <mutex>

namespace nuvtrade {
namespace {

std::mutex gClockMutex;
std::shared_ptr<simfront::Clock> gClock;

} // namespace

void setTraderApiClock(std::shared_ptr<simfront::Clock> clock)
{
    std::lock_guard<std::mutex> lock(gClockMutex);
    gClock = std::move(clock);
}

std::shared_ptr<simfront::Clock> traderApiClock()
{
    std::lock_guard<std::mutex> lock(gClockMutex);
    return gClock ? gClock : simfront::systemClock();
}

} // namespace nuvtrade
