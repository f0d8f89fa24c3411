#include "simfront/private_flow.h"

namespace simfront {

const Notice& PrivateFlow::append(Notice notice) {
    if (count_ % kChunkNotices == 0) {
        chunks_.push_back(std::make_unique<std::vector<Notice>>());
        chunks_.back()->reserve(kChunkNotices);
    }
    notice.flowSequence = int(count_) + 1;
    std::vector<Notice>& chunk = *chunks_.back();
    chunk.push_back(std::move(notice));
    ++count_;
    return chunk.back();
}

}  // namespace simfront
