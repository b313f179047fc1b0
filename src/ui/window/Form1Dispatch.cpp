// SPDX-License-Identifier: GPL-3.0-or-later
// How events reach the window's handlers: the key preview, and the rule that holds a command
// that changes the board back while tiles are moving.
//
// Animated moves (a tile click, a replay step, a solution being played) and the search let
// pending events run, so a click on Reset or a new size could otherwise run in the middle of a
// slide, place tiles under it or free the board it is moving. Such a command waits in pending_
// and runs, in the order the user gave them, as soon as nothing that moves tiles is under way
// and no modal box is open. Cancel, Clear statistics, the heuristics, P and the tabs act at once.
#include <QApplication>
#include <QKeyEvent>
#include <QThread>

#include "ui/window/Form1.h"

bool TForm1::MovesUnderWay() const { return (board && board->sliding) || events.Busy(); }

// The C key exchanges tiles during a search (the search works on its own copy), but not while
// a tile slides or a command that moves tiles is under way: a replay, a scramble, a solution
// being played.
bool TForm1::CheatKeyMustWait() const {
  return (board && (board->sliding || board->playing)) || replaying_ || scrambling_;
}

void TForm1::Command(const std::function<void()>& handler) {
  if (closing_) return;
  if (MovesUnderWay() || !pending_.empty()) {
    Defer(handler);
    return;
  }
  Guard(handler);
}

void TForm1::Defer(const std::function<void()>& handler) {
  if (closing_) return;
  pending_.push_back(handler);
  if (!defertimer_.IsActive()) defertimer_.Start();
}

void TForm1::RunDeferred() {
  if (closing_) {
    pending_.clear();
    return;
  }
  while (!pending_.empty()) {
    // A modal box (a message, a context menu) runs its own event loop; whatever opened it is
    // still on the stack, so the command waits until the box has closed.
    if (runningdeferred_ || MovesUnderWay() || QThread::currentThread()->loopLevel() > 1) {
      defertimer_.Start();
      return;
    }
    std::function<void()> handler = std::move(pending_.front());
    pending_.pop_front();
    runningdeferred_ = true;
    Guard(handler);
    runningdeferred_ = false;
    if (closing_) {
      pending_.clear();
      return;
    }
  }
}

// Key preview: a key event goes to the focused widget and, when that widget ignores it, on to
// its parents, and the application's filter sees every one of those deliveries. The key is
// handed to FormKeyPress at its first delivery only, and is never stopped.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || closing_) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  // Tab and Backtab move the focus, and a key held with Ctrl is a shortcut (Ctrl+Z, Ctrl+C, ...,
  // whose text is a control character or, from some sources, the plain letter): none of them is
  // a character typed into the window.
  if (text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
      (key->modifiers() & Qt::ControlModifier))
    return false;
  auto* previous = qobject_cast<QWidget*>(lastkeyreceiver_.data());
  const bool passedon = event == lastkey_ && previous && w != previous && w->isAncestorOf(previous) &&
                        w != QApplication::focusWidget();
  if (passedon) return false;
  lastkey_ = event;
  lastkeyreceiver_ = watched;
  for (const QChar c : text) {
    if (c.toUpper() == QLatin1Char('C') && (CheatKeyMustWait() || !pending_.empty()))
      Defer([this, c] { FormKeyPress(c); });
    else
      Guard([this, c] { FormKeyPress(c); });
  }
  return false;
}
