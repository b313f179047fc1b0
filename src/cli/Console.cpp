// SPDX-License-Identifier: GPL-3.0-or-later
#include "Console.h"

#include <chrono>
#include <cstdio>

#include "platform/ProcessMemory.h"

namespace tilora::cli {

namespace {

thread_local std::string* t_buffer = nullptr;
thread_local std::chrono::steady_clock::time_point t_lastsample{};

std::atomic<bool> g_stop{false};

}  // namespace

void ErrorLine(const std::string& line) {
  if (t_buffer) {
    *t_buffer += line;
    *t_buffer += '\n';
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void ConsolePlatform::ShowMessage(const std::string& text) {
  std::string line = text;
  for (char& ch : line)
    if (ch == '\n' || ch == '\r') ch = ' ';
  ErrorLine(line);
}

void ConsolePlatform::ProcessMessages() {
  if (g_stop.load(std::memory_order_relaxed)) throw EStopped();
  // The search pumps every 10 ms or so; reading the resident size costs a few microseconds.
  const auto now = std::chrono::steady_clock::now();
  if (now - t_lastsample >= std::chrono::milliseconds(20)) {
    t_lastsample = now;
    SampleRss();
  }
}

CaseBuffer::CaseBuffer(std::string* buffer) : previous_(t_buffer) { t_buffer = buffer; }
CaseBuffer::~CaseBuffer() { t_buffer = previous_; }

std::atomic<bool>& StopRequested() { return g_stop; }

void ResetCasePeak() { ResetThreadPeak(); }
void SampleRss() { SampleThreadPeak(); }
std::size_t CasePeak() { return ThreadPeak(); }

}  // namespace tilora::cli
