// SPDX-License-Identifier: GPL-3.0-or-later
// What the window reports to the features around the board: every move with its origin once
// the board shows it, every position replaced as a whole, the start and end of long work, and
// the messages it shows. Driven through the real controls.
#include <QTest>

#include "test_form_kit.h"
#include "ui/features/Comforts.h"

using tilora::ui::MoveOrigin;
using tilora::ui::PlayEvents;
using tilora::ui::PositionChange;
using tilora::ui::Work;

namespace {

const char* Name(MoveOrigin o) {
  switch (o) {
    case MoveOrigin::Click: return "click";
    case MoveOrigin::Key: return "key";
    case MoveOrigin::Hint: return "hint";
    case MoveOrigin::Undo: return "undo";
    case MoveOrigin::Redo: return "redo";
    case MoveOrigin::Solution: return "solution";
    case MoveOrigin::Replay: return "replay";
  }
  return "?";
}

const char* Name(PositionChange p) {
  switch (p) {
    case PositionChange::Scramble: return "scramble";
    case PositionChange::Reset: return "reset";
    case PositionChange::BackToStart: return "back";
    case PositionChange::SetupExchange: return "setup";
    case PositionChange::CheatExchange: return "cheat";
    case PositionChange::NewSize: return "size";
    case PositionChange::NewGoal: return "goal";
    case PositionChange::Pasted: return "pasted";
    case PositionChange::Shuffle: return "shuffle";
  }
  return "?";
}

const char* Name(Work w) {
  switch (w) {
    case Work::Search: return "search";
    case Work::Replay: return "replay";
    case Work::Scramble: return "scramble";
  }
  return "?";
}

}  // namespace

class PlayEventsTest : public QObject {
  Q_OBJECT
  FormKit kit;
  // One line per notification; moves are summed up by origin to keep the log short.
  std::vector<std::string> log;
  bool statematched = true;

  void Listen() {
    log.clear();
    PlayEvents& e = kit.form->events;
    QObject::connect(&e, &PlayEvents::tileMoved, kit.form.get(), [this](int tile, int from, int to, MoveOrigin o) {
      const TSliderBoard* b = kit.Board();
      // The board already shows the move, and the counter counts it.
      statematched = statematched && b->cells[static_cast<std::size_t>(to)] == tile && b->blankpos == from &&
                     !b->sliding && kit.form->MoveEdt->text() == QString::number(b->movecount);
      const std::string line = std::string("move ") + Name(o);
      if (log.empty() || log.back().rfind(line, 0) != 0) log.push_back(line);
    });
    QObject::connect(&e, &PlayEvents::positionReplaced, kit.form.get(),
                     [this](PositionChange p) { log.push_back(std::string("replaced ") + Name(p)); });
    QObject::connect(&e, &PlayEvents::busyChanged, kit.form.get(), [this](Work w, bool on) {
      log.push_back(std::string(on ? "start " : "end ") + Name(w));
      QCOMPARE(kit.form->events.Busy(), on);
    });
    QObject::connect(&e, &PlayEvents::gameHelped, kit.form.get(), [this] { log.push_back("helped"); });
    QObject::connect(&e, &PlayEvents::messageShown, kit.form.get(),
                     [this](const QString& text) { log.push_back("message " + text.toStdString()); });
  }

  using Log = std::vector<std::string>;
  // The log as one text, so a failing comparison shows it.
  static QString Text(const Log& l) {
    QStringList parts;
    for (const std::string& line : l) parts << QString::fromStdString(line);
    return parts.join(QStringLiteral(" | "));
  }

 private Q_SLOTS:
  void init() {
    QVERIFY(kit.Make());
    statematched = true;
    Listen();
  }
  void cleanup() { kit.Drop(); }

  void theFirstBoardIsReportedToo() {
    // A new window reports its first board before anyone outside can listen; the features of
    // the window itself are attached to it.
    QVERIFY(kit.Board()->OnMoved);
    QVERIFY(kit.Board()->OnTileClick);
  }

  void commandsReplaceThePosition() {
    kit.Scramble(5);
    kit.Click(kit.form->ResetBtn);
    kit.Click(kit.form->StartOverBtn);
    kit.Choose(kit.form->TargetRgrp, 1);
    kit.Choose(kit.form->SizeGrp, 1);
    kit.Type(kit.form->WeightEdt, 'c');
    QCOMPARE(Text(log), Text(Log{"start scramble", "replaced scramble", "end scramble", "replaced reset",
                                 "replaced back", "replaced goal", "replaced goal", "replaced size",
                                 "replaced cheat"}));
  }

  void setupExchange() {
    kit.Choose(kit.form->PlayModeGrp, 1);
    kit.DragTile(1, 2);
    QCOMPARE(Text(log), Text(Log{"replaced setup"}));
  }

  void movesCarryTheirOrigin() {
    kit.ClickTile(15);                                              // a click
    QVERIFY(kit.form->comforts->moves.Move(11, MoveOrigin::Hint));  // a hint
    QVERIFY(!kit.form->comforts->moves.Move(1, MoveOrigin::Key));   // not next to the blank
    QCOMPARE(Text(log), Text(Log{"move click", "move hint"}));
    QVERIFY(kit.form->comforts->moves.Move(11, MoveOrigin::Key));
    QVERIFY(kit.form->comforts->moves.Move(15, MoveOrigin::Key));   // back at the goal
    QCOMPARE(Text(log), Text(Log{"move click", "move hint", "move key", "message You did it!"}));
    QVERIFY(statematched);
  }

  void solveAndReplay() {
    kit.Choose(kit.form->SizeGrp, 1);
    kit.Scramble(12);
    log.clear();
    kit.Click(kit.form->SolveBtn);
    QCOMPARE(log.front(), std::string("start search"));
    QCOMPARE(log.at(1), std::string("move solution"));
    QCOMPARE(log.back(), std::string("end search"));
    log.clear();
    const std::size_t steps = kit.Board()->solutionpath.size() - 1;
    for (std::size_t k = 0; k < steps; ++k) kit.Click(kit.form->ReplayBtn);
    QCOMPARE(log.front(), std::string("start replay"));
    QCOMPARE(log.at(1), std::string("replaced back"));
    QCOMPARE(log.at(2), std::string("move replay"));
    QVERIFY(std::find(log.begin(), log.end(), "message Replay complete") != log.end());
    QCOMPARE(log.back(), std::string("end replay"));
    QVERIFY(statematched);
    QVERIFY(!kit.form->events.Busy());
  }

  void refusedSolveIsNoWork() {
    kit.Type(kit.form->WeightEdt, 'c');  // an exchange: the parity no longer matches
    log.clear();
    kit.Click(kit.form->SolveBtn);
    QCOMPARE(Text(log), Text(Log{"message Parities differ, no soluton possible"}));
  }

  void helpIsReported() {
    kit.form->comforts->moves.MarkHelped();
    QCOMPARE(Text(log), Text(Log{"helped"}));
  }
};

QTEST_MAIN(PlayEventsTest)
#include "test_play_events.moc"
