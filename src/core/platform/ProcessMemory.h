// SPDX-License-Identifier: GPL-3.0-or-later
// The process's peak resident memory, for the figures of a search run from the command line or
// a benchmark.
#pragma once

#include <cstddef>

namespace tilora {

// Peak resident memory of the process since the last reset, in bytes.
std::size_t PeakRss();
// Starts a new peak (where the kernel allows it). The peak the parent process sees then starts
// again too, so only benchmarks use it.
void ResetPeakRss();
// Resident memory of the process now, in bytes (0 when it cannot be read).
std::size_t CurrentRss();

// The largest resident size of the process seen on this thread since the last reset: sampled
// whenever SampleThreadPeak is called (a run samples at its pump passes and at its end), without
// touching the process's own peak counter, so runs on several threads each keep their own.
void ResetThreadPeak();
void SampleThreadPeak();
std::size_t ThreadPeak();

}  // namespace tilora
