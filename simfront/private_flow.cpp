#include "simfront/private_flow.h"

#include <cstddef>

namespace simfront {

const Notice &PrivateFlow::append(Notice notice)
{
    notice.flowSequence = int(notices_.size()) + 1;
    notices_.push_back(notice);
    return notices_.back();
}

void PrivateFlow::replay(int from, NoticeSink &sink) const
{
    for (std::size_t i = from > 1 ? std::size_t(from - 1) : 0; i < notices_.size(); ++i)
        sink.deliver(notices_[i]);
}

} // namespace simfront
