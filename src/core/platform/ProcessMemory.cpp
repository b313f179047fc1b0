// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace tilora {

std::size_t PeakRss() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return static_cast<std::size_t>(std::stoull(line.substr(6))) * 1024;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<std::size_t>(ru.ru_maxrss) * 1024;
}

std::size_t CurrentRss() {
  // The second field of statm is the resident size in pages.
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  const long page = sysconf(_SC_PAGESIZE);
  if (!(statm >> size >> resident) || page <= 0) return 0;
  return resident * static_cast<std::size_t>(page);
}

namespace {
thread_local std::size_t t_peak = 0;
}  // namespace

void ResetThreadPeak() {
  t_peak = 0;
  SampleThreadPeak();
}

void SampleThreadPeak() {
  const std::size_t rss = CurrentRss();
  if (rss > t_peak) t_peak = rss;
}

std::size_t ThreadPeak() { return t_peak; }

void ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  if (clear) clear << "5";
}

}  // namespace tilora
