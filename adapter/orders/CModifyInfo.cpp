/*
 * Copies a modify command's text and cuts that copy into fields.
 */
#include "orders/CModifyInfo.h"

#include "orders/command_fields.h"

CModifyInfo::CModifyInfo(const char* text) {
    int len = 0;
    m_text = commandfields::copyText(text, &len);
    m_fieldCount = commandfields::cut(m_text.get(), len, m_fields, FIELD_CNT);
}
