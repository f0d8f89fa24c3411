// Whether the private flow may compare notices 32 bytes at a step (AVX2,
// with BMI1 and BMI2 for the changed words): asked of the processor once,
// by a platform's own means.
#ifndef NUVTRADE_SIMFRONT_WIDE_COMPARE_H
#define NUVTRADE_SIMFRONT_WIDE_COMPARE_H

namespace simfront {

bool wideCompareRuns();

}  // namespace simfront

#endif
