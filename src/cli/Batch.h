// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of cases: read whole before any runs, run one after another or on several threads,
// and printed in the order of the file, one JSON object a line.
#pragma once

#include <string>

#include "Case.h"

namespace tilora::cli {

// jobs: cases run at once (0: one per core). Each case gets an equal share of the memory
// budget (optimal cases share their databases and the whole budget); a case that runs out of its
// share runs again with the whole budget, alone, after the others, so that the output is the one
// job's (apart from seconds and peak_rss_bytes). Returns the exit code: 2
// when a case stopped on an error or an optimal case ran out of its node budget, else 1 when
// one was not solved, else 0; kInterruptedCode when Ctrl-C stopped it, after the lines of the
// cases finished before. A failed write of the output stops the batch (EWriteFailed passes on).
int RunBatch(const std::string& file, const RunSettings& settings, int jobs);

}  // namespace tilora::cli
