// A new-order command line cut into its fields; also the record the
// good-till-cancel store keeps (the command and three more fields).
#ifndef NUVTRADE_ORDERS_CORDER_INFO_H
#define NUVTRADE_ORDERS_CORDER_INFO_H

#include <cstdint>

#include "orders/command_record.h"

// Fields: 1 local system code, 15 host contract code, 16 direction, 17
// quantity, 18 limit price, 20 price type, 23 trigger price, 24 validity,
// 25 offset; a stored line adds 26, 27 (good-till-cancel texts) and 28 (key).
class COrderInfo : public CommandRecord<29> {
public:
    explicit COrderInfo(const char* text) : CommandRecord(text) {}

    const char* getValidDate() const { return m_fields[24]; }

    // Fills m_gtcInfo1, m_gtcInfo2 and m_gtcKey from fields 26 to 28. Returns
    // false, changing nothing, when field 26 or 27 is longer than its room.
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
