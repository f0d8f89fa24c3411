// The folder the trader API keeps its flow files in. The vendor's library
// wants it to exist before the API object is made and takes it as a prefix,
// so it is made here, with its parents, and named with its trailing
// separator.
#ifndef NUVTRADE_SESSION_FLOW_FOLDER_H
#define NUVTRADE_SESSION_FLOW_FOLDER_H

#include <string>

// path with a trailing '/' (Windows takes either separator); "" stays "".
std::string flowPathWithSeparator(const std::string& path);

// Makes the folder and the parents it lacks, owner-only (folders that exist
// are left as they are). False, with problem set, when it cannot be made or
// is not a folder. One file per platform (flow_folder_posix.cpp).
bool makeFlowFolder(const std::string& path, std::string& problem);

#endif
