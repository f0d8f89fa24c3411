/*
 * Asks the running processor through compiler builtins, requiring all three features.
 */
#include "simfront/wide_compare.h"

namespace simfront {

bool wideCompareRuns() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

}  // namespace simfront
