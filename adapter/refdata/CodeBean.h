// One mapped instrument: the exchange's names and the host's.
#ifndef NUVTRADE_REFDATA_CODE_BEAN_H
#define NUVTRADE_REFDATA_CODE_BEAN_H

// Every field is a NUL-terminated text; the record is zero-filled first.
struct CodeBean {
    char exchangeID[8];     // "SHFE", "DCE", "CZCE" or "CFFEX"
    char productID[16];     // instrument code less its year-month ending
    char instrumentID[16];  // exchange instrument code, at most 15 characters
    char qbProductID[16];   // exchange prefix + productID
    char qbCode[24];        // the host code, e.g. "SQ-cu1405"
};

#endif
