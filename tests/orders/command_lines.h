// Host command lines for the order tests: a line of N fields, empty but for
// the ones given, joined by '@'.
#ifndef NUVTRADE_TESTS_ORDERS_COMMAND_LINES_H
#define NUVTRADE_TESTS_ORDERS_COMMAND_LINES_H

#include <cstring>
#include <map>
#include <string>

#include "ThostFtdcUserApiStruct.h"
#include "refdata/code_map.h"
#include "support/copper_contract.h"

using CommandFields = std::map<int, std::string>;

inline std::string commandLine(int fieldCount, const CommandFields& fields) {
    std::string line;
    for (int i = 0; i < fieldCount; ++i) {
        if (i > 0) line += '@';
        auto it = fields.find(i);
        if (it != fields.end()) line += it->second;
    }
    return line;
}

// The header block every test command carries; field 4 is the place of the
// result code in a failure message.
inline CommandFields withHeader(const char* type, const char* localSystemCode, CommandFields fields) {
    const char* header[7] = {type, localSystemCode, "h2", "h3", "h4", "h5", "SHFE"};
    for (int i = 0; i < 7; ++i) fields.emplace(i, header[i]);
    return fields;
}

// A limit buy of 2 SQ-cu1405 at 52300, for the day, opening; fields replace.
inline std::string newOrder(const char* localSystemCode = "G123", const CommandFields& replace = {},
                            int fieldCount = 26) {
    CommandFields fields =
        withHeader("ORDER001", localSystemCode,
                   {{15, "SQ-cu1405"}, {16, "1"}, {17, "2"}, {18, "52300"}, {20, "1"}, {24, "1"}, {25, "1"}});
    for (const auto& [index, value] : replace) fields[index] = value;
    return commandLine(fieldCount, fields);
}

// A cancel of exchange order '      100234' of SQ-cu1405.
inline std::string cancelCommand(const char* localSystemCode = "G123", const CommandFields& replace = {},
                                 int fieldCount = 26) {
    CommandFields fields = withHeader("CANCEL01", localSystemCode, {{15, "      100234"}, {17, "SQ-cu1405"}});
    for (const auto& [index, value] : replace) fields[index] = value;
    return commandLine(fieldCount, fields);
}

// A modify of exchange order '      100234' to 2 at 3510.
inline std::string modifyCommand(const char* localSystemCode = "G123", const CommandFields& replace = {},
                                 int fieldCount = 27) {
    CommandFields fields = withHeader("MODIFY01", localSystemCode, {{13, "      100234"}, {20, "2"}, {21, "3510"}});
    for (const auto& [index, value] : replace) fields[index] = value;
    return commandLine(fieldCount, fields);
}

#endif
