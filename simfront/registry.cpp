#include "simfront/registry.h"

#include <map>
#include <mutex>

namespace simfront {

std::shared_ptr<Engine> sharedEngine(const std::string &address, const std::shared_ptr<Clock> &clock)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Engine>> engines;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = engines.find(address);
    if (it != engines.end())
        return it->second;
    Settings settings = parseSimAddress(address);
    auto engine = std::make_shared<Engine>(settings, loadEngineData(settings), clock);
    engines[address] = engine;
    return engine;
}

} // namespace simfront
