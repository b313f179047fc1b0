// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/GameTimer.h"

#include <QLabel>

#include "platform/Platform.h"
#include "play/Layouts.h"
#include "play/TypicalLengths.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

// Builds the two labels, then hooks the clock to the window's events. GameLog connects to the same
// signals and reads Game() in its handlers, so these connections have to be made before its own:
// Qt calls slots in the order they were connected.
GameTimer::GameTimer(PlayWindow& window) : window_(window) {
  QWidget* page = window_.PlayPage();
  timelabel = new QLabel(page);
  PutInPlace(timelabel, "TimeLbl");
  timelabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  recordlabel = new QLabel(page);
  PutInPlace(recordlabel, "RecordLbl");
  recordlabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Runs several times a second, so the shown second changes soon after the clock's own.
  tick_.SetInterval(250);
  tick_.OnTimeout([this] { Refresh(); });

  PlayEvents& e = window_.Events();
  QObject::connect(&e, &PlayEvents::positionReplaced, this, [this](PositionChange why) { Begin(why); });
  QObject::connect(&e, &PlayEvents::tileMoved, this,
                   [this](int, int, int, MoveOrigin origin) { window_.Guard([this, origin] { Moved(origin); }); });
  // Only the start of a search or a replay marks the game as helped; its end, with underway false,
  // changes nothing.
  QObject::connect(&e, &PlayEvents::busyChanged, this, [this](Work w, bool underway) {
    if (underway && (w == Work::Search || w == Work::Replay)) Help();
  });
  QObject::connect(&e, &PlayEvents::gameHelped, this, [this] { Help(); });
  Refresh();
}

// Gives an empty string when there is no board, when its size is not a playable one or when its
// goal has no name. The range test on targettype also keeps the index into kGoalNames within
// bounds.
std::string GameTimer::Key() const {
  // The board's own size, not the size list's selection (a new size may be waiting its turn).
  const TSliderBoard* b = window_.Board();
  if (!b || !IsPlayableSize(b->ncols, b->nrows) || b->targettype < 0 ||
      b->targettype >= static_cast<int>(std::size(kGoalNames)))
    return {};
  return RecordBook::Key(BoardSizeName(b->ncols, b->nrows), kGoalNames[b->targettype]);
}

void GameTimer::Begin(PositionChange why) {
  const TSliderBoard* b = window_.Board();
  if (!b) return;
  // Any other reason, such as a reset or a new size or goal, leaves fresh false.
  const bool fresh = why == PositionChange::Scramble || why == PositionChange::SetupExchange ||
                     why == PositionChange::CheatExchange || why == PositionChange::Pasted ||
                     why == PositionChange::Shuffle;
  // A scramble makes exactly the number of moves its count asks for. A shuffle's position is
  // drawn from all positions alike, as far from the goal as any: it counts as a scramble long
  // enough for the records.
  const int scrambled = why == PositionChange::Scramble ? window_.ScrambleMoves()
                        : why == PositionChange::Shuffle ? kRecordScramble
                                                         : 0;
  // What a record needs depends on size and goal, so it is set anew for each game, before Begin.
  // Resume keeps the same order.
  game_.Require(kRecordScramble, RecordStartLength(b->ncols, b->nrows, b->targettype));
  game_.Begin(b->cells, fresh, b->target, scrambled);
  verdict_.clear();
  Refresh();
}

// Counts the move first and looks for the goal afterwards, so the move that solves the board is
// part of the tally that is judged and offered to the records.
void GameTimer::Moved(MoveOrigin origin) {
  const TSliderBoard* b = window_.Board();
  if (!b) return;
  const double now = tilora::Now();
  // An undo is passed as -1 and any other player's move as +1: ten moves and one undo add up to
  // nine.
  if (ByPlayer(origin)) game_.Move(now, origin == MoveOrigin::Undo ? -1 : +1);
  else game_.OtherMove();
  if (origin == MoveOrigin::Hint) game_.Help(b->cells);
  // A game is judged by what is known of its start when it ends.
  if (b->cells == b->target && game_.Finish(now)) {
    switch (game_.Judge()) {
      case GameTally::Standing::Counts: {
        // The line is read back with Find after the offer, so it shows the book with this game in
        // it. When nothing was bettered the verdict stays empty, and Refresh shows the standing
        // best instead.
        const RecordBook::Bettered better = records_.Offer(Key(), game_.Millis(now), game_.Moves(), game_.Start());
        verdict_ = better.Any() ? "New record! " + RecordBook::Line(records_.Find(Key())) : std::string();
        // OnRecord may be unset, and calling an empty std::function throws.
        if (better.Any() && OnRecord) OnRecord();
        break;
      }
      case GameTally::Standing::Helped: verdict_ = "Solved with help: no record"; break;
      case GameTally::Standing::NotItsOwn:
        verdict_ = "No record: the game did not begin with a scramble, a setup or a pasted layout";
        break;
      case GameTally::Standing::TooNear: verdict_ = TooNearLine(); break;
    }
  }
  Refresh();
}

