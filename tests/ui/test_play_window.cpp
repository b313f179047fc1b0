// SPDX-License-Identifier: GPL-3.0-or-later
// Features on a window of the test's own (PlayWindowDouble.h), with no TForm1: what each asks of
// the window and what it does with the window's events. Undo records the player's moves and is
// cleared and greyed as the window's events say; a layout of another size asks the window for
// that size, and becomes the board and its starting position; the least window counts the
// controls of a page added after the Play tab.
#include <QPushButton>
#include <QTest>
#include <memory>

#include "PlayWindowDouble.h"
#include "UiTestPlatform.h"
#include "ui/app/WindowPlacement.h"
#include "ui/features/BoardScaling.h"
#include "ui/features/LayoutTransfer.h"
#include "ui/features/UndoControls.h"
#include "ui/play/PlayerMoves.h"

using tilora::TBoardRecs;
using tilora::ui::MoveOrigin;
using tilora::ui::PositionChange;
using tilora::ui::Work;

class PlayWindowTest : public QObject {
  Q_OBJECT
  std::unique_ptr<UiTestPlatform> platform;
  std::unique_ptr<PlayWindowDouble> window;
  std::unique_ptr<tilora::ui::PlayerMoves> moves;

  TSliderBoard* Board() const { return window->board; }
  // The player's move of the tile on that cell, without its slide.
  bool Move(int cell) const {
    Board()->BeginFast();
    const bool moved = moves->Move(Board()->cells[static_cast<std::size_t>(cell)], MoveOrigin::Key);
    Board()->EndFast();
    return moved;
  }

 private Q_SLOTS:
  void init() {
    platform = std::make_unique<UiTestPlatform>();
    window = std::make_unique<PlayWindowDouble>(1);  // 3X3
    moves = std::make_unique<tilora::ui::PlayerMoves>(*window);
    moves->Attach(*Board());
    window->onboard = [this](TSliderBoard& b) { moves->Attach(b); };
  }
  void cleanup() {
    moves.reset();
    window.reset();
    platform.reset();
  }

  void undoFollowsTheWindowsEvents() {
    tilora::ui::UndoControls undo(*window, *moves);
    QCOMPARE(undo.undobutton->parentWidget(), window->PlayPage());
    QVERIFY(!undo.undobutton->isEnabled());
    const TBoardRecs start = Board()->cells;
    QVERIFY(Move(7));
    QVERIFY(Move(6));
    QCOMPARE(Board()->movecount, 2);
    QVERIFY(undo.undobutton->isEnabled());
    QVERIFY(undo.Undo());
    QCOMPARE(Board()->movecount, 1);
    QVERIFY(undo.Undo());
    QCOMPARE(Board()->cells, start);
    QVERIFY(undo.redobutton->isEnabled());
    // Setup chosen: the buttons grey; Play again: they come back.
    window->ChooseMode(1);
    QVERIFY(!undo.redobutton->isEnabled());
    window->ChooseMode(0);
    QVERIFY(undo.redobutton->isEnabled());
    // Work that holds the window clears the history and greys the buttons while it runs.
    QVERIFY(window->BeginBusy(Work::Search, {}));
    QVERIFY(!undo.Redo());
    QVERIFY(!undo.History().CanRedo());
    window->EndBusy();
    QVERIFY(!undo.redobutton->isEnabled());
    // A position replaced as a whole clears it too.
    QVERIFY(Move(7));
    QVERIFY(undo.History().CanUndo());
    window->events.Replaced(PositionChange::Reset);
    QVERIFY(!undo.History().CanUndo());
    QVERIFY(!undo.undobutton->isEnabled());
    QCOMPARE(window->errors, std::vector<std::string>{});
  }

  void aLayoutOfAnotherSizeAsksTheWindowForIt() {
    tilora::ui::LayoutTransfer layouts(*window);
    window->memo = {"Statistics:", "Board Size:3X3"};
    window->replayshown = true;
    const TBoardRecs layout{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15};
    QVERIFY(layouts.TakeNow("(1,2,3,4,5,6,7,8,9,10,11,12,13,14,0,15)"));
    QCOMPARE(window->sizes, std::vector<int>{2});  // 4X4
    QCOMPARE(Board()->cells, layout);
    QCOMPARE(window->startcells, layout);
    QCOMPARE(window->shownmoves, 0);
    QVERIFY(!window->replayshown);
    QCOMPARE(window->memo, std::vector<std::string>{"Start: (1,2,3,4,5,6,7,8,9,10,11,12,13,14,0,15)"});
    // The new board is the window's: the features attached to it move its tiles.
    QVERIFY(Move(15));
    QCOMPARE(platform->messages, std::vector<std::string>{"You did it!"});
    platform->messages.clear();
    // While work holds the window nothing is taken; a text that is no layout says why.
    QVERIFY(window->BeginBusy(Work::Search, {}));
    QVERIFY(!layouts.TakeNow("(1,2,3,4,5,6,7,8,0)"));
    window->EndBusy();
    QCOMPARE(window->sizes, std::vector<int>{2});
    QVERIFY(!layouts.TakeNow("(1,2,3)"));
    QCOMPARE(platform->messages.size(), std::size_t{1});
    QVERIFY(platform->messages[0].starts_with("Not a layout: "));
  }

  void theLeastWindowCountsAnAddedPage() {
    tilora::ui::BoardScaling scaling(*window);
    const QSize before = scaling.LeastWindow();
    QWidget* page = window->AddPage(QStringLiteral("Lab"));
    QCOMPARE(window->Pages()->count(), 2);
    QCOMPARE(window->Pages()->tabText(1), QStringLiteral("Lab"));
    QCOMPARE(scaling.LeastWindow(), before);
    // A control beyond every other one, then 50 pixels further right.
    auto* wide = new QPushButton(QStringLiteral("wide"), page);
    wide->setGeometry(before.width() + 40, 10, 100, 25);
    const QSize after = scaling.LeastWindow();
    QVERIFY(after.width() > before.width() + 100);
    QCOMPARE(after.height(), before.height());
    wide->move(wide->x() + 50, wide->y());
    QCOMPARE(scaling.LeastWindow(), after + QSize(50, 0));
    scaling.UpdateMinimum();
    QCOMPARE(window->leastpages, after + QSize(50, -tilora::ui::kLinkLineHeight));
  }
};

QTEST_MAIN(PlayWindowTest)
#include "test_play_window.moc"
