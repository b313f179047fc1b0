// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics block and the move counter, and the memo seen as a list of lines.
#include <QTextBlock>
#include <QTextCursor>

#include "solver/StatsText.h"
#include "ui/window/Form1.h"

// The block itself is the core's (tilora-solve writes the same); the window supplies the size
// and the heuristics as its controls show them at this moment.
std::vector<std::string> TForm1::StatsLines() {
  std::vector<std::string> heuristics;
  for (int i = 0; i < HeuristicsBox->count(); ++i) {
    const QListWidgetItem* item = HeuristicsBox->item(i);
    if (item->checkState() == Qt::Checked) heuristics.push_back(item->text().toStdString());
  }
  // A size the list does not hold is named by the board's own columns and rows.
  const std::string size = SizeGrp->ItemIndex() >= 0 ? SizeGrp->ItemText(SizeGrp->ItemIndex()).toStdString()
                                                     : tilora::BoardSizeName(board->ncols, board->nrows);
  return tilora::StatsLines(*board, size, heuristics, tilora::HeapBytes());
}

void TForm1::ShowStats() {
  // During a search the block comes every 1024 expansions, hundreds of times a second, and the
  // window shows the memo far less often than that: while the search runs the block is written
  // when kStatsInterval has passed since it was last written, always with the figures of the
  // moment. Once the search has ended (its goal's report comes after that) every block is
  // written.
  const std::int64_t now = tilora::Millis();
  if (board && board->searching && laststats_ && now - *laststats_ < kStatsInterval) return;
  // The whole block in one rewrite.
  std::string text;
  for (const std::string& line : StatsLines()) text += line + "\n";
  Memo1->setPlainText(QString::fromStdString(text));
  laststats_ = now;
}

void TForm1::ShowMoveCount() {
  if (board) MoveEdt->setText(QString::number(board->movecount));
}

void TForm1::ClearStatsBtnClick() { MemoClear(); }

// Every line of the memo ends with a line break, so the document's last block is the empty
// one after the last line. Text the user typed without a final line break counts as a line.
int TForm1::MemoLineCount() {
  const QTextDocument* doc = Memo1->document();
  if (doc->isEmpty()) return 0;
  const int blocks = doc->blockCount();
  return doc->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

std::string TForm1::MemoLine(int index) {
  if (index < 0 || index >= MemoLineCount()) return {};
  return Memo1->document()->findBlockByNumber(index).text().toStdString();
}

void TForm1::MemoClear() { Memo1->clear(); }

void TForm1::MemoAdd(const std::string& line) {
  QTextCursor c(Memo1->document());
  c.movePosition(QTextCursor::End);
  QString text = QString::fromStdString(line) + QLatin1Char('\n');
  if (!Memo1->document()->isEmpty() && !Memo1->document()->lastBlock().text().isEmpty())
    text.prepend(QLatin1Char('\n'));
  c.insertText(text);
}