// Rebuilds the tally in two steps: Begin sets up the game from its original start, then
// game_.Resume puts the saved state, time and counts on top. GameKeeper calls this after
// announcing the position as pasted, because that announcement runs Begin above with the position
// reached, not the start.
void GameTimer::Resume(const TBoardRecs& start, const GameStart& began, GameTally::State state, std::int64_t elapsed,
                       std::int32_t moves, std::int32_t steps, bool helped, StartDistance distance) {
  const TSliderBoard* b = window_.Board();
  if (!b) return;
  const bool fresh = began.kind != GameStart::Kind::kAgain;
  // Mirrors Begin above: a scramble of 30 moves gives 30, a shuffle gives kRecordScramble, and a
  // setup, a paste or a game played again gives 0.
  const int scrambled = began.kind == GameStart::Kind::kScramble  ? began.moves
                        : began.kind == GameStart::Kind::kShuffle ? kRecordScramble
                                                                  : 0;
  game_.Require(kRecordScramble, RecordStartLength(b->ncols, b->nrows, b->targettype));
  game_.Begin(start, fresh, b->target, scrambled);
  game_.Resume(state, tilora::Now(), elapsed, moves, steps, helped, distance);
  verdict_.clear();
  Refresh();
}

// A count for a position that is no longer on the board is dropped, as when a tile moved before
// the answer came.
void GameTimer::DistanceKnown(const TBoardRecs& cells, int moves, bool exact) {
  const TSliderBoard* b = window_.Board();
  if (b && cells == b->cells) game_.Distance(cells, moves, exact);
}

// A start that was neither scrambled far enough nor shown to be far enough from the goal.
std::string GameTimer::TooNearLine() const {
  // An exact distance of 12 with 40 required reads "the start was 12 moves from the goal (a record
  // needs 40)". A lower bound or an unknown distance gets the second wording, which claims no
  // number for the start.
  const StartDistance d = game_.Start();
  const std::string needed = std::to_string(game_.RequiredLength());
  if (d.Known() && d.exact)
    return "No record: the start was " + std::to_string(d.moves) + (d.moves == 1 ? " move" : " moves") +
           " from the goal (a record needs " + needed + ")";
  return "No record: the start was not shown to be " + needed + " or more moves away";
}

// Help is noted against a position, here the one on the board.
void GameTimer::Help() {
  if (const TSliderBoard* b = window_.Board()) game_.Help(b->cells);
  // A replay starts over from the saved starting position.
  if (window_.Events().Busy(Work::Replay)) game_.Help(window_.StartCells());
}

// Draws everything from game_, verdict_ and records_, so it can be called at any time. The time
// label is touched only when its text differs, which spares needless repaints on ticks within the
// same second.
void GameTimer::Refresh() {
  const double now = tilora::Now();
  const QString time = QStringLiteral("Time ") + QString::fromStdString(ClockText(game_.Seconds(now)));
  if (timelabel->text() != time) {
    timelabel->setText(time);
    timelabel->setAccessibleName(time);
  }
  // The tick runs only while the game does. This function is also the tick's own handler, so a
  // timer already active is left alone rather than started again.
  if (game_.Now() == GameTally::State::Running) {
    if (!tick_.IsActive()) tick_.Start();
  } else {
    tick_.Stop();
  }
  // A verdict takes precedence until Begin or Resume clears it; then the best for the board's
  // present key is shown.
  std::string line = verdict_;
  if (line.empty()) {
    const Best best = records_.Find(Key());
    line = best.Has() ? RecordBook::Line(best) : "No record yet for " + Key();
  }
  ShowRecordLine(line);
}

void GameTimer::ShowRecordLine(const std::string& line) {
  const QString text = QString::fromStdString(line);
  if (recordlabel->text() == text) return;
  recordlabel->setText(text);
  recordlabel->setAccessibleName(text);
}

}  // namespace tilora::ui
