// The process's simulated fronts: one engine per distinct sim:// address
// (settings included), shared by every session that registers that address,
// so that two users of one front trade with each other. This is the one
// header of the simulated front that our trader API client includes: it
// offers the engine only as the wire's LocalFront.
#ifndef NUVTRADE_SIMFRONT_REGISTRY_H
#define NUVTRADE_SIMFRONT_REGISTRY_H

#include "wire/clock.h"
#include "wire/local_front.h"

#include <memory>
#include <string>

namespace simfront {

// The front of the address, made on first use with `clock`; it lives until
// the process ends, as a front's trading day outlives its sessions. Throws a
// std::exception naming the problem when the settings or data are bad.
std::shared_ptr<wire::LocalFront> sharedFront(const std::string& address, const std::shared_ptr<wire::Clock>& clock);

}  // namespace simfront

#endif
