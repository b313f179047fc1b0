// SPDX-License-Identifier: GPL-3.0-or-later
// The window's creation and the four option controls: board size, goal pattern, play mode and
// the extra heuristics. The controls show the options; the board holds the copy that counts.
#include "solver/SolveCase.h"
#include "solver/Search.h"
#include "ui/window/Form1.h"

void TForm1::FormCreate() {
  SizeGrpClick();
  tilora::Randomize();
  // Qt widgets always paint into the window's back buffer first; the memo asks for nothing
  // else, so its frequent rewrites during a search do not flicker.
  Memo1->setAttribute(Qt::WA_PaintOnScreen, false);
}

void TForm1::ParityLine() {
  MemoClear();
  MemoAdd("Parity for current boardsize and target is " + std::to_string(board->targetparity));
}

void TForm1::SizeGrpClick() {
  const int index = SizeGrp->ItemIndex();
  // SizeGrp's items are the sizes in the table's order.
  if (index < 0 || index >= static_cast<int>(std::size(tilora::kBoardSizes))) return;
  MakeBoard(tilora::kBoardSizes[index].cols, tilora::kBoardSizes[index].rows);
}

void TForm1::MakeBoard(int cols, int rows) {
  if (board) {
    delete board;
    board = nullptr;
  }
  ncols = cols;
  nrows = rows;
  board = new TSliderBoard(Panel1, ncols, nrows);
  board->host = this;
  SolvedPanel->hide();
  board->OnMove = [this](tilora::SliderCore&) { Guard([this] { ShowMoveCount(); }); };
  board->OnStats = [this](tilora::SliderCore&) {
    Guard([this] {
      ShowStats();
      // The laboratory's live chart follows the search through its reports.
      if (const tilora::TSearch* search = tilora::TSearch::Running()) events.SearchReported(*search);
    });
  };
  TargetRgrpClick();
  PlayModeGrpClick();
  HeuristicsBoxClick();
  ParityLine();
  events.Replaced(tilora::ui::PositionChange::NewSize);
}

void TForm1::TargetRgrpClick() {
  EndBoardDrag();
  board->targettype = TargetRgrp->ItemIndex();
  board->ResetToTarget();
  ParityLine();
  SolvedPanel->hide();
  events.Replaced(tilora::ui::PositionChange::NewGoal);
}

void TForm1::PlayModeGrpClick() {
  board->playmode = PlayModeGrp->ItemIndex();
  if (board->playmode == 1) MemoClear();
}

void TForm1::HeuristicsBoxClick() {
  auto checked = [this](int i) {
    const QListWidgetItem* item = HeuristicsBox->item(i);
    return item && item->checkState() == Qt::Checked;
  };
  board->SetHeuristics(checked(0), checked(1), checked(2));
}

void TForm1::SelectSize(int index) {
  SizeGrp->SetItemIndex(index);
  SizeGrpClick();
}

void TForm1::SelectBoardSize(int cols, int rows) {
  if (!tilora::IsPlayableSize(cols, rows)) return;
  if (const int index = tilora::SizeIndexOf(tilora::BoardSizeOf(cols, rows)); index >= 0) {
    SelectSize(index);
    return;
  }
  // A size the list does not hold: none of its items is chosen, and a click on any of them
  // builds that size again.
  SizeGrp->ClearSelection();
  MakeBoard(cols, rows);
}

void TForm1::EndBoardDrag() {
  if (board) board->CancelDrag();
}
