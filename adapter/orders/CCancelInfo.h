// A cancel command line cut into its fields.
#ifndef NUVTRADE_ORDERS_CCANCEL_INFO_H
#define NUVTRADE_ORDERS_CCANCEL_INFO_H

#include "base/command_layout.h"
#include "orders/command_record.h"

// The header positions come from headerfield, the others from cancelfield. Accessors return
// pointers into the record's own text, so they must not be used after the record is gone.
class CCancelInfo : public CommandRecord<cancelfield::kCommandFields> {
public:
    explicit CCancelInfo(const char* text) : CommandRecord(text) {}

    const char* getLocalSystemCode() const { return m_fields[headerfield::kLocalSystemCode]; }
    const char* getHExchangeCode() const { return m_fields[headerfield::kExchangeID]; }
    const char* getOrderNo() const { return m_fields[cancelfield::kOrderNo]; }
    const char* getCode() const { return m_fields[cancelfield::kHostContract]; }
};

#endif
