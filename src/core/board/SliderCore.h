// SPDX-License-Identifier: GPL-3.0-or-later
// SliderCore: the puzzle board without any drawing. It holds the whole model of the game
// (configuration, goal, play state, the last search's figures) and every operation
// that is not painting. The widget derives from it and mirrors the tile positions kept here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/Rules.h"

namespace tilora {

struct TmoveObj;
class SliderCore;
class TSearch;
struct TSearchResult;
struct TSearchCase;

// Figures of the last search.
struct TStatsrec {
  std::string starttext;
  std::string targettext;
  std::int32_t curdist = 0;
  std::int64_t curfval = 0;
  std::int64_t loops = 0;
  std::int32_t activecount = 0;
  std::int32_t maxactive = 0;
  std::int32_t maxchecked = 0;
  std::int32_t maxdepth = 0;
  double starttime = 0;
  double stoptime = 0;
  std::int32_t solutionlength = 0;
  std::string solutionsteps;
};

// A notification event: raised with the board as sender, only when set.
using TNotifyEvent = std::function<void(SliderCore& sender)>;
// A search's progress report (solver/Search.h).
using TSearchProgress = std::function<void(const TSearch& search)>;
// Drives a search in place of its Run(), for a caller that watches it (solver/Search.h).
using TSearchDriver = std::function<void(TSearch& search)>;
// Raised after a move: tile slid from fromcell into tocell, the blank's old cell.
using TMovedEvent = std::function<void(SliderCore& sender, int tile, int fromcell, int tocell)>;

// What the board needs of the window around it: the message memo and SaveStart.
class BoardHost {
 public:
  virtual ~BoardHost() = default;
  virtual int MemoLineCount() = 0;
  virtual std::string MemoLine(int index) = 0;
  virtual void MemoClear() = 0;
  virtual void MemoAdd(const std::string& line) = 0;
  virtual void SaveStart() = 0;
  // A setup-mode drop has exchanged two cells (after the memo line, the colour and SaveStart).
  virtual void TilesExchanged() {}
};

enum class TMouseButton { Left, Right, Middle };

// Board colours (0xRRGGBB).
inline constexpr std::uint32_t clGreen = 0x008000;
inline constexpr std::uint32_t clRed = 0xFF0000;
inline constexpr std::uint32_t clLime = 0x00FF00;

// The template panel a board takes its place, width and colour from.
struct TemplatePanel {
  int left = 0;
  int top = 0;
  int width = 289;
  std::uint32_t colour = clLime;
};

class SliderCore {
 public:
  // ncols and nrows must each be kMinSide to kMaxSide, 2 to 10 (std::invalid_argument otherwise).
  SliderCore(const TemplatePanel& tmpl, int ncols, int nrows);
  SliderCore(const SliderCore&) = delete;
  SliderCore& operator=(const SliderCore&) = delete;
  virtual ~SliderCore();

  // --- goals and parity
  void MakeTarget(std::uint8_t& blank, TBoardRecs& goal);
  int GetParity(const TBoardRecs& c) const;
  void ResetToTarget();
  static std::string CellsToText(const TBoardRecs& c);

  // --- moves
  bool IsAdjacent(int cell) const;
  bool IsSolved() const;
  // Moves the tile in that cell into the blank, animated unless fastmode; true when a tile
  // moved. A cell holding the blank, a cell not next to the blank, a cell off the board, or a
  // call while another tile is still sliding changes and counts nothing.
  bool MoveTile(int cell);
  // The cells a click on `cell` slides in turn when whole lines move (LineMoveCells): empty
  // unless `cell` is in the blank's row or column.
  std::vector<int> LineMoves(int cell) const { return LineMoveCells(cell, blankpos, ncols, nrows); }
  // Makes those moves one after the other, each an ordinary MoveTile (counted, raising OnMove and
  // OnMoved); stops at the first one refused. The number of tiles moved.
  int MoveLine(int cell);
  void BeginFast();
  void EndFast();
  // Plays a path of move letters from the board as it is: solutionstart, solutionpath and
  // stats.solutionsteps describe it whole, also when stopplaying ends the play early.
  void PlaySolution(std::string_view path);

  // --- tile events (the widget forwards its tiles' events here)
  void TileClick(int tile);
  void TileMouseDown(int tile, TMouseButton button, int x, int y);
  void TileMouseMove(int tile, bool leftheld, int x, int y);
  void TileMouseUp(int tile, TMouseButton button, int x, int y);
  // What a setup exchange shows of the new configuration: the "Start: " line in the window's
  // memo (replacing the statistics block) and the colour of its parity.
  void ShowSetup();
  // Ends a drag that was never dropped: the dragged tile goes back to where the drag began and
  // nothing is exchanged. Does nothing when no drag is under way.
  void CancelDrag();

