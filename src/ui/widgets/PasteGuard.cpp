// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/PasteGuard.h"

#include <QApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

namespace tilora::ui {

namespace {

// Characters of the longest line the paste leaves at the cursor's block, counted as if the
// paste replaced the selection and its first and last lines joined the text around it.
qsizetype LongestLineAfter(const QString& text, const QTextCursor& at) {
  const QTextBlock first = at.document()->findBlock(at.selectionStart());
  const QTextBlock last = at.document()->findBlock(at.selectionEnd());
  const qsizetype before = at.selectionStart() - first.position();
  const qsizetype after = last.position() + last.length() - 1 - at.selectionEnd();
  qsizetype longest = 0;
  qsizetype start = 0;
  bool firstline = true;
  for (;;) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    qsizetype line = (end < 0 ? text.size() : end) - start;
    if (firstline) line += before;
    if (end < 0) line += after;
    longest = std::max(longest, line);
    if (end < 0) return longest;
    start = end + 1;
    firstline = false;
  }
}

}  // namespace

bool HasPastableText(const QMimeData* source) {
  // No format at all: Qt's own paste would crash on it; there is nothing to paste anyway.
  return source && !source->formats().isEmpty() && source->hasText() && !source->text().isEmpty();
}

QString PastableText(const QMimeData* source, const QTextCursor& at) {
  if (!HasPastableText(source)) return {};
  QString text = source->text();
  // Line breaks of other systems become this box's own.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.isEmpty() || text.size() > kMaxPasteChars || LongestLineAfter(text, at) > kMaxPastedLineChars)
    return {};
  return text;
}

namespace {

template <typename Box>
void PasteInto(Box& box, const QMimeData* source) {
  if (box.isReadOnly()) return;
  QTextCursor cursor = box.textCursor();
  const QString text = PastableText(source, cursor);
  if (text.isNull()) {
    QApplication::beep();
    return;
  }
  cursor.insertText(text);
  box.setTextCursor(cursor);
  box.ensureCursorVisible();
}

}  // namespace

void PastePlain(QPlainTextEdit& box, const QMimeData* source) { PasteInto(box, source); }
void PastePlain(QTextEdit& box, const QMimeData* source) { PasteInto(box, source); }

}  // namespace tilora::ui
