// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks posted to the window from another thread, each stamped with the time it was posted, and
// the delay until the click's handler has run: the window's input delay as a user meets it.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <vector>

namespace tilora::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The q-quantile of the figures (0 for none).
inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// A click posted from another thread; carries the time it was posted.
class PostedClick : public QEvent {
 public:
  static QEvent::Type Kind() {
    static const int kind = QEvent::registerEventType();
    return static_cast<QEvent::Type>(kind);
  }
  explicit PostedClick(Clock::time_point at) : QEvent(Kind()), posted(at) {}
  Clock::time_point posted;
};

// Receives the posted clicks on the window's thread and clicks the control with them, as the
// mouse press and release a user makes; then takes the delay when the click's handler is done.
class ClickRelay : public QObject {
 public:
  explicit ClickRelay(QPushButton* target) : target_(target) {
    QObject::connect(target_, &QPushButton::clicked, this, [this] {
      if (pending_ != Clock::time_point{}) {
        delays.push_back(Ms(Clock::now() - pending_));
        posted.push_back(pending_);
      }
      pending_ = {};
    });
  }
  bool event(QEvent* e) override {
    if (e->type() != PostedClick::Kind()) return QObject::event(e);
    pending_ = static_cast<PostedClick*>(e)->posted;
    const QPointF at = QPointF(target_->rect().center());
    const QPointF global = QPointF(target_->mapToGlobal(target_->rect().center()));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target_, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target_, &release);
    pending_ = {};
    return true;
  }
  std::vector<double> delays;
  std::vector<Clock::time_point> posted;  // when each click of `delays` was posted

 private:
  QPushButton* target_;
  Clock::time_point pending_{};
};

}  // namespace tilora::bench
