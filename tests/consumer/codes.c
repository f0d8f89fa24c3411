/* The installed C headers compile as C: what a host in another language
 * builds its bindings from. */
#include <nuvtrade/host_codes.h>
#include <nuvtrade/nuvtrade.h>

int consumer_login_request(void) { return NUVTRADE_REQUEST_LOGIN; }
