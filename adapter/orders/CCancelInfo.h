// A cancel command line cut into its fields.
#ifndef NUVTRADE_ORDERS_CCANCEL_INFO_H
#define NUVTRADE_ORDERS_CCANCEL_INFO_H

#include "orders/command_record.h"

class CCancelInfo : public CommandRecord<26> {
public:
    explicit CCancelInfo(const char* text) : CommandRecord(text) {}

    const char* getLocalSystemCode() const { return m_fields[1]; }
    const char* getHExchangeCode() const { return m_fields[6]; }
    const char* getOrderNo() const { return m_fields[15]; }
    const char* getCode() const { return m_fields[17]; }
};

#endif
