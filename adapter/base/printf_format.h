// The format attribute of the adapter's printf-like functions. MinGW's
// compiler reads plain "printf" as the Microsoft C runtime's formats (no
// %zu); the build uses MinGW's C99 printf (__USE_MINGW_ANSI_STDIO), whose
// formats are GNU's.
#ifndef NUVTRADE_BASE_PRINTF_FORMAT_H
#define NUVTRADE_BASE_PRINTF_FORMAT_H

#if defined(__MINGW32__)
#define NUVTRADE_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#else
#define NUVTRADE_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#endif

#endif
