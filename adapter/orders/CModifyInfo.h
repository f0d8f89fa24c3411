// A modify command line cut into its fields.
#ifndef NUVTRADE_ORDERS_CMODIFY_INFO_H
#define NUVTRADE_ORDERS_CMODIFY_INFO_H

#include "base/command_layout.h"
#include "orders/command_record.h"

// Header positions come from headerfield, the others from modifyfield. Quantity and price are
// returned as the command's text, not as numbers, so callers must convert them. The pointers last
// only as long as the record.
class CModifyInfo : public CommandRecord<modifyfield::kCommandFields> {
public:
    explicit CModifyInfo(const char* text) : CommandRecord(text) {}

    const char* getLocalSystemCode() const { return m_fields[headerfield::kLocalSystemCode]; }
    const char* getHExchangeCode() const { return m_fields[headerfield::kExchangeID]; }
    const char* getOrderNo() const { return m_fields[modifyfield::kOrderNo]; }
    const char* getModifyNumber() const { return m_fields[modifyfield::kQuantity]; }
    const char* getModifyPrice() const { return m_fields[modifyfield::kPrice]; }
};

#endif
