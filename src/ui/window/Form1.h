// SPDX-License-Identifier: GPL-3.0-or-later
// TForm1: the program's window. Two tabs (the introduction and the Play page with the board,
// the options, the commands and the memo) and the link line to the user guide underneath.
//
// The handlers carry the names of the control and event they serve. Every control event
// reaches its handler through Guard (an error escaping the handler is shown as a message and
// the program carries on) and, for the commands that change the board, through Command, which
// holds the command back while a tile slides or another command that moves tiles is running
// and runs it as soon as that has ended (animated moves and the search let events run, so a
// click can arrive in the middle of them).
//
// The features around the board see the window as a PlayWindow (ui/play/PlayWindow.h), the
// program's start as a ProgramWindow (ui/app/ProgramWindow.h). Nothing outside the window's folder
// includes this header but the programs that drive the window's controls as a user does: its
// tests (through their kit), its benchmarks and the screenshot tour.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/SliderCore.h"
#include "platform/Platform.h"
#include "ui/app/ProgramWindow.h"
#include "ui/app/Timer.h"
#include "ui/app/WindowPlacement.h"
#include "ui/play/PlayEvents.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {
class Comforts;
class PageScroller;
}

class TForm1 : public QWidget, public tilora::ui::PlayWindow, public tilora::ui::ProgramWindow {
 public:
  // The window's client size as it first opens, and the height of the link line at its foot.
  static constexpr int kClientWidth = tilora::ui::kWindowClient.width();
  static constexpr int kClientHeight = tilora::ui::kWindowClient.height();
  static constexpr int kLinkHeight = tilora::ui::kLinkLineHeight;
  // Where the window's frame opens, its top left corner on the screen.
  static constexpr int kLeft = tilora::ui::kWindowCorner.x();
  static constexpr int kTop = tilora::ui::kWindowCorner.y();

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // --- the 28 controls (UpDown1 is the spin box that also serves as ScrambleEdt)
  QTabWidget* fstoptim = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Panel1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* MoveEdt = nullptr;
  QPushButton* SolveBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QGroupBox* BtnGroup = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  TRadioGroup* SizeGrp = nullptr;
  QPushButton* ResetBtn = nullptr;
  QPushButton* ScrambleBtn = nullptr;
  QListWidget* HeuristicsBox = nullptr;
  QSpinBox* ScrambleEdt = nullptr;
  QSpinBox* UpDown1 = nullptr;
  QLineEdit* WeightEdt = nullptr;
  TRadioGroup* TargetRgrp = nullptr;
  TRadioGroup* PlayModeGrp = nullptr;
  QPushButton* ClearStatsBtn = nullptr;
  TStaticText* StaticText1 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QFrame* SolvedPanel = nullptr;
  QPushButton* ReplayBtn = nullptr;
  QPushButton* StartOverBtn = nullptr;

  // --- the 14 handlers
  void FormCreate();
  void FormKeyPress(QChar key);
  void SizeGrpClick();
  void TargetRgrpClick();
  void PlayModeGrpClick();
  void HeuristicsBoxClick();
  void ScrambleBtnClick();
  void ResetBtnClick();
  void StartOverBtnClick();
  void SolveBtnClick();
  void CancelBtnClick();
  void ReplayBtnClick();
  void ClearStatsBtnClick();
  void StaticText1Click();

  // --- operations
  void SaveStart() override;
  void ShowStats();
  void ShowMoveCount() override;

  // --- fields
  // What the features beyond the board's own listen to: moves, replaced positions, busy state.
  tilora::ui::PlayEvents events;
  // The features around the board: undo, keyboard play, the timer and records, layouts in and
  // out, the scaling board, accessibility.
  std::unique_ptr<tilora::ui::Comforts> comforts;
  TSliderBoard* board = nullptr;
  tilora::TBoardRecs startcells;
  std::int32_t ncols = 0;
  std::int32_t nrows = 0;
  std::int32_t cheatcount = 0;
  std::int32_t paritycount = 0;

  // --- the memo as a list of lines (also the board's view of it)
  int MemoLineCount() override;
  std::string MemoLine(int index) override;
  void MemoClear() override;
  void MemoAdd(const std::string& line) override;
  void TilesExchanged() override { events.Replaced(tilora::ui::PositionChange::SetupExchange); }

  // The window has been closed: no command runs any more and no message is shown.
  bool Closing() const override { return closing_; }
  // Commands held back until the move or command under way has ended.
  int PendingCommands() const { return static_cast<int>(pending_.size()); }
  // Where the link line's user guide is looked for, first match wins.
  static QStringList GuideCandidates();
  // The program the link line runs to open the guide, with the guide's file URL as its one
  // argument; a failure to start or an exit status other than 0 is told to the user.
  QString guideopener = QStringLiteral("xdg-open");