  // --- the search
  void SetHeuristics(bool linear, bool lastmoves, bool corner);
  // The figures of a node in its plain form (solver/Node.h), as the search computes them for its
  // own nodes through TEvaluator: dist, fval and pathcost.
  void Evaluate(TmoveObj& node, int tocell, int fromcell) const;
  // The search of the board's configuration toward goal, with the board's weight, switches,
  // budget, pump interval and Tag, without playing what it finds: target := goal, searching
  // while it runs, the figures in stats (at the start, at each report and at the end, also when
  // an error ends it). progress, when set, runs at each report and at the goal, after stats has
  // the figures. The search's nodes and tables are released before it returns. The goal must be
  // the one MakeTarget builds (goalcell follows from it); std::invalid_argument for a goal or a
  // configuration that is not a permutation of the board's tiles. drive, when set, is handed the
  // search before it runs (to step it, say); what it leaves of the search then runs to its end.
  TSearchResult Search(const TBoardRecs& goal, const TSearchProgress& progress = {}, const TSearchDriver& drive = {});
  // The case Search makes of the board toward goal: its cells, weight, switches, budgets, pump
  // interval, Tag as the cancel flag and the stop time of its figures.
  TSearchCase SearchCase(const TBoardRecs& goal) const;
  // Search, reporting through OnStats; when it finds a solution and OnStats is set, plays it
  // (PlaySolution) and raises OnStats once more. True when a solution was found.
  bool Solve(const TBoardRecs& goal);

  // --- tile positions: where each tile widget stands, in board pixels
  void PlaceTile(int tile, int left, int top);
  void SetColour(std::uint32_t c);
  // Every tile in the place its cell gives it.
  void PlaceAllTiles();
  // Takes a configuration of the board's size: its cells, the blank's cell and every tile placed.
  // Anything else (another size, a tile twice or missing) is refused: false, nothing changes.
  bool SetLayout(const TBoardRecs& layout);
  // A new tile edge in pixels (at least 1): the board's size follows and every tile is placed on
  // its cell. Nothing may be sliding or dragged meanwhile (false then, and nothing changes).
  bool SetTileSize(int size);

  int Cells() const { return ncols * nrows; }

  // Fields of the board, read and written directly by the window.
  std::int32_t ncols = 0;
  std::int32_t nrows = 0;
  TBoardRecs cells;
  TBoardRecs target;
  std::int32_t targettype = 0;
  std::int32_t targetparity = 0;
  TBoardRecs goalcell;
  std::vector<std::int32_t> solutionpath;
  // The configuration solutionpath was played from: its steps are moves from there only.
  TBoardRecs solutionstart;
  std::int32_t replaystep = 0;
  std::vector<std::int32_t> colof;
  std::vector<std::int32_t> rowof;
  std::uint8_t blankpos = 0;
  std::int32_t tilesize = 0;
  bool fastmode = false;
  bool searching = false;
  std::int32_t movecount = 0;
  std::int32_t weight = 5;
  TStatsrec stats;
  bool usecorner = false;
  bool uselastmoves = false;
  bool uselinear = false;
  std::int32_t playmode = 0;
  bool dragging = false;
  std::int32_t dragx = 0, dragy = 0;
  std::int32_t dragfrom = 0;
  std::int32_t dragleft = 0, dragtop = 0;
  // The button whose press began the drag; only its release ends it.
  TMouseButton dragbutton = TMouseButton::Left;
  TNotifyEvent OnMove;
  TNotifyEvent OnStats;
  // Raised by every move once the tile rests on its new cell and cells and blankpos show the
  // move (the slide is over: sliding is false again).
  TMovedEvent OnMoved;
  // The search's cancel request: it runs only while Tag is 0.
  std::int32_t Tag = 0;

  // Board geometry in the parent and colour (the widget's own properties in the window).
  std::int32_t boardleft = 0, boardtop = 0, boardwidth = 0, boardheight = 0;
  std::uint32_t colour = clLime;
  // Tile widget positions, indexed by tile number (entry 0 unused).
  std::vector<std::int32_t> tileleft, tiletop;
  // A tile is sliding inside MoveTile; tile clicks and drags are ignored meanwhile.
  bool sliding = false;
  // Set by the window to stop a solution being played (Cancel, the window closing): PlaySolution
  // makes no further move, and still records the whole solution.
  bool stopplaying = false;
  // PlaySolution is under way.
  bool playing = false;
  // Bytes the search may use for its nodes and tables; 0 = half the physical memory.
  std::size_t memorylimit = 0;
  // Expansions the search may make (TSearchCase::maxexpansions); 0 = no budget.
  std::int64_t maxexpansions = 0;
  // Least milliseconds between two passes of the message pump inside the search (checked every
  // 1024 iterations; the first iteration always pumps); 0 pumps at every iteration.
  std::int32_t pumpinterval = 10;
  // The window's memo and SaveStart; may be empty (then nothing is written or saved).
  BoardHost* host = nullptr;

 public:
  // View hooks; the core's own versions do nothing.
  virtual void TileMoved(int /*tile*/) {}  // the tile's left/top changed: move and repaint it
  virtual void RepaintTile(int /*tile*/) {}
  virtual void RepaintBoard() {}
  virtual void ColourChanged() {}
  virtual void SizeChanged() {}  // tilesize, boardwidth and boardheight changed
  virtual void BringToFront(int /*tile*/) {}
};

}  // namespace tilora
