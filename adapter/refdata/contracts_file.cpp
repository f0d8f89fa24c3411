// Placeholder until the contracts file reader lands.
#include "refdata/contracts_file.h"

int loadContracts() { return 0; }

std::vector<std::string> split(const std::string& src, std::string, std::string) { return {src}; }