  // Runs a handler and shows the text of an error that escapes it.
  void Guard(const std::function<void()>& handler) override;
  // A command that changes the board: runs now when nothing that moves tiles is under way and
  // nothing is waiting, otherwise it waits its turn.
  void Command(const std::function<void()>& handler) override;
  // A tile slides, or a command that moves tiles (a solve, a replay, a scramble) is under way.
  bool MovesUnderWay() const override;
  // A drag left open on the board puts its tile back where the drag began, so a command that
  // places tiles never leaves one hanging off its cell.
  void EndBoardDrag() override;
  // The least size of the page control that shows every control whole: a window too small for
  // it scrolls its pages.
  void SetLeastPages(const QSize& least) override;

  // --- the window as the features see it (PlayWindow)
  TSliderBoard* Board() const override { return board; }
  tilora::ui::PlayEvents& Events() override { return events; }
  const tilora::TBoardRecs& StartCells() const override { return startcells; }
  int ChosenPlayMode() const override { return PlayModeGrp->ItemIndex(); }
  int ScrambleMoves() const override { return UpDown1->value(); }
  QString TypedWeight() const override { return WeightEdt->text(); }
  // A solve holds the window from step 5 of Solve it to its restore, Solve optimally likewise:
  // the busy cursor, Cancel shown, SolvedPanel hidden, BtnGroup and SolveBtn disabled.
  bool BeginBusy(tilora::ui::Work work, std::function<void()> cancel) override;
  void EndBusy() override;
  void SelectSize(int index) override;
  void SelectBoardSize(int cols, int rows) override;
  void ShowStatistics() override { ShowStats(); }
  void HideReplay() override { SolvedPanel->hide(); }
  QWidget* PlayPage() const override { return TabSheet2; }
  QWidget* AddPage(const QString& caption) override;
  QTabWidget* Pages() const override { return fstoptim; }
  QWidget* BoardTemplate() const override { return Panel1; }

  // --- the window as the program's start sees it (ProgramWindow; SelectSize serves both)
  QWidget& Widget() override;
  tilora::ui::OptionControls Options() override;
  void BuildBoard() override;
  void SelectGoal(int index) override;
  bool TakeLayout(const std::string& text) override;
  tilora::RecordBook& Records() override;
  void OnRecord(std::function<void()> made) override;
  void RestoreFeatures(QSettings& settings) override;
  void StoreFeatures(QSettings& settings) override;
  bool ResumeGame() override;
  void KeepGame() override;
  void ForgetGame() override;
  QSize LeastSize() const override;
  bool ScalesBoard() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Messages go through the platform while the window lives; once it has been closed they are
  // dropped, so nothing pops up after the window has gone.
  class MessageGate : public tilora::Platform {
   public:
    explicit MessageGate(TForm1& form);
    ~MessageGate() override;
    void ShowMessage(const std::string& text) override;
    bool AskText(const std::string& prompt, std::string& text) override;
    bool AskSaveFile(const std::string& title, const std::string& filter, std::string& path) override {
      return !form_.Closing() && inner_->AskSaveFile(title, filter, path);
    }
    void ProcessMessages() override { inner_->ProcessMessages(); }
    double Now() override { return inner_->Now(); }
    std::int64_t Millis() override { return inner_->Millis(); }
    void Sleep(int ms) override { inner_->Sleep(ms); }
    int Random(int n) override { return inner_->Random(n); }
    void Randomize() override { inner_->Randomize(); }
    std::size_t HeapBytes() override { return inner_->HeapBytes(); }

   private:
    TForm1& form_;
    tilora::Platform* inner_;
  };

  void CreateControls();
  void CreateIntroTab();
  void CreatePlayTab();
  void CreateButtonGroup();
  void ConnectHandlers();
  void LayOutWindow();

  bool CheatKeyMustWait() const;
  void Defer(const std::function<void()>& handler);
  void RunDeferred();

  void ParityLine();
  // A new board of cols x rows in place of the old one, whatever the size list shows.
  void MakeBoard(int cols, int rows);
  std::vector<std::string> StatsLines();
  void ExchangeForCheat();
  void SolveRestore();
  // Tab reaches the board after the window's own controls, then the added ones in their order.
  void ChainFocus();

  // Milliseconds between two statistics blocks written while a search runs.
  static constexpr int kStatsInterval = 40;
  // When the last statistics block was written (the platform's clock, in milliseconds).
  std::optional<std::int64_t> laststats_;
  MessageGate gate_;
  tilora::ui::PageScroller* pagearea_ = nullptr;
  std::deque<std::function<void()>> pending_;
  tilora::ui::Timer defertimer_;
  bool closing_ = false;
  // The work that holds the window, and what Cancel does to it.
  std::optional<tilora::ui::Work> busy_;
  std::function<void()> cancelbusy_;
  tilora::ui::BusyFlag replaying_{events, tilora::ui::Work::Replay};
  tilora::ui::BusyFlag scrambling_{events, tilora::ui::Work::Scramble};
  bool runningdeferred_ = false;
  // Key preview: the last key event handed to FormKeyPress and the widget it was sent to, so
  // the same event passed on to the parents is not handled twice.
  const QEvent* lastkey_ = nullptr;
  QPointer<QObject> lastkeyreceiver_;
};

// The program's one window.
extern TForm1* Form1;
