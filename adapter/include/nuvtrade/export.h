// Symbol visibility of the adapter library: everything is hidden but what a
// host calls.
#ifndef NUVTRADE_EXPORT_H
#define NUVTRADE_EXPORT_H

#if defined(NUVTRADE_STATIC)
#define NUVTRADE_API
#elif defined(__GNUC__)
#define NUVTRADE_API __attribute__((visibility("default")))
#else
#define NUVTRADE_API
#endif

#endif
