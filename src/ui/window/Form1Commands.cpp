// SPDX-License-Identifier: GPL-3.0-or-later
// The play commands: Scramble, Reset, Back to starting position, Solve it, Cancel, Replay,
// and SaveStart, which keeps the starting position they return to.
#include <QApplication>
#include <chrono>

#include "solver/Search.h"
#include "solver/SolveCase.h"
#include "ui/window/Form1.h"

namespace {

// Resets a flag when the command that set it ends, however it ends.
template <typename Flag>
struct FlagScope {
  Flag& flag;
  explicit FlagScope(Flag& f) : flag(f) { flag = true; }
  ~FlagScope() { flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
};

}  // namespace

void TForm1::SaveStart() {
  if (board) startcells = board->cells;
}

void TForm1::ScrambleBtnClick() {
  EndBoardDrag();
  FlagScope busy(scrambling_);
  const int wanted = UpDown1->value();
  {
    SizeGrp->setEnabled(false);
    board->BeginFast();
    struct Restore {
      TForm1& f;
      ~Restore() {
        f.board->EndFast();
        f.SizeGrp->setEnabled(true);
      }
    } restore{*this};

    // Direction codes (the rules' directions): the way the blank travels. A draw that leaves the
    // board or reverses the last move made is refused and costs nothing but the draw.
    int made = 0;
    int last = -1;
    while (made < wanted) {
      const int d = tilora::Random(4);
      if (last >= 0 && d == tilora::OppositeOf(last)) continue;
      const int cell = tilora::Neighbour(board->blankpos, d, board->ncols, board->nrows);
      if (cell < 0) continue;
      if (!board->MoveTile(cell)) break;  // only a tile still sliding refuses; none can here
      ++made;
      last = d;
    }
  }
  board->movecount = 0;
  ShowMoveCount();
  SaveStart();
  SolvedPanel->hide();
  ShowStats();
  events.Replaced(tilora::ui::PositionChange::Scramble);
}

void TForm1::ResetBtnClick() {
  EndBoardDrag();
  board->ResetToTarget();
  cheatcount = 0;
  paritycount = 0;
  SolvedPanel->hide();
  board->playmode = PlayModeGrp->ItemIndex();
  ShowStats();
  events.Replaced(tilora::ui::PositionChange::Reset);
}

void TForm1::StartOverBtnClick() {
  EndBoardDrag();
  board->EndFast();
  SizeGrp->setEnabled(true);
  board->playmode = PlayModeGrp->ItemIndex();
  // A saved position of another board size (the size changed since it was saved) is left
  // alone, like an empty one: the board stays as it is.
  if (!startcells.empty() && startcells.size() == board->cells.size()) board->SetLayout(startcells);
  board->movecount = 0;
  board->replaystep = 0;
  ShowMoveCount();
  ShowStats();
  events.Replaced(tilora::ui::PositionChange::BackToStart);
}

void TForm1::SolveBtnClick() {
  if (tilora::RefuseOnParity(*board)) return;
  // A board larger than the weighted search takes is told so, before anything has changed.
  if (!tilora::SearchCovers(board->ncols, board->nrows)) {
    tilora::ShowMessage("Solve it does not take a board of this size (" +
                        tilora::BoardSizeName(board->ncols, board->nrows) + ")");
    return;
  }
  // Throws the conversion error before anything has changed.
  const std::int32_t typed = tilora::StrToInt(WeightEdt->text().toStdString());
  if (typed == 0) WeightEdt->setText(QStringLiteral("1"));
  tilora::PrepareSolve(*board, tilora::SolveWeight(typed));

  // Cancel during the search stops it through Tag; once its solution plays, Cancel stops the
  // playing at the next move.
  BeginBusy(tilora::ui::Work::Search, [this] {
    if (board) board->stopplaying = true;
  });
  // What the laboratory's run log keeps of the solve.
  tilora::ui::SolveRun run;
  run.start = board->cells;
  run.ncols = board->ncols;
  run.nrows = board->nrows;
  run.targettype = board->targettype;
  run.weight = board->weight;
  run.uselinear = board->uselinear;
  run.uselastmoves = board->uselastmoves;
  run.usecorner = board->usecorner;
  const auto t0 = std::chrono::steady_clock::now();
  const auto ended = [&](tilora::ui::SolveEnd end) {
    run.end = end;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  try {
    if (tilora::RefuseSolved(*board)) {
      ended(tilora::ui::SolveEnd::AlreadySolved);
    } else {
      SaveStart();
      const bool found = tilora::SolveToGoal(*board);
      ended(found            ? tilora::ui::SolveEnd::Solved
            : board->Tag != 0 ? tilora::ui::SolveEnd::Cancelled
            : board->maxexpansions > 0 && board->stats.loops >= board->maxexpansions
                ? tilora::ui::SolveEnd::NodeBudget
                : tilora::ui::SolveEnd::Exhausted);
    }
  } catch (const tilora::EOutOfMemory&) {
    SolveRestore();
    ended(tilora::ui::SolveEnd::MemoryBudget);
    if (board && !closing_) events.SolveItEnded(run);
    throw;
  } catch (...) {
    SolveRestore();
    throw;
  }
  SolveRestore();
  if (!closing_) events.SolveItEnded(run);
}

// Runs however the solve ended; nothing here may throw while an error is on its way out.
void TForm1::SolveRestore() {
  EndBusy();
  try {
    ShowStats();
  } catch (...) {
  }
}

bool TForm1::BeginBusy(tilora::ui::Work work, std::function<void()> cancel) {
  if (busy_) return false;
  busy_ = work;
  cancelbusy_ = std::move(cancel);
  events.SetBusy(work, true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CancelBtn->show();
  SolvedPanel->hide();
  BtnGroup->setEnabled(false);
  SolveBtn->setEnabled(false);
  return true;
}

// Nothing here may throw: it runs while an error of the work may be on its way out.
void TForm1::EndBusy() {
  if (!busy_) return;
  const tilora::ui::Work work = *busy_;
  busy_.reset();
  cancelbusy_ = nullptr;
  // A solution stopped by Cancel is over; the next one plays (a closed window plays none).
  if (board && !closing_) board->stopplaying = false;
  events.SetBusy(work, false);
  CancelBtn->hide();
  SolvedPanel->show();
  QApplication::restoreOverrideCursor();
  BtnGroup->setEnabled(true);
  SolveBtn->setEnabled(true);
}

void TForm1::CancelBtnClick() {
  if (board) board->Tag = 1;
  // The work holding the window stops too: a found solution being played, Solve optimally.
  if (const std::function<void()> cancel = cancelbusy_) cancel();
}

void TForm1::ReplayBtnClick() {
  // No solution found on this board yet, or the saved start is not the one the solution was
  // played from (a later solve was cancelled, an exchange or a click saved another): nothing to
  // replay.
  if (board->solutionpath.size() < 2) return;
  if (board->replaystep == 0 && startcells != board->solutionstart) return;
  FlagScope busy(replaying_);
  if (board->replaystep == 0) {
    StartOverBtnClick();
    tilora::ProcessMessages();  // let the restored board be drawn before the first move
    if (closing_) return;
    tilora::Sleep(500);
    board->replaystep = 1;
    board->playmode = 2;
  }
  const int steps = static_cast<int>(board->solutionpath.size());
  if (board->replaystep < 1 || board->replaystep >= steps) {
    board->replaystep = 0;
    return;
  }
  // A cell that is not next to the blank (the board changed in the middle of the replay) moves
  // nothing.
  board->MoveTile(board->solutionpath[static_cast<std::size_t>(board->replaystep)]);
  if (board->IsSolved()) tilora::ShowMessage("Replay complete");
  board->replaystep = (board->replaystep + 1) % steps;
  if (board->replaystep == 0) board->playmode = PlayModeGrp->ItemIndex();
}
