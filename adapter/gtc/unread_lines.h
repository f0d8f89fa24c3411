// The lines of the GTC file that the store could not hold as records. They are
// kept as read, so that writing the file back loses nothing of it.
#ifndef NUVTRADE_GTC_UNREAD_LINES_H
#define NUVTRADE_GTC_UNREAD_LINES_H

#include <string>
#include <vector>

namespace gtcfile {

// In file order; used only inside start and stop (no lock).
std::vector<std::string>& unreadLines();

}  // namespace gtcfile

#endif
