// A buffer check that proves a message builder never writes past its buffer.
#ifndef NUVTRADE_TESTS_REPORTS_BOUNDED_BUFFER_CHECK_H
#define NUVTRADE_TESTS_REPORTS_BOUNDED_BUFFER_CHECK_H

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Runs build(buf, size) for every size from 0 to one past the whole text, in
// a zeroed buffer followed by canary bytes: the canaries stay, the text is
// always terminated inside the buffer and is the whole text cut to fit.
inline void expectBoundedAtEverySize(const std::string& whole, const std::function<void(char*, std::size_t)>& build) {
    constexpr std::size_t kCanaryBytes = 32;
    constexpr char kCanary = '\x5a';
    for (std::size_t size = 0; size <= whole.size() + 1; ++size) {
        std::vector<char> buf(size + kCanaryBytes, kCanary);
        std::memset(buf.data(), 0, size);
        build(buf.data(), size);
        for (std::size_t i = size; i < buf.size(); ++i) ASSERT_EQ(kCanary, buf[i]) << "size " << size;
        if (size == 0) continue;
        const std::size_t length = strnlen(buf.data(), size);
        ASSERT_LT(length, size) << "size " << size;
        ASSERT_EQ(whole.substr(0, size - 1), std::string(buf.data(), length)) << "size " << size;
    }
}

#endif
