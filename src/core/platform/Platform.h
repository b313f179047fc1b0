// SPDX-License-Identifier: GPL-3.0-or-later
// The host seam: everything the rules and the search need from the outside world.
// The window installs a Qt implementation, the CLI a console one, tests a recorder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tilora {

// A text that does not convert to a whole number ("'%s' is not a valid integer value").
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The search's node and container memory passed its budget.
class EOutOfMemory : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // A modal message with an OK button; returns once the user has dismissed it.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal box that asks for one line of text, proposing `text`; true with the answer in
  // `text` when the user gives one, false when the user cancels or no one can be asked.
  virtual bool AskText(const std::string& /*prompt*/, std::string& /*text*/) { return false; }
  // A modal box that asks for a file to write, proposing `path`; `filter` names the kind of
  // file as Qt's file boxes take it ("CSV files (*.csv)"). True with the chosen path in `path`,
  // false when the user cancels or no one can be asked.
  virtual bool AskSaveFile(const std::string& /*title*/, const std::string& /*filter*/, std::string& /*path*/) {
    return false;
  }
  // Lets pending window events run; a no-op where there is no window.
  virtual void ProcessMessages() {}
  // Current date-time in days (fractions are the time of day).
  virtual double Now();
  // A monotonic clock in milliseconds, for intervals (how often the search lets events run).
  virtual std::int64_t Millis();
  virtual void Sleep(int ms);
  // A whole number drawn uniformly from 0 to n - 1 (0 when n < 1).
  virtual int Random(int n);
  // Seeds the generator from the clock.
  virtual void Randomize();
  // Bytes the program currently holds from its heap.
  virtual std::size_t HeapBytes();

 protected:
  std::mt19937 rng_{12345u};
};

// Installs the host's implementation and returns the previous one (never null).
Platform* SetPlatform(Platform* p);
// The platform of the calling thread: its own when a ThreadPlatform is in force on it, else the
// host's.
Platform& CurrentPlatform();

// While it lives, the calling thread has a platform of its own: a worker thread whose searches
// must neither pump the window's events nor show its message boxes installs one. Other threads
// keep the host's. Scopes nest; each ends on the thread that made it.
class ThreadPlatform {
 public:
  explicit ThreadPlatform(Platform* p);
  ~ThreadPlatform();
  ThreadPlatform(const ThreadPlatform&) = delete;
  ThreadPlatform& operator=(const ThreadPlatform&) = delete;

 private:
  Platform* previous_;
};

// Shorthands for the current platform.
inline void ShowMessage(const std::string& text) { CurrentPlatform().ShowMessage(text); }
inline bool AskText(const std::string& prompt, std::string& text) { return CurrentPlatform().AskText(prompt, text); }
inline bool AskSaveFile(const std::string& title, const std::string& filter, std::string& path) {
  return CurrentPlatform().AskSaveFile(title, filter, path);
}
inline void ProcessMessages() { CurrentPlatform().ProcessMessages(); }
inline double Now() { return CurrentPlatform().Now(); }
inline std::int64_t Millis() { return CurrentPlatform().Millis(); }
inline void Sleep(int ms) { CurrentPlatform().Sleep(ms); }
inline int Random(int n) { return CurrentPlatform().Random(n); }
inline void Randomize() { CurrentPlatform().Randomize(); }
inline std::size_t HeapBytes() { return CurrentPlatform().HeapBytes(); }

// Converts a text to a 32-bit whole number: leading blanks, an optional sign, decimal digits or
// hexadecimal after "$" or "0x"/"0X". Anything else, the empty text and values outside the
// 32-bit range throw EConvertError("'text' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);

// The same conversion without the exception; false when the text does not convert.
bool TryStrToInt(std::string_view text, std::int32_t& value);

}  // namespace tilora
