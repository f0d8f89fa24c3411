// Run at configure time against a trader API SDK folder: prints the SDK
// library's GetApiVersion text as a C++ string literal, for the adapter to
// compare with the library it finds at start.
#include "ThostFtdcTraderApi.h"
#include "sdk_version_literal.h"

int main() { return printVersionLiteral(CThostFtdcTraderApi::GetApiVersion()); }
