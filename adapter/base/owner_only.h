// Whether a file that holds a secret can be read by others than its owner:
// on Linux by its mode bits (owner_only_posix.cpp), on Windows by its ACL
// (owner_only_win32.cpp), where the owner, SYSTEM and the Administrators
// group may read it and anyone else named with read rights (Users, Everyone,
// Authenticated Users, another account, or no ACL at all) counts as others.
#ifndef NUVTRADE_BASE_OWNER_ONLY_H
#define NUVTRADE_BASE_OWNER_ONLY_H

#include <string>

namespace owneronly {

// Empty when only the owner may read path, or it cannot be looked at;
// otherwise a warning that says who else may read it and how to mend it.
std::string othersMayRead(const char* path);

}  // namespace owneronly

#endif
