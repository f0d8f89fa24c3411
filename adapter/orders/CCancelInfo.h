// A cancel command line cut into its fields.
#ifndef NUVTRADE_ORDERS_CCANCEL_INFO_H
#define NUVTRADE_ORDERS_CCANCEL_INFO_H

#include <cstdint>
#include <memory>

// Every index below FIELD_CNT reads as a field (empty past the last one).
class CCancelInfo {
public:
    static const int32_t FIELD_CNT = 26;

    explicit CCancelInfo(const char* text);
    CCancelInfo(const CCancelInfo&) = delete;
    CCancelInfo& operator=(const CCancelInfo&) = delete;

    char** getHeader() { return m_fields; }
    const char* getLocalSystemCode() const { return m_fields[1]; }
    const char* getHExchangeCode() const { return m_fields[6]; }
    const char* getOrderNo() const { return m_fields[15]; }
    const char* getCode() const { return m_fields[17]; }
    int fieldCount() const { return m_fieldCount; }

private:
    std::unique_ptr<char[]> m_text;
    char* m_fields[FIELD_CNT];
    int m_fieldCount = 0;
};

#endif
