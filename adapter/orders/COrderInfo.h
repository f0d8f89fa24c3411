// A new-order command line cut into its fields; also the record the
// good-till-cancel store keeps (the command and three more fields).
#ifndef NUVTRADE_ORDERS_CORDER_INFO_H
#define NUVTRADE_ORDERS_CORDER_INFO_H

#include <cstdint>

#include "base/command_layout.h"
#include "orders/command_record.h"

// The fields are those of orderfield; a stored line adds the two
// good-till-cancel texts and the key.
class COrderInfo : public CommandRecord<orderfield::kStoredFields> {
public:
    explicit COrderInfo(const char* text) : CommandRecord(text) {}

    const char* getValidDate() const { return m_fields[orderfield::kValidity]; }

    // Fills m_gtcInfo1, m_gtcInfo2 and m_gtcKey from the stored fields. Returns
    // false, changing nothing, when a text is longer than its room.
    bool setGTCInfo();
    // Writes '@' back over every separator: the text is the command line again,
    // and the field accessors no longer yield single fields.
    void reverse();

    const char* text() const { return m_text.get(); }
    int textLength() const { return m_textLen; }

    char m_gtcInfo1[9] = "";
    char m_gtcInfo2[23] = "";
    int32_t m_gtcKey = 0;
};

#endif
