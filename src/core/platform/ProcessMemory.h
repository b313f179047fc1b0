// The process's peak resident memory, for the figures of a search run from the command line or
// a benchmark.
#pragma once

#include <cstddef>

namespace tilora {

// Peak resident memory of the process since the last reset, in bytes.
std::size_t PeakRss();
// Starts a new peak (where the kernel allows it).
void ResetPeakRss();

}  // namespace tilora
