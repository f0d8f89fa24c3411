/* The codes a host and the adapter exchange, each named once: the
 * miscellaneous request codes, the event codes, the log level, the message
 * types and result codes of the host messages, the field counts of the
 * commands and of the report bodies, and what a request call returns. The
 * adapter, its demo hosts and the managed facade's constants
 * (NUVTradeInterface.HostCodes, checked against this file by its tests) all
 * read them from here. Plain C, for the C interface's users too.
 */
#ifndef NUVTRADE_HOST_CODES_H
#define NUVTRADE_HOST_CODES_H

/* reqMiscellaneous codes. A query's record events carry its code, and its end
 * event that code plus one. Any other code sends nothing and returns 0. */
#define NUVTRADE_REQUEST_LOGIN 10        /* "user,password" */
#define NUVTRADE_REQUEST_INSTRUMENTS 100 /* the text is not read */
#define NUVTRADE_REQUEST_POSITIONS 102   /* a host contract code, or "" for every position */
#define NUVTRADE_REQUEST_ACCOUNT 104     /* the text is not read */

/* onUpperEvent codes. */
#define NUVTRADE_EVENT_CONNECTED 0
#define NUVTRADE_EVENT_DISCONNECTED 1
#define NUVTRADE_EVENT_LOGGED_IN 3
#define NUVTRADE_EVENT_LOGIN_FAILED 4
#define NUVTRADE_EVENT_SETTLEMENT_CONFIRMED 98
#define NUVTRADE_EVENT_INSTRUMENT 100
#define NUVTRADE_EVENT_INSTRUMENTS_END 101
#define NUVTRADE_EVENT_POSITION 102
#define NUVTRADE_EVENT_POSITIONS_END 103
#define NUVTRADE_EVENT_ACCOUNT 104
#define NUVTRADE_EVENT_ACCOUNT_END 105

/* The level of every writeLog line. */
#define NUVTRADE_LOG_LEVEL 2

/* Field 0 of a command and of an answer's header. */
#define NUVTRADE_MESSAGE_ORDER "ORDER001"
#define NUVTRADE_MESSAGE_CANCEL "CANCEL01"
#define NUVTRADE_MESSAGE_MODIFY "MODIFY01"
#define NUVTRADE_MESSAGE_TRADE "FILCST01"

/* Field 4 of an answer's header, or of a refused command's echo. */
#define NUVTRADE_RESULT_OK "00000"
#define NUVTRADE_RESULT_INSERT_FAILED "20000"
#define NUVTRADE_RESULT_NETWORK_FAILED "20002"
#define NUVTRADE_RESULT_CANCEL_FAILED "20014"
#define NUVTRADE_RESULT_MODIFY_FAILED "20016"

/* Fields of a command line, header block included. */
#define NUVTRADE_ORDER_COMMAND_FIELDS 26
#define NUVTRADE_CANCEL_COMMAND_FIELDS 26
#define NUVTRADE_MODIFY_COMMAND_FIELDS 27

/* Fields of a report's body, after the header's 0x01 byte. */
#define NUVTRADE_ORDER_BODY_FIELDS 27
#define NUVTRADE_CANCEL_BODY_FIELDS 19
#define NUVTRADE_TRADE_BODY_FIELDS 21

/* What placeOrder and reqMiscellaneous return (cancelOrder and modifyOrder
 * always return 0): sent, or refused by the trader API (not connected, too
 * many requests in flight, over the per-second rate) or by the adapter itself
 * (nothing sent; a log line says why). */
#define NUVTRADE_CALL_SENT 0
#define NUVTRADE_CALL_NOT_CONNECTED (-1)
#define NUVTRADE_CALL_TOO_MANY_IN_FLIGHT (-2)
#define NUVTRADE_CALL_OVER_RATE (-3)
#define NUVTRADE_CALL_REFUSED (-4)

#endif
