/*
 * Counts the set bits of the process's affinity mask, giving 1 when the call fails or none is set.
 */
#include "usable_cpus.h"

#include <windows.h>

#include <bit>

namespace nuvtrade {

int usableCpus() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
    const int count = std::popcount(static_cast<unsigned long long>(process));
    return count > 0 ? count : 1;
}

}  // namespace nuvtrade
