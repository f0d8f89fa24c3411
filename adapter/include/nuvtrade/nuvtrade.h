/* The adapter as a C interface, for hosts that are not written in C++ (the
 * .NET assembly NUVTradeInterface is one). It offers the operations of
 * NUVTradeInterface::NUVTradeAdapterDN on an opaque handle, and reaches the
 * host through three C function pointers that share one context pointer.
 *
 * Text is UTF-8 and always travels with its length in bytes, both ways. A text
 * the adapter hands to the host is also NUL-terminated, and valid for that call
 * only. Nothing thrown inside the adapter leaves these functions; a null handle
 * or a null text is refused with a negative NUVTRADE_E_* result and changes
 * nothing. The operation results of the facade (0 sent, -1, -2, -3 refused by
 * the trader API, -4 refused by the adapter) are passed on unchanged.
 */
#ifndef NUVTRADE_NUVTRADE_H
#define NUVTRADE_NUVTRADE_H

#include <stddef.h>
#include <stdint.h>

#include "nuvtrade/export.h"
#include "nuvtrade/host_codes.h" /* the request, event and result codes, by name */

#ifdef __cplusplus
extern "C" {
#endif

/* Raised when a function, an argument or the meaning of one changes. */
#define NUVTRADE_ABI_VERSION 1

/* Results of this interface's own; distinct from every facade result. */
#define NUVTRADE_E_NULL_HANDLE (-100)   /* the adapter handle is null */
#define NUVTRADE_E_NULL_ARGUMENT (-101) /* a text, the host record or an out pointer is null */
#define NUVTRADE_E_FAILED (-102)        /* the adapter failed inside; reported on standard error */

typedef struct nuvtrade_adapter nuvtrade_adapter;

/* The host's three methods. Each is called synchronously on the adapter's API
 * thread or on the host thread that made a request, possibly on both at once.
 * A null pointer leaves that kind of call undelivered. */
typedef void (*nuvtrade_send_string_fn)(void* context, const char* message, size_t length);
typedef void (*nuvtrade_upper_event_fn)(void* context, int32_t code, const char* text, size_t length);
typedef void (*nuvtrade_write_log_fn)(void* context, int32_t level, const char* line, size_t length);

typedef struct nuvtrade_host {
    /* Handed back unchanged on every call. Once given to nuvtrade_init it must
     * stay valid until the process ends: a later init redirects the calls, but
     * a call already under way on another thread may still use the old one. */
    void* context;
    nuvtrade_send_string_fn send_string;
    nuvtrade_upper_event_fn upper_event;
    nuvtrade_write_log_fn write_log;
} nuvtrade_host;

/* NUVTRADE_ABI_VERSION of the library that is loaded. */
NUVTRADE_API uint32_t nuvtrade_abi_version(void);

/* A new adapter whose current order id is last_order_id; null if it could not
 * be made. Nothing connects yet. */
NUVTRADE_API nuvtrade_adapter* nuvtrade_create(int32_t last_order_id);

/* Ends the adapter (the API is released if stop was not called, which waits
 * for a callback in progress on the API thread to return) and frees the
 * handle. A null handle is ignored. */
NUVTRADE_API void nuvtrade_destroy(nuvtrade_adapter* adapter);

/* Points every callback of every adapter at host (copied) and stores the
 * front address and the login data. */
NUVTRADE_API int32_t nuvtrade_init(nuvtrade_adapter* adapter, const nuvtrade_host* host, const char* upper_url,
                                   size_t upper_url_length, const char* broker_id, size_t broker_id_length,
                                   const char* user_id, size_t user_id_length, const char* password,
                                   size_t password_length);

NUVTRADE_API int32_t nuvtrade_start(nuvtrade_adapter* adapter);
NUVTRADE_API int32_t nuvtrade_stop(nuvtrade_adapter* adapter);

/* order_id (may be null) receives the order reference that was sent. */
NUVTRADE_API int32_t nuvtrade_place_order(nuvtrade_adapter* adapter, const char* command, size_t length,
                                          int32_t* order_id);
NUVTRADE_API int32_t nuvtrade_cancel_order(nuvtrade_adapter* adapter, const char* command, size_t length);
NUVTRADE_API int32_t nuvtrade_modify_order(nuvtrade_adapter* adapter, const char* command, size_t length);
NUVTRADE_API int32_t nuvtrade_req_miscellaneous(nuvtrade_adapter* adapter, int32_t code, const char* text,
                                                size_t length);

/* Writes the current order id to *order_id. */
NUVTRADE_API int32_t nuvtrade_current_order_id(nuvtrade_adapter* adapter, int32_t* order_id);

#ifdef __cplusplus
}
#endif

#endif
