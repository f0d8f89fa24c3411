// The C library's number formats as the host's layout writes them: "%g" with
// an exponent of at least three digits (1234567.0 is "1.23457e+006"), "%d".
// The benchmarks compare the adapter's output with these before timing.
#ifndef NUVTRADE_BENCH_C_FORMATS_H
#define NUVTRADE_BENCH_C_FORMATS_H

#include <string>

namespace cformat {

// snprintf's "%g", its exponent widened to three digits.
std::string g(double value);
// snprintf's "%d".
std::string d(int value);
// snprintf's "%f".
std::string f(double value);

}  // namespace cformat

#endif
