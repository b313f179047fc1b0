// SPDX-License-Identifier: GPL-3.0-or-later
// A clock for tests that must not depend on how busy the machine is: the window's timers run on
// its time, which passes only when the test says (and by one millisecond at every reading, so a
// search that reads it every 1024 expansions still lets events run), and the window's workers
// answer only when the test delivers their answers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "ui/app/Timer.h"

class ManualClock : public tilora::ui::Clock {
 public:
  ManualClock() : previous_(tilora::ui::SetClock(this)) {}
  ~ManualClock() override { tilora::ui::SetClock(previous_); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  std::uint64_t Schedule(int ms, std::function<void()> due) override {
    const std::uint64_t id = ++last_;
    const Key key{now_ + std::max(ms, 0), id};
    calls_.emplace(key, std::move(due));
    keys_.emplace(id, key);
    return id;
  }
  void Cancel(std::uint64_t id) override {
    const auto k = keys_.find(id);
    if (k == keys_.end()) return;
    calls_.erase(k->second);
    keys_.erase(k);
  }
  bool HoldsWorkers() const override { return true; }

  // The time in milliseconds; each reading moves it on by one.
  std::int64_t Read() { return now_++; }
  // The time, without reading it.
  std::int64_t Time() const { return now_; }
  // The same time as a date-time in days.
  double Days() const { return 46000.0 + static_cast<double>(now_) / 86'400'000.0; }
  // Lets time pass without running anything (a sleep).
  void Pass(int ms) { now_ += std::max(ms, 0); }
  // Runs every call that has come due, in the order of their times (then of their scheduling);
  // a call may schedule others, which run too once they are due.
  void FireDue() {
    while (!calls_.empty() && calls_.begin()->first.at <= now_) {
      const auto first = calls_.begin();
      std::function<void()> due = std::move(first->second);
      keys_.erase(first->first.id);
      calls_.erase(first);
      due();
    }
  }

 private:
  struct Key {
    std::int64_t at;
    std::uint64_t id;
    bool operator<(const Key& o) const { return at != o.at ? at < o.at : id < o.id; }
  };
  tilora::ui::Clock* previous_;
  std::int64_t now_ = 0;
  std::uint64_t last_ = 0;
  std::map<Key, std::function<void()>> calls_;
  std::map<std::uint64_t, Key> keys_;
};
