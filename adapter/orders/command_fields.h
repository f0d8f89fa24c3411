// Cutting a host command line into its fields.
#ifndef NUVTRADE_ORDERS_COMMAND_FIELDS_H
#define NUVTRADE_ORDERS_COMMAND_FIELDS_H

#include <memory>

namespace commandfields {

// Copies text (null reads as "") into a new buffer; *len receives its length.
std::unique_ptr<char[]> copyText(const char* text, int* len);

// Cuts text in place: each '@' or '&' becomes NUL and the field after it gets
// the next entry of fields. Fields past capacity are not cut off further (the
// last kept field ends at its separator); entries past the last field point at
// an empty text, so every index below capacity reads as a field. Returns the
// number of fields the text holds, which may exceed capacity.
int cut(char* text, int len, char** fields, int capacity);

}  // namespace commandfields

#endif
