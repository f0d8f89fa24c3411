#include "orders/COrderInfo.h"

#include <algorithm>
#include <cstring>

#include "base/number_reading.h"

bool COrderInfo::setGTCInfo() {
    const std::size_t len1 = std::strlen(m_fields[orderfield::kGtcInfo1]);
    const std::size_t len2 = std::strlen(m_fields[orderfield::kGtcInfo2]);
    // Both lengths are checked before either copy, so a refusal changes nothing. The rooms include
    // the NUL: 8 and 22 bytes fit, 9 or 23 do not.
    if (len1 >= sizeof m_gtcInfo1 || len2 >= sizeof m_gtcInfo2) return false;
    std::memcpy(m_gtcInfo1, m_fields[orderfield::kGtcInfo1], len1 + 1);
    std::memcpy(m_gtcInfo2, m_fields[orderfield::kGtcInfo2], len2 + 1);
    m_gtcKey = readWhole(m_fields[orderfield::kGtcKey]);
    return true;
}

void COrderInfo::reverse() { std::replace(m_text.get(), m_text.get() + m_textLen, '\0', '@'); }
