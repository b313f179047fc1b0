// SPDX-License-Identifier: GPL-3.0-or-later
// Where the controls added around the window's own stand on the Play tab, and how every
// control that moves follows the board when the board grows with the window. The window's own
// 28 controls keep the places the window gives them; only their way of following is named here.
#pragma once

#include <QRect>
#include <QString>
#include <string_view>

class QPushButton;
class QWidget;

namespace tilora::ui {

// How a control follows the board's box when the box grows by g pixels in each direction.
enum class Follows {
  Stays,        // left of the board: stays where it is
  Right,        // right of the board: moves right by g
  Down,         // below the board: moves down by g
  RightAndDown  // at the board's bottom right corner: both
};

struct PlayTabPlace {
  std::string_view name;
  QRect rect;  // at the default window size, in Play-tab coordinates
  Follows follows;
};

// Every control added to the Play tab, in the order Tab reaches them after the board.
inline constexpr PlayTabPlace kPlayTabPlaces[] = {
    // Right of the board: the play comforts, then the optimal solver's controls above them.
    {"UndoBtn", QRect(640, 120, 66, 25), Follows::Right},
    {"RedoBtn", QRect(711, 120, 66, 25), Follows::Right},
    {"SetLayoutBtn", QRect(640, 152, 137, 25), Follows::Right},
    {"ScaleBox", QRect(640, 184, 170, 20), Follows::Right},
    {"MovesToGoLbl", QRect(640, 8, 170, 18), Follows::Right},      // "Moves to go: N"
    {"HintBtn", QRect(640, 30, 137, 25), Follows::Right},
    {"SolveOptimalBtn", QRect(640, 62, 137, 25), Follows::Right},
    {"DatabaseBar", QRect(640, 94, 137, 16), Follows::Right},      // while a database is built
    {"StrongTablesBtn", QRect(640, 212, 170, 25), Follows::Right},  // builds the strong database
    {"ChartBtn", QRect(640, 244, 137, 25), Follows::Right},        // opens the live chart's window
    // Under the move counter, and under the memo.
    {"TimeLbl", QRect(262, 540, 72, 16), Follows::Stays},
    {"RecordLbl", QRect(336, 542, 441, 16), Follows::Down},
    // Below Solve it and the Replay panel, left of the time: the players' choices of board,
    // pictures and history, and the two switches under them.
    {"CustomSizeBtn", QRect(16, 548, 80, 20), Follows::Stays},
    {"ShuffleBtn", QRect(98, 548, 52, 20), Follows::Stays},
    {"PictureBtn", QRect(152, 548, 54, 20), Follows::Stays},
    {"HistoryBtn", QRect(208, 548, 52, 20), Follows::Stays},
    {"LineMovesBox", QRect(16, 570, 118, 18), Follows::Stays},
    {"NumbersBox", QRect(136, 570, 124, 18), Follows::Stays},
};

// How the window's own controls follow the board: the memo sits below it, the button that
// clears the memo at the board's bottom right corner; all others stay.
inline constexpr struct {
  std::string_view name;
  Follows follows;
} kFollowingWindowControls[] = {{"Memo1", Follows::Down}, {"ClearStatsBtn", Follows::RightAndDown}};

// The place of an added control (an empty rectangle for an unknown name).
QRect PlayTabPlaceOf(std::string_view name);
// A default place moved as its control follows a board grown by `growth` pixels.
QRect Followed(const QRect& place, Follows follows, int growth);
// A control's name as Qt holds it.
QString PlaceName(std::string_view name);
// Names an added control after its place and puts it there.
void PutInPlace(QWidget* control, std::string_view name);
// A push button added to the page at its place; Return in the window never presses it.
QPushButton* MakePlacedButton(QWidget* page, std::string_view name, const QString& text);
// The control of that name that the page holds itself, or nullptr.
QWidget* PlacedControl(const QWidget* page, std::string_view name);

}  // namespace tilora::ui
