// Telling the host and the log that a command went unsent.
#ifndef NUVTRADE_ORDERS_API_FAILURE_H
#define NUVTRADE_ORDERS_API_FAILURE_H

#include <string_view>

// For a request call the front refused at once (a non-zero result): sends the
// layout-B message echoing the command's header block with the result's code
// ("20002" for -1, "20000" for -2, -3 and any result without a row of its
// own), then logs "ErrorCode=[%d], ErrorMsg=[%s]\n". header is the command's
// field table (seven or more fields). Always 0.
int handleAPIFail(int ret, char** header);

// Sends the layout-B message for header with resultCode, whole: one longer
// than its 256-byte buffer is built in a buffer of its own length.
void sendFailureMessage(char* const* header, std::string_view resultCode);

#endif
