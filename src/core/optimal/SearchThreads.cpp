// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/SearchThreads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tilora::optimal {

namespace {

class Pool {
 public:
  ~Pool() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Run(int count, const std::function<void(int)>& task, const std::function<void()>& tick, double interval) {
    if (count <= 0) return;
    Round round{&task, count, {}};
    {
      std::lock_guard<std::mutex> hold(lock_);
      for (int i = 0; i < count; ++i) queue_.push_back(Job{&round, i});
      // A thread for every task waiting, made now if none is idle.
      for (std::size_t more = queue_.size() > idle_ ? queue_.size() - idle_ : 0; more > 0; --more) {
        try {
          threads_.emplace_back([this] { Loop(); });
        } catch (const std::system_error&) {
          break;  // the threads there are take the tasks in turn (this one too, if there are none)
        }
      }
    }
    wake_.notify_all();
    std::unique_lock<std::mutex> hold(lock_);
    if (threads_.empty()) {
      // No thread could be made: the tasks run here, one after another.
      while (!queue_.empty()) RunOne(hold);
      return;
    }
    const auto wait = std::chrono::duration<double>(std::clamp(interval, 0.001, 0.02));
    while (round.left > 0)
      if (!round.done.wait_for(hold, wait, [&] { return round.left == 0; })) {
        hold.unlock();
        if (tick) tick();
        hold.lock();
      }
  }

 private:
  struct Round {
    const std::function<void(int)>* task;
    int left;
    std::condition_variable done;
  };
  struct Job {
    Round* round;
    int index;
  };

  // Takes the first task waiting and runs it, with the lock let go meanwhile.
  void RunOne(std::unique_lock<std::mutex>& hold) {
    const Job job = queue_.front();
    queue_.pop_front();
    hold.unlock();
    (*job.round->task)(job.index);
    hold.lock();
    if (--job.round->left == 0) job.round->done.notify_all();
  }

  void Loop() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      ++idle_;
      wake_.wait(hold, [&] { return quit_ || !queue_.empty(); });
      --idle_;
      if (queue_.empty()) return;  // quit_
      RunOne(hold);
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool quit_ = false;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void RunOnSearchThreads(int count, const std::function<void(int)>& task, const std::function<void()>& tick,
                        double interval) {
  ThePool().Run(count, task, tick, interval);
}

}  // namespace tilora::optimal
