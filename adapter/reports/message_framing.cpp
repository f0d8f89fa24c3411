/*
 * Builds the two host message layouts and rewrites front dates. Both message builders go through a
 * MessageWriter, which cuts an overlong text but still counts it whole, so the returned length
 * tells the caller about the cut.
 */
#include "reports/message_framing.h"

#include "base/command_layout.h"
#include "reports/message_writer.h"

std::size_t makeHeader(char* buf, std::size_t size, std::string_view type, std::string_view orderRef,
                       std::string_view resultCode) {
    MessageWriter w(buf, size);
    writeHeader(w, type, orderRef, resultCode);
    return w.needed();
}

std::size_t makeErrorMessage(char* buf, std::size_t size, char* const* header, std::string_view resultCode) {
    MessageWriter w(buf, size);
    for (int i = 0; i < headerfield::kCount; ++i) {
        if (i > 0) w.append("@");
        w.append(i == headerfield::kResult ? resultCode : header[i]);
    }
    w.append("&");
    return w.needed();
}

std::size_t formatDate(char* dest, std::string_view frontDate) {
    if (frontDate.size() != 8) {
        const std::size_t n = frontDate.size() < 8 ? frontDate.size() : 8;
        for (std::size_t i = 0; i < n; ++i) dest[i] = frontDate[i];
        return n;
    }
    const char* d = frontDate.data();
    // "20240315" becomes "2024-03-15"; only the length is checked, so any eight characters are
    // split this way.
    const char out[10] = {d[0], d[1], d[2], d[3], '-', d[4], d[5], '-', d[6], d[7]};
    for (std::size_t i = 0; i < 10; ++i) dest[i] = out[i];
    return 10;
}
