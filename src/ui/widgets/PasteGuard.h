// SPDX-License-Identifier: GPL-3.0-or-later
// The window's two free-text boxes (the memo and the introduction) with a paste that cannot
// harm the program. Qt 6.4 crashes when it pastes a clipboard that offers no format at all (an
// empty clipboard on X11), and lays out a very long pasted line in time that grows with the
// square of its length. Both boxes therefore paste plain text only, and refuse (with a beep) a
// clipboard without text, an empty one and one too large to lay out at once.
#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;
class QTextCursor;

namespace tilora::ui {

// Most characters one paste inserts, and most characters a line may hold once the paste is in.
inline constexpr qsizetype kMaxPasteChars = 1'000'000;
inline constexpr qsizetype kMaxPastedLineChars = 20'000;

// The clipboard offers text (a format that Qt can read as text, not empty).
bool HasPastableText(const QMimeData* source);
// The plain text a paste at the cursor may insert, or a null string when the paste is refused.
QString PastableText(const QMimeData* source, const QTextCursor& at);
// Pastes into the box at its cursor, or beeps when the paste is refused.
void PastePlain(QPlainTextEdit& box, const QMimeData* source);
void PastePlain(QTextEdit& box, const QMimeData* source);

}  // namespace tilora::ui

// A text box of either kind (QPlainTextEdit or QTextEdit) with that paste.
template <typename Box>
class TPlainPaste : public Box {
 public:
  using Box::Box;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override { return tilora::ui::HasPastableText(source); }
  void insertFromMimeData(const QMimeData* source) override { tilora::ui::PastePlain(*this, source); }
};

using TPlainMemo = TPlainPaste<QPlainTextEdit>;
using TPlainRichEdit = TPlainPaste<QTextEdit>;
