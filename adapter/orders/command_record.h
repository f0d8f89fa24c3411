// What the three command records share: a copy of the command line cut into
// a table of N fields.
#ifndef NUVTRADE_ORDERS_COMMAND_RECORD_H
#define NUVTRADE_ORDERS_COMMAND_RECORD_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "orders/command_fields.h"

// Every index below N reads as a field (empty past the last one); pointers
// into the copy stay valid while the record lives. Never copied.
template <int32_t N>
class CommandRecord {
public:
    static const int32_t FIELD_CNT = N;

    // Copies text (null reads as "") and cuts it at every '@' and '&'.
    explicit CommandRecord(const char* text) {
        m_text = commandfields::copyText(text, &m_textLen);
        m_fieldCount = commandfields::cut(m_text.get(), m_textLen, m_fields, N);
    }
    CommandRecord(const CommandRecord&) = delete;
    CommandRecord& operator=(const CommandRecord&) = delete;

    // The field table; its first seven entries are the header block.
    char** getHeader() { return m_fields; }
    const char* field(int index) const { return m_fields[index]; }
    // The number of fields the text holds (may exceed FIELD_CNT).
    int fieldCount() const { return m_fieldCount; }

protected:
    ~CommandRecord() = default;

    std::unique_ptr<char[]> m_text;
    static_assert(N > 0);
    char* m_fields[std::size_t(N)];
    int m_textLen = 0;
    int m_fieldCount = 0;
};

#endif
