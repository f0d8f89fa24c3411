/*
 * Supplies the trader API's factory for programs linked with it and remembers the front made last,
 * so a test can reach the instance the adapter created.
 */
#include "support/null_front.h"

namespace {
NullFront* lastFront = nullptr;
}

const char* CThostFtdcTraderApi::GetApiVersion() { return "null front"; }

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char*, const bool) {
    lastFront = new NullFront();
    return lastFront;
}

NullFront* NullFront::last() { return lastFront; }

void NullFront::Release() {
    // Releasing an older front leaves a newer one registered.
    if (lastFront == this) lastFront = nullptr;
    delete this;
}

int NullFront::ReqOrderInsert(CThostFtdcInputOrderField* f, int id) {
    if (capturing_ && f != nullptr) {
        lastInsert_ = *f;
        lastRequestID_ = id;
    }
    return 0;
}
