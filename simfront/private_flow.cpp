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

void PrivateFlow::replay(int from, NoticeSink& sink) const {
    for (std::size_t i = from > 1 ? std::size_t(from - 1) : 0; i < count_; ++i)
        sink.deliver((*chunks_[i / kChunkNotices])[i % kChunkNotices]);
}

}  // namespace simfront
