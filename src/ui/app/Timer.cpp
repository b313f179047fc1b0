// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/Timer.h"

namespace tilora::ui {

namespace {
Clock* t_clock = nullptr;
}  // namespace

Clock* SetClock(Clock* clock) {
  Clock* old = t_clock;
  t_clock = clock;
  return old;
}

Clock* CurrentClock() { return t_clock; }

Timer::Timer(std::function<void()> timeout) : timeout_(std::move(timeout)) {
  QObject::connect(&qt_, &QTimer::timeout, [this] { Fire(); });
}

Timer::~Timer() { Stop(); }

void Timer::Start() {
  Stop();
  clock_ = CurrentClock();
  if (!clock_) {
    qt_.setSingleShot(single_);
    qt_.start(interval_);
    return;
  }
  scheduled_ = clock_->Schedule(interval_, [this] {
    scheduled_ = 0;
    Fire();
  });
}

void Timer::Stop() {
  qt_.stop();
  if (clock_ && scheduled_ != 0) clock_->Cancel(scheduled_);
  scheduled_ = 0;
  clock_ = nullptr;
}

bool Timer::IsActive() const { return qt_.isActive() || scheduled_ != 0; }

void Timer::Fire() {
  // A repeating timer on a test's clock is scheduled again before its handler runs, as a
  // QTimer is; the handler may stop or restart it.
  if (clock_ && !single_) {
    Clock* clock = clock_;
    scheduled_ = clock->Schedule(interval_, [this] {
      scheduled_ = 0;
      Fire();
    });
  } else if (clock_) {
    clock_ = nullptr;
  }
  if (timeout_) timeout_();
}

void Timer::SingleShot(int ms, QObject* context, std::function<void()> f) {
  Clock* clock = CurrentClock();
  if (!clock) {
    QTimer::singleShot(ms, context, std::move(f));
    return;
  }
  clock->Schedule(ms, [guard = QPointer<QObject>(context), f = std::move(f)] {
    if (guard) f();
  });
}

}  // namespace tilora::ui
