// Writing a message body field by field: each field after the first is
// preceded by one '@', so a body of N fields holds N - 1 separators.
#ifndef NUVTRADE_REPORTS_BODY_FIELDS_H
#define NUVTRADE_REPORTS_BODY_FIELDS_H

#include <cstdint>
#include <string_view>

#include "refdata/CodeBean.h"
#include "reports/message_framing.h"
#include "reports/message_writer.h"

// Writer is MessageWriter (bounded, for any buffer) or ProvenWriter (for a
// buffer its size proof covers).
template <class Writer>
class BodyFields {
public:
    explicit BodyFields(Writer& writer) : w_(writer) {}

    void text(std::string_view value) {
        next();
        w_.append(value);
    }
    template <std::size_t N>
    void field(const char (&value)[N]) {
        next();
        w_.field(value);
    }
    void code(char value) {
        next();
        w_.put(value);
    }
    void whole(int32_t value) {
        next();
        w_.whole(value);
    }
    void price(double value) {
        next();
        w_.price(value);
    }
    void date(std::string_view frontDate) {
        next();
        char out[10];
        w_.append(std::string_view(out, formatDate(out, frontDate)));
    }
    // 'G' and the order reference without its leading spaces and zeros.
    void localSystemCode(std::string_view orderRef) {
        next();
        w_.put('G');
        w_.append(significantOrderRef(orderRef));
    }
    void empty(int count = 1) {
        for (int i = 0; i < count; ++i) next();
    }
    // The contract's host code when the code map knows it, else the front's code.
    template <class Record>
    void contract(const CodeBean* bean, const Record& record) {
        if (bean != nullptr) return field(bean->qbCode);
        field(record.InstrumentID);
    }

private:
    void next() {
        if (!first_) w_.put('@');
        first_ = false;
    }

    Writer& w_;
    bool first_ = true;
};

#endif
