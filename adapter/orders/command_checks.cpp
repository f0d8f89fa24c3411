#include "orders/command_checks.h"

#include <cstring>

#include "base/CallbackWrapper.h"
#include "base/command_layout.h"
#include "orders/api_failure.h"
#include "orders/command_fields.h"
#include "orders/order_reference.h"
#include "reports/message_framing.h"

const char* operationName(CommandKind kind) {
    switch (kind) {
    case CommandKind::Insert: return "placeOrder";
    case CommandKind::Cancel: return "cancelOrder";
    case CommandKind::Modify: return "modifyOrder";
    }
    return "order command";
}

std::string_view failureCodeOf(CommandKind kind) {
    switch (kind) {
    case CommandKind::Insert: return kResultInsertFailed;
    case CommandKind::Cancel: return kResultCancelFailed;
    case CommandKind::Modify: return kResultModifyFailed;
    }
    return kResultInsertFailed;
}

bool holdsFields(CommandKind kind, int fieldCount, int needed, RefusalLine& problem) {
    if (fieldCount >= needed) return true;
    formatRefusal(problem, operationName(kind), "the command holds %d fields, the operation reads %d", fieldCount,
                  needed);
    return false;
}

bool referenceFits(CommandKind kind, const char* localSystemCode, RefusalLine& problem) {
    const std::size_t length = std::strlen(orderReference(localSystemCode));
    // The limit keeps alignOrderReference within its buffer, since its kOrderRefChars - n would
    // wrap for a longer reference. The marker is not counted: a 13-character local system code
    // leaves 12 and passes, 14 leaves 13 and fails.
    if (length <= kOrderRefChars) return true;
    // Host values in a problem are cut at 40 bytes: the line stays readable.
    formatRefusal(problem, operationName(kind), "order reference '%.40s' is %zu characters, OrderRef holds %zu",
                  orderReference(localSystemCode), length, kOrderRefChars);
    return false;
}

bool identifierFits(CommandKind kind, const char* name, const char* value, std::size_t maxChars, RefusalLine& problem) {
    const std::size_t length = std::strlen(value);
    if (length <= maxChars) return true;
    formatRefusal(problem, operationName(kind), "%s '%.40s' is %zu characters, the field holds %zu", name, value,
                  length, maxChars);
    return false;
}

void describeStopped(CommandKind kind, RefusalLine& problem) {
    formatRefusal(problem, operationName(kind), "the adapter is stopped");
}

void refuseHeader(CommandKind kind, char* const* header, const char* problem) {
    sendFailureMessage(header, failureCodeOf(kind));
    gCallbackObj.log(NUVTRADE_LOG_LEVEL, problem);
}

void refuseCommand(CommandKind kind, const char* orderCmd, const char* problem) {
    int length = 0;
    // The header entries point into this copy, so it must outlive the refuseHeader call. A null or
    // short command still fills the whole table, with empty texts.
    std::unique_ptr<char[]> text = commandfields::copyText(orderCmd, &length);
    char* header[headerfield::kCount];
    commandfields::cut(text.get(), length, header, headerfield::kCount);
    refuseHeader(kind, header, problem);
}
