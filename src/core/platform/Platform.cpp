// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/MappedArray.h"

namespace tilora {

namespace {

// Used until a host installs its own: messages go to stderr, nothing blocks.
class ConsolePlatform final : public Platform {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

ConsolePlatform console;
Platform* current = &console;
thread_local Platform* t_own = nullptr;

}  // namespace

Platform* SetPlatform(Platform* p) {
  Platform* old = current;
  current = p ? p : &console;
  return old;
}

Platform& CurrentPlatform() { return t_own ? *t_own : *current; }

ThreadPlatform::ThreadPlatform(Platform* p) : previous_(t_own) { t_own = p; }
ThreadPlatform::~ThreadPlatform() { t_own = previous_; }

double Platform::Now() {
  using namespace std::chrono;
  const double secs = duration<double>(system_clock::now().time_since_epoch()).count();
  return secs / 86400.0;
}

std::int64_t Platform::Millis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Platform::Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int Platform::Random(int n) {
  if (n < 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

void Platform::Randomize() {
  const auto t = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
  rng_.seed(static_cast<std::uint32_t>(t ^ (t >> 32)));
}

std::size_t Platform::HeapBytes() {
  // malloc's own figure leaves out the search's arrays, which are mapped directly.
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd + MappedBytes();
}

}  // namespace tilora
