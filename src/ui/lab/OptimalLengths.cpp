// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/OptimalLengths.h"

#include <algorithm>
#include <exception>

#include "lab/OptimalLength.h"
#include "optimal/Puzzle.h"
#include "platform/Platform.h"

namespace tilora::ui {

namespace {

// The worker's platform: messages are dropped, nothing pumps the window's events.
class QuietPlatform final : public Platform {
 public:
  void ShowMessage(const std::string&) override {}
};

}  // namespace

OptimalLengths::OptimalLengths(Tuning tuning, QObject* parent)
    : QObject(parent), tuning_(std::move(tuning)), worker_([this] { Work(); }) {}

OptimalLengths::~OptimalLengths() {
  {
    std::lock_guard<std::mutex> g(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

lab::LabCase OptimalLengths::BoardOf(const lab::LabCase& c) {
  lab::LabCase b;
  b.ncols = c.ncols;
  b.nrows = c.nrows;
  b.targettype = c.targettype;
  b.layout = c.layout;
  b.weight = 0;
  return b;
}

void OptimalLengths::Ask(const lab::LabCase& c) {
  if (!optimal::IsBoardSize(c.ncols, c.nrows)) return;
  const lab::LabCase board = BoardOf(c);
  const auto seen = std::find_if(asked_.begin(), asked_.end(), [&board](const Asked& a) { return a.board == board; });
  if (seen != asked_.end()) {
    if (!seen->length) return;  // its answer is on its way
    ++waiting_;
    QMetaObject::invokeMethod(
        this,
        [this, board, length = *seen->length] {
          --waiting_;
          if (answered) answered(board, length);
        },
        Qt::QueuedConnection);
    return;
  }
  // The list of boards asked stays small: a long session forgets the oldest (asked again, they
  // are searched again).
  if (asked_.size() >= 256) asked_.erase(asked_.begin());
  asked_.push_back({board, std::nullopt});
  ++waiting_;
  {
    std::lock_guard<std::mutex> g(lock_);
    queue_.push_back(board);
  }
  wake_.notify_one();
}

void OptimalLengths::Work() {
  // Messages of the solver on this thread are dropped; the window's thread shows its own.
  QuietPlatform quiet;
  const ThreadPlatform own(&quiet);
  for (;;) {
    lab::LabCase board;
    {
      std::unique_lock<std::mutex> g(lock_);
      wake_.wait(g, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      board = queue_.front();
      queue_.pop_front();
    }
    optimal::Options options;
    options.stop = &stop_;
    options.maxnodes = tuning_.maxnodes;
    options.maxmemory = tuning_.databasememory;
    options.cachedir = tuning_.cachedir;
    lab::OptimalLength length;
    try {
      length = lab::FindOptimalLength(board, options);
    } catch (const std::exception&) {
      // No memory for the database: the length stays unknown.
    }
    if (stop_) return;
    QMetaObject::invokeMethod(
        this,
        [this, board, length] {
          --waiting_;
          for (Asked& a : asked_)
            if (a.board == board) a.length = length;
          if (answered) answered(board, length);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace tilora::ui
