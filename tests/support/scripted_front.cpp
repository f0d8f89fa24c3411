/*
 * Plays the trader API with a thread of its own: deliver() queues callbacks and run() hands them
 * one at a time to the registered spi. Init() starts that thread, so callbacks queued earlier wait
 * for it. mutex_ guards the queue, the flags and the call log, and changed_ signals both new work
 * and idleness. The registry owns the fronts, so one can still be questioned after Release(),
 * until forgetAll() destroys it.
 */
#include "support/scripted_front.h"

#include <memory>

namespace {

std::mutex registryMutex;
// Callers hold registryMutex while they use the returned list.
std::vector<std::unique_ptr<ScriptedFront>>& registry() {
    static std::vector<std::unique_ptr<ScriptedFront>> fronts;
    return fronts;
}

}  // namespace

const char* CThostFtdcTraderApi::GetApiVersion() { return "scripted front"; }

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char* pszFlowPath, const bool) {
    auto front = std::make_unique<ScriptedFront>();
    front->rememberFlowPath(pszFlowPath);
    ScriptedFront* raw = front.get();
    std::lock_guard<std::mutex> lock(registryMutex);
    registry().push_back(std::move(front));
    return raw;
}

ScriptedFront* ScriptedFront::last() {
    std::lock_guard<std::mutex> lock(registryMutex);
    return registry().empty() ? nullptr : registry().back().get();
}

// Pointers from last() dangle after this. The destructors join their threads while registryMutex
// is held, so a callback still running must not call last() or create a front.
void ScriptedFront::forgetAll() {
    std::lock_guard<std::mutex> lock(registryMutex);
    registry().clear();
}

ScriptedFront::~ScriptedFront() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so run() cannot miss it between testing its condition and going to
        // sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ScriptedFront::queueResult(const std::string& operation, int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    results_[operation].push_back(result);
}

// The caller holds mutex_. Results are used up in the order queued; after that the operation
// returns 0 again.
int ScriptedFront::nextResultLocked(const std::string& operation) {
    auto it = results_.find(operation);
    if (it == results_.end() || it->second.empty()) return 0;
    const int result = it->second.front();
    it->second.pop_front();
    return result;
}

void ScriptedFront::deliver(std::function<void(CThostFtdcTraderSpi&)> callback) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(callback));
    }
    changed_.notify_all();
}

void ScriptedFront::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ covers a callback already off the queue but still running. A thread not started or
    // already stopped counts as idle even with callbacks queued, as nothing would ever empty the
    // queue. Called from a callback, this would wait for itself.
    changed_.wait(lock, [this] { return (queue_.empty() || !running_) && !busy_; });
}

// Before Init() this returns at once and the callback stays queued until the thread starts.
void ScriptedFront::connect() {
    deliver([](CThostFtdcTraderSpi& spi) { spi.OnFrontConnected(); });
    waitIdle();
}

std::vector<std::string> ScriptedFront::calls() const { return locked(calls_); }

int ScriptedFront::requestCount(const std::string& operation) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = requestCounts_.find(operation);
    return it == requestCounts_.end() ? 0 : it->second;
}

void ScriptedFront::keepRecords(bool keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    keepRecords_ = keep;
}

bool ScriptedFront::released() const { return locked(released_); }

std::string ScriptedFront::frontAddress() const { return locked(front_); }

void ScriptedFront::Init() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("Init");
    // Set before the thread exists, so a waitIdle() right after Init() already waits for the
    // queued callbacks.
    running_ = true;
    thread_ = std::thread([this] { run(); });
}

void ScriptedFront::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping wins over a filled queue: callbacks still waiting are not delivered.
        if (stopping_) break;
        auto callback = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        CThostFtdcTraderSpi* spi = spi_;
        lock.unlock();
        // Called without the lock, so the callback can use this front, for example deliver(),
        // which takes mutex_. With no spi registered the callback is dropped.
        if (spi != nullptr) callback(*spi);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
    running_ = false;
    changed_.notify_all();
}

void ScriptedFront::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back("Release");
        stopping_ = true;
    }
    changed_.notify_all();
    // Release may be called from the front's own thread only by a callback
    // that misbehaves; the adapter never does.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    // Locked only after the join, since run() needs mutex_ to finish.
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    spi_ = nullptr;
}

void ScriptedFront::RegisterFront(char* pszFrontAddress) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("RegisterFront");
    front_ = pszFrontAddress != nullptr ? pszFrontAddress : "";
    fronts_.push_back(front_);
}

void ScriptedFront::RegisterSpi(CThostFtdcTraderSpi* pSpi) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("RegisterSpi");
    spi_ = pSpi;
}

void ScriptedFront::SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the RESTART type is spelled out, so any other type shows up in calls() as the bare
    // name.
    calls_.push_back(nResumeType == THOST_TERT_RESTART ? "SubscribePrivateTopic(RESTART)" : "SubscribePrivateTopic");
}

void ScriptedFront::SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(nResumeType == THOST_TERT_RESUME ? "SubscribePublicTopic(RESUME)" : "SubscribePublicTopic");
}
