/*
 * Looks up the engine for an address string in a process-wide map, building and storing it on
 * first use.
 */
#include "simfront/registry.h"

#include "simfront/engine.h"

#include <map>
#include <mutex>

namespace simfront {

std::shared_ptr<wire::LocalFront> sharedFront(const std::string& address, const std::shared_ptr<wire::Clock>& clock) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Engine>> engines;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = engines.find(address);
    if (it != engines.end()) return it->second;
    Settings settings = parseSimAddress(address);
    // An exception here leaves the map untouched, so the next call for the address tries again.
    auto engine = std::make_shared<Engine>(settings, loadEngineData(settings), clock);
    engines[address] = engine;
    return engine;
}

}  // namespace simfront
