// A modify command line cut into its fields.
#ifndef NUVTRADE_ORDERS_CMODIFY_INFO_H
#define NUVTRADE_ORDERS_CMODIFY_INFO_H

#include "orders/command_record.h"

class CModifyInfo : public CommandRecord<27> {
public:
    explicit CModifyInfo(const char* text) : CommandRecord(text) {}

    const char* getLocalSystemCode() const { return m_fields[1]; }
    const char* getHExchangeCode() const { return m_fields[6]; }
    const char* getOrderNo() const { return m_fields[13]; }
    const char* getModifyNumber() const { return m_fields[20]; }
    const char* getModifyPrice() const { return m_fields[21]; }
};

#endif
