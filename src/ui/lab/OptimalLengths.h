// SPDX-License-Identifier: GPL-3.0-or-later
// The optimal lengths of the run log's boards, found on a worker thread of their own one board
// at a time, oldest request first (lab/OptimalLength.h: exact up to 4X4, a bound on 5X5). Each
// answer comes back on the window's thread through a queued call; a board asked for again while
// it waits is not searched twice, and one asked for after its answer has it again at once. The destructor stops the search under way
// and waits for the worker.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lab/RunRecord.h"

namespace tilora::ui {

class OptimalLengths : public QObject {
  Q_OBJECT

 public:
  struct Tuning {
    std::size_t databasememory = 0;  // optimal::Options::maxmemory
    std::uint64_t maxnodes = 0;      // 0: the optimal solver's own choice
    std::optional<std::string> cachedir;
  };
  explicit OptimalLengths(Tuning tuning, QObject* parent = nullptr);
  ~OptimalLengths() override;

  // Asks for the board of the case (its size, goal and layout); sizes without an optimal solver
  // are not asked.
  void Ask(const lab::LabCase& board);
  // A board asked for whose answer has not come yet.
  bool Waiting() const { return waiting_ > 0; }
  // Called on the window's thread with each answer (unknown ones too: a board that cannot be
  // solved).
  std::function<void(const lab::LabCase& board, const lab::OptimalLength& length)> answered;

 private:
  void Work();
  static lab::LabCase BoardOf(const lab::LabCase& c);

  Tuning tuning_;
  // Every board asked for lately and its answer once it has come, on the window's thread.
  struct Asked {
    lab::LabCase board;
    std::optional<lab::OptimalLength> length;
  };
  std::vector<Asked> asked_;
  int waiting_ = 0;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<lab::LabCase> queue_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace tilora::ui
