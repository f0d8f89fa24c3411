// A modify command line cut into its fields.
#ifndef NUVTRADE_ORDERS_CMODIFY_INFO_H
#define NUVTRADE_ORDERS_CMODIFY_INFO_H

#include <cstdint>
#include <memory>

// Every index below FIELD_CNT reads as a field (empty past the last one).
class CModifyInfo {
public:
    static const int32_t FIELD_CNT = 27;

    explicit CModifyInfo(const char* text);
    CModifyInfo(const CModifyInfo&) = delete;
    CModifyInfo& operator=(const CModifyInfo&) = delete;

    char** getHeader() { return m_fields; }
    const char* getLocalSystemCode() const { return m_fields[1]; }
    const char* getHExchangeCode() const { return m_fields[6]; }
    const char* getOrderNo() const { return m_fields[13]; }
    const char* getModifyNumber() const { return m_fields[20]; }
    const char* getModifyPrice() const { return m_fields[21]; }
    int fieldCount() const { return m_fieldCount; }

private:
    std::unique_ptr<char[]> m_text;
    char* m_fields[FIELD_CNT];
    int m_fieldCount = 0;
};

#endif
