// The process's simulated fronts: one engine per distinct sim:// address
// (settings included), shared by every session that registers that address,
// so that two users of one front trade with each other.
#ifndef NUVTRADE_SIMFRONT_REGISTRY_H
#define NUVTRADE_SIMFRONT_REGISTRY_H

#include "simfront/clock.h"
#include "simfront/engine.h"

#include <memory>
#include <string>

namespace simfront {

// The engine of the address, made on first use with `clock`; it lives until
// the process ends, as a front's trading day outlives its sessions. Throws a
// std::exception naming the problem when the settings or data are bad.
std::shared_ptr<Engine> sharedEngine(const std::string &address, const std::shared_ptr<Clock> &clock);

} // namespace simfront

#endif
