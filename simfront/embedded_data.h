// The bundled data files (simfront/data), compiled in at build time so that a
// fresh machine needs no install step.
#ifndef NUVTRADE_SIMFRONT_EMBEDDED_DATA_H
#define NUVTRADE_SIMFRONT_EMBEDDED_DATA_H

namespace simfront {

extern const char* const kBundledInstrumentsCsv;  // data/instruments.csv
extern const char* const kBundledAccountsToml;    // data/accounts.toml
extern const char* const kBundledFrontToml;       // data/front.toml

}  // namespace simfront

#endif
