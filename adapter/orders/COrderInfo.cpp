#include "orders/COrderInfo.h"

#include <cstdlib>
#include <cstring>

#include "orders/command_fields.h"

// The copy is made in the body: m_textLen is declared after m_text, so its
// initialiser would reset the length that copyText had written.
COrderInfo::COrderInfo(const char* text) {
    m_text = commandfields::copyText(text, &m_textLen);
    m_fieldCount = commandfields::cut(m_text.get(), m_textLen, m_fields, FIELD_CNT);
    m_gtcInfo1[0] = '\0';
    m_gtcInfo2[0] = '\0';
}

bool COrderInfo::setGTCInfo() {
    const std::size_t len1 = std::strlen(m_fields[26]);
    const std::size_t len2 = std::strlen(m_fields[27]);
    if (len1 >= sizeof m_gtcInfo1 || len2 >= sizeof m_gtcInfo2) return false;
    std::memcpy(m_gtcInfo1, m_fields[26], len1 + 1);
    std::memcpy(m_gtcInfo2, m_fields[27], len2 + 1);
    m_gtcKey = static_cast<int32_t>(std::atol(m_fields[28]));
    return true;
}

void COrderInfo::reverse() {
    for (int i = 0; i < m_textLen; ++i) {
        if (m_text[i] == '\0') m_text[i] = '@';
    }
}
