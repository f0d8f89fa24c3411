#include "simfront/outbox.h"

#include "wire/reused_buffer.h"

#include <span>

namespace simfront {
namespace {
// Notices whose room the box keeps between requests (about 700 bytes each);
// the room of a long replay is given back.
constexpr std::size_t kKeptNotices = 256;
}  // namespace

void Outbox::add(NoticeSink* sink, const Notice& notice) {
    notices_.push_back(notice);
    extendRun(sink);
}

void Outbox::startRun(NoticeSink* sink) { runs_.push_back({sink, notices_.size()}); }

void Outbox::flush() {
    std::size_t begin = 0;
    for (const Run& run : runs_) {
        run.sink->deliverAll(std::span<const Notice>(notices_.data() + begin, run.end - begin));
        begin = run.end;
    }
    runs_.clear();
    wire::clearKeepingRoom(notices_, kKeptNotices);
}

}  // namespace simfront
