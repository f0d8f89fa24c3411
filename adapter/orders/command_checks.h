// The checks a command passes before anything is sent for it. Each returns
// true when the command passes, and otherwise writes the refusal line, naming
// the operation, into problem.
#ifndef NUVTRADE_ORDERS_COMMAND_CHECKS_H
#define NUVTRADE_ORDERS_COMMAND_CHECKS_H

#include <cstddef>
#include <string_view>

#include "base/refusal_line.h"

enum class CommandKind { Insert, Cancel, Modify };

// "placeOrder", "cancelOrder" or "modifyOrder".
const char* operationName(CommandKind kind);
// The layout-B result code of a refused command: "20000", "20014" or "20016".
std::string_view failureCodeOf(CommandKind kind);

// The command holds at least `needed` fields.
bool holdsFields(CommandKind kind, int fieldCount, int needed, RefusalLine& problem);
// The order reference behind the local system code's marker fits OrderRef.
bool referenceFits(CommandKind kind, const char* localSystemCode, RefusalLine& problem);
// value has at most maxChars characters (the room of the record field `name`).
bool identifierFits(CommandKind kind, const char* name, const char* value, std::size_t maxChars, RefusalLine& problem);

// The problem of a command that came once stop() had begun.
void describeStopped(CommandKind kind, RefusalLine& problem);

// Refuses the command whose header block is header: the layout-B message with
// the kind's failure code, then the problem as a level-2 log line.
void refuseHeader(CommandKind kind, char* const* header, const char* problem);

// Refuses a command line before anything is sent: a layout-B message echoing
// its header block with the kind's failure code, and the problem as a level-2
// log line.
void refuseCommand(CommandKind kind, const char* orderCmd, const char* problem);

#endif
