// The contracts file: instruments mapped at start, before any download.
#ifndef NUVTRADE_REFDATA_CONTRACTS_FILE_H
#define NUVTRADE_REFDATA_CONTRACTS_FILE_H

#include <string>
#include <vector>

// Reads config/NUVContracts.cfg below the working directory and maps each
// entry with makeCodeMap(). A missing file maps nothing. Always 0.
int loadContracts();

// Splits src at every occurrence of the whole text delimit; an empty piece
// becomes null_subst. Throws the text "split: empty string" (a const char*)
// when src or delimit is empty.
std::vector<std::string> split(const std::string& src, std::string delimit, std::string null_subst);

#endif
