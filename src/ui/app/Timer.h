// SPDX-License-Identifier: GPL-3.0-or-later
// The window's timers and the seam under them. In the program a Timer is a QTimer. A test can
// install a Clock of its own instead: the timers then run on the test's time and fire when the
// test lets its time pass, and the window's worker threads answer only when the test lets them,
// so a run of the test is the same however busy the machine is.
#pragma once

#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace tilora::ui {

class Clock {
 public:
  virtual ~Clock() = default;
  // Calls `due` once, `ms` milliseconds of the clock's time from now; the number names the call
  // for Cancel (never 0).
  virtual std::uint64_t Schedule(int ms, std::function<void()> due) = 0;
  virtual void Cancel(std::uint64_t id) = 0;
  // The window's worker threads answer only when the test says (OptimalPlay::Deliver).
  virtual bool HoldsWorkers() const { return false; }
};

// The clock the window's timers use from now on; nullptr (the default) is Qt's own. Returns the
// one installed before. A timer keeps the clock it was started on until it fires or stops.
Clock* SetClock(Clock* clock);
Clock* CurrentClock();

class Timer {
 public:
  explicit Timer(std::function<void()> timeout = {});
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void OnTimeout(std::function<void()> timeout) { timeout_ = std::move(timeout); }
  void SetInterval(int ms) { interval_ = ms; }
  void SetSingleShot(bool single) { single_ = single; }
  // (Re)starts the timer: it fires `interval` milliseconds from now, and then every interval
  // unless it is single-shot.
  void Start();
  void Start(int ms) {
    interval_ = ms;
    Start();
  }
  void Stop();
  bool IsActive() const;

  // Runs `f` once after `ms` milliseconds unless `context` has gone by then.
  static void SingleShot(int ms, QObject* context, std::function<void()> f);

 private:
  void Fire();

  std::function<void()> timeout_;
  int interval_ = 0;
  bool single_ = false;
  QTimer qt_;
  Clock* clock_ = nullptr;  // the clock of the call scheduled, if any
  std::uint64_t scheduled_ = 0;
};

}  // namespace tilora::ui
