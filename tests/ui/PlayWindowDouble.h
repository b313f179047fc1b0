// SPDX-License-Identifier: GPL-3.0-or-later
// A small window of the test's own for the features around the board: a page control with a Play
// page, the board's template and one board on it, the memo as lines, and a record of what the
// features asked of the window. Guard and Command run at once; a command waits while a tile slides
// or work is under way, until RunPending. No TForm1 is made.
#pragma once

#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/Rules.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

class PlayWindowDouble : public tilora::ui::PlayWindow {
 public:
  explicit PlayWindowDouble(int sizeindex = 1) {
    top.resize(820, 638);
    pages = new QTabWidget(&top);
    pages->setGeometry(0, 0, 820, 618);
    page = new QWidget;
    pages->addTab(page, QStringLiteral("Play"));
    templ = new QLabel(page);
    templ->setGeometry(336, 8, 289, 289);
    templ->hide();
    MakeBoard(tilora::kBoardSizes[sizeindex].cols, tilora::kBoardSizes[sizeindex].rows);
  }
  ~PlayWindowDouble() override { delete board; }
  PlayWindowDouble(const PlayWindowDouble&) = delete;
  PlayWindowDouble& operator=(const PlayWindowDouble&) = delete;

  // --- the board
  TSliderBoard* Board() const override { return board; }
  tilora::ui::PlayEvents& Events() override { return events; }
  const tilora::TBoardRecs& StartCells() const override { return startcells; }
  int ChosenPlayMode() const override { return chosenmode; }
  int ScrambleMoves() const override { return scramblemoves; }
  void SaveStart() override {
    if (board) startcells = board->cells;
  }

  // --- handlers
  void Guard(const std::function<void()>& handler) override {
    if (closing) return;
    try {
      handler();
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  }
  void Command(const std::function<void()>& handler) override {
    if (closing) return;
    if (MovesUnderWay()) pending.push_back(handler);
    else Guard(handler);
  }
  bool MovesUnderWay() const override { return (board && board->sliding) || events.Busy(); }
  bool Closing() const override { return closing; }
  // Runs the commands that waited, in their order, as long as nothing holds them back.
  void RunPending() {
    while (!pending.empty() && !MovesUnderWay()) {
      const std::function<void()> handler = pending.front();
      pending.pop_front();
      Guard(handler);
    }
  }

  // --- the memo
  int MemoLineCount() override { return static_cast<int>(memo.size()); }
  std::string MemoLine(int index) override {
    return index >= 0 && index < MemoLineCount() ? memo[static_cast<std::size_t>(index)] : std::string();
  }
  void MemoClear() override { memo.clear(); }
  void MemoAdd(const std::string& line) override { memo.push_back(line); }

  // --- long work
  bool BeginBusy(tilora::ui::Work work, std::function<void()> cancel) override {
    if (busy) return false;
    busy = work;
    cancelbusy = std::move(cancel);
    events.SetBusy(work, true);
    return true;
  }
  void EndBusy() override {
    if (!busy) return;
    const tilora::ui::Work work = *busy;
    busy.reset();
    cancelbusy = nullptr;
    if (board) board->stopplaying = false;
    events.SetBusy(work, false);
  }
  // Cancel, as the window's button gives it.
  void Cancel() {
    if (const std::function<void()> cancel = cancelbusy) cancel();
  }

  // --- the position as a whole
  void SelectSize(int index) override {
    sizes.push_back(index);
    const tilora::TBoardSize& size = tilora::kBoardSizes[index];
    MakeBoard(size.cols, size.rows);
  }
  void SelectBoardSize(int cols, int rows) override {
    if (const int index = tilora::SizeIndexOf(tilora::BoardSizeOf(cols, rows)); index >= 0) SelectSize(index);
    else if (tilora::IsPlayableSize(cols, rows)) MakeBoard(cols, rows);
  }
  void ShowStatistics() override { ++statisticsshown; }
  void SelectGoal(int index) override {
    if (!board) return;
    board->targettype = index;
    board->ResetToTarget();
    events.Replaced(tilora::ui::PositionChange::NewGoal);
  }
  void EndBoardDrag() override {
    if (board) board->CancelDrag();
  }
  void ShowMoveCount() override { shownmoves = board ? board->movecount : -1; }
  void HideReplay() override { replayshown = false; }

  // --- the pages
  QWidget* PlayPage() const override { return page; }
  QWidget* AddPage(const QString& caption) override {
    auto* added = new QWidget;
    pages->addTab(added, caption);
    return added;
  }
  QTabWidget* Pages() const override { return pages; }
  QWidget* BoardTemplate() const override { return templ; }
  void SetLeastPages(const QSize& least) override { leastpages = least; }

  // The play mode control comes to show another item.
  void ChooseMode(int mode) {
    chosenmode = mode;
    events.PlayModeChosen();
  }

  QWidget top;
  QTabWidget* pages = nullptr;
  QWidget* page = nullptr;
  QLabel* templ = nullptr;
  TSliderBoard* board = nullptr;
  tilora::ui::PlayEvents events;
  // Runs for every new board, before the window reports it (the features' own attachment).
  std::function<void(TSliderBoard&)> onboard;

  tilora::TBoardRecs startcells;
  int chosenmode = 0;
  int scramblemoves = 20;
  bool closing = false;
  std::deque<std::function<void()>> pending;
  std::vector<std::string> errors;
  std::vector<std::string> memo;
  std::optional<tilora::ui::Work> busy;
  std::function<void()> cancelbusy;
  std::vector<int> sizes;  // every SelectSize, in turn
  int shownmoves = -1;     // the move counter as ShowMoveCount last showed it
  int statisticsshown = 0; // ShowStatistics calls
  bool replayshown = true;
  QSize leastpages;

 private:
  void MakeBoard(int cols, int rows) {
    delete board;
    board = new TSliderBoard(templ, cols, rows);
    board->host = this;
    if (onboard) onboard(*board);
    events.Replaced(tilora::ui::PositionChange::NewSize);
  }
};
