/*
 * Writes an investor's settlement statement as GBK text and cuts such text into pieces for
 * sending. The statement is built line by line through one printf-style helper, with the position
 * rows made first because they also sum the margin that the funds section prints. The cutting
 * works on bytes but keeps two-byte characters whole, so each piece can be decoded by itself.
 */
#include "simfront/settlement.h"

#include "simfront/account.h"
#include "simfront/instrument.h"

#include <cstdarg>
#include <cstdio>

namespace simfront {
namespace {

// GBK texts of the statement.
constexpr const char* kTitle = "\xbd\xbb\xd2\xd7\xbd\xe1\xcb\xe3\xb5\xa5(\xb6\xa2\xca\xd0)";  // 交易结算单(盯市)
constexpr const char* kClient = "\xbf\xcd\xbb\xa7\xba\xc5";                                   // 客户号
constexpr const char* kDate = "\xc8\xd5\xc6\xda";                                             // 日期
constexpr const char* kFunds = "\xd7\xca\xbd\xf0\xd7\xb4\xbf\xf6";                            // 资金状况
constexpr const char* kPreBalance = "\xc6\xda\xb3\xf5\xbd\xe1\xb4\xe6";                       // 期初结存
constexpr const char* kEquity = "\xbf\xcd\xbb\xa7\xc8\xa8\xd2\xe6";                           // 客户权益
constexpr const char* kMargin = "\xb1\xa3\xd6\xa4\xbd\xf0\xd5\xbc\xd3\xc3";                   // 保证金占用
constexpr const char* kAvailable = "\xbf\xc9\xd3\xc3\xd7\xca\xbd\xf0";                        // 可用资金
constexpr const char* kPositions = "\xb3\xd6\xb2\xd6\xbb\xe3\xd7\xdc";                        // 持仓汇总
constexpr const char* kInstrument = "\xba\xcf\xd4\xbc";                                       // 合约
constexpr const char* kLong = "\xc2\xf2\xb3\xd6";                                             // 买持
constexpr const char* kShort = "\xc2\xf4\xb3\xd6";                                            // 卖持
constexpr const char* kPreSettle = "\xd7\xf2\xbd\xe1\xcb\xe3";                                // 昨结算
constexpr const char* kNone = "\xce\xde\xb3\xd6\xb2\xd6";                                     // 无持仓
// 本结算单由模拟前置生成，仅供测试
constexpr const char* kFooter =
    "\xb1\xbe\xbd\xe1\xcb\xe3\xb5\xa5\xd3\xc9\xc4\xa3\xc4\xe2\xc7\xb0\xd6\xc3\xc9\xfa"
    "\xb3\xc9\xa3\xac\xbd\xf6\xb9\xa9\xb2\xe2\xca\xd4";

// The attribute lets the compiler check the arguments against the format, as it does for printf:
// the format is argument 1 and the values start at 2.
std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string line(const char* format, ...) {
    // Longer text is cut to 255 bytes; the line end is added afterwards, so it is never lost.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return std::string(text) + "\r\n";
}

// Adds to `margin` instead of setting it, so the caller must start it at zero. Returns empty text
// when no holding had lots at the start.
std::string positionLines(const Investor& investor, double& margin) {
    std::string text;
    for (const auto& [id, h] : investor.holdings) {
        int longLots = h.longLeg.yesterdayAtStart;
        int shortLots = h.shortLeg.yesterdayAtStart;
        // Holdings without lots from before today get no row and add no margin.
        if (longLots == 0 && shortLots == 0) continue;
        margin += h.longLeg.yesterday.margin + h.shortLeg.yesterday.margin;
        // The widths must match those of the heading row in settlementStatement, or the columns
        // drift apart.
        text += line("%-16s|%8d|%8d|%12.2f", id.c_str(), longLots, shortLots, h.instrument->referencePrice);
    }
    return text;
}

}  // namespace

std::string settlementStatement(const std::string& broker, const std::string& tradingDay, const Investor& investor) {
    double margin = 0;
    // Has to run before the funds lines, which print the margin it sums.
    std::string positions = positionLines(investor, margin);
    std::string text;
    text += line("%40s", kTitle);
    text += line("%s: %s  %s: %s  %s: %s", "Broker", broker.c_str(), kClient, investor.id.c_str(), kDate,
                 tradingDay.c_str());
    text += line("%s", "--------------------------------------------------------");
    text += line("%s", kFunds);
    // Widths count bytes, and a GBK character takes two: the four-character label fills 8 of its
    // 12 bytes and gets 4 spaces.
    text += line("%-12s%16.2f", kPreBalance, investor.preBalance);
    text += line("%-12s%16.2f", kEquity, investor.preBalance);
    text += line("%-12s%16.2f", kMargin, margin);
    // With a balance of 1000000.00 and a margin of 120000.00 this prints 880000.00.
    text += line("%-12s%16.2f", kAvailable, investor.preBalance - margin);
    text += line("%s", "--------------------------------------------------------");
    text += line("%s", kPositions);
    text += line("%-16s|%8s|%8s|%12s", kInstrument, kLong, kShort, kPreSettle);
    text += positions.empty() ? line("%s", kNone) : positions;
    text += line("%s", "--------------------------------------------------------");
    text += line("%s", kFooter);
    return text;
}

// The pieces joined in order give the text back, and empty text gives none. `chunkBytes` must be
// at least 2: a two-byte character would not fit in 1, and `start` would stop moving.
std::vector<std::string> chunkGbk(const std::string& text, size_t chunkBytes) {
    std::vector<std::string> chunks;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size()) {
            // A byte from 0x81 up leads a two-byte character. The second byte can look like ASCII,
            // so the walk must start at a character's edge. A lead byte that ends the text counts
            // as one.
            size_t width = static_cast<unsigned char>(text[end]) >= 0x81 && end + 1 < text.size() ? 2 : 1;
            // With a limit of 4, one ASCII letter and two GBK characters split into 3 and 2 bytes,
            // as the second character would reach 5.
            if (end + width - start > chunkBytes) break;
            end += width;
        }
        chunks.push_back(text.substr(start, end - start));
        start = end;
    }
    return chunks;
}

}  // namespace simfront
