// Symbol visibility of the adapter library: everything is hidden but what a
// host calls. On Windows the DLL exports those names; a host binds them
// through the import library, so nothing needs marking on its side.
#ifndef NUVTRADE_EXPORT_H
#define NUVTRADE_EXPORT_H

#if defined(NUVTRADE_STATIC)
#define NUVTRADE_API
#elif defined(_WIN32)
#if defined(NUVTRADE_BUILDING_ADAPTER)
#define NUVTRADE_API __declspec(dllexport)
#else
#define NUVTRADE_API
#endif
#elif defined(__GNUC__)
#define NUVTRADE_API __attribute__((visibility("default")))
#else
#define NUVTRADE_API
#endif

#endif
