#include "demo/demo_host.h"

#include "demo/message_text.h"
#include "nuvtrade/host_codes.h"

namespace demo {

void DemoHost::SendString(const std::string& message) {
    const HostMessage parsed = parseMessage(message);
    {
        MutexLock lock(mutex_);
        const std::string sysID = orderSysIDOf(parsed);
        if (!sysID.empty()) sysIDs_[parsed.localSystemCode] = sysID;
    }
    add({HostEntry::Kind::Message, 0, message},
        "message " + (options_.raw ? rawMessage(message) : describeMessage(message)));
}

void DemoHost::onUpperEvent(int code, const std::string& text) {
    std::string printed = "event " + std::to_string(code) + " " + text;
    if (code == NUVTRADE_EVENT_INSTRUMENT && !options_.verbose) {
        MutexLock lock(mutex_);
        // The download describes every instrument: show the first few.
        if (++instrumentEvents_ > 3) printed.clear();
    }
    if (code == NUVTRADE_EVENT_INSTRUMENTS_END) {
        MutexLock lock(mutex_);
        printed = "event " + std::to_string(code) + " " + text + " (" + std::to_string(instrumentEvents_) +
                  " instruments described)";
        instrumentEvents_ = 0;
    }
    add({HostEntry::Kind::Event, code, text}, printed);
}

void DemoHost::writeLog(int level, const std::string& line) {
    add({HostEntry::Kind::Log, level, line}, options_.verbose ? "log " + line : std::string());
}

void DemoHost::note(const std::string& line) {
    MutexLock lock(mutex_);
    if (out_ == nullptr) return;
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

void DemoHost::add(HostEntry entry, const std::string& printed) {
    {
        MutexLock lock(mutex_);
        if (out_ != nullptr && !printed.empty()) {
            std::fprintf(out_, "%s\n", printed.c_str());
            std::fflush(out_);
        }
        entries_.push_back(std::move(entry));
    }
    added_.notify_all();
}

std::size_t DemoHost::mark() const {
    MutexLock lock(mutex_);
    return entries_.size();
}

std::optional<HostEntry> DemoHost::waitFor(std::size_t from, const std::function<bool(const HostEntry&)>& match,
                                           std::chrono::milliseconds timeout) {
    UniqueLock lock(mutex_);
    std::optional<HostEntry> found;
    lock.waitFor(added_, timeout, [&]() REQUIRES(mutex_) {
        for (; from < entries_.size(); ++from) {
            if (match(entries_[from])) {
                found = entries_[from];
                return true;
            }
        }
        return false;
    });
    return found;
}

std::string DemoHost::orderSysID(const std::string& localSystemCode) const {
    MutexLock lock(mutex_);
    auto it = sysIDs_.find(localSystemCode);
    return it == sysIDs_.end() ? std::string() : it->second;
}

std::vector<HostEntry> DemoHost::entries() const {
    MutexLock lock(mutex_);
    return entries_;
}

}  // namespace demo
