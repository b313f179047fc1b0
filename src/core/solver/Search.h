// SPDX-License-Identifier: GPL-3.0-or-later
// The board's weighted best-first search. A case goes in (what to solve and how); a result comes
// out: how the search ended, the letters of the path it found and its figures. The search owns
// everything it works with: its nodes, the open list, and the table of the configurations it
// has reached, which holds for each its open node (the open set) and its expanded nodes, oldest
// first (the closed set). All of it goes when the search object does.
//
// Run() takes iterations until the search ends. Step() takes one, the same one Run() takes, for
// a caller that drives the search itself. Each iteration lets the window's events run (by time,
// see TSearchCase::pumpinterval), takes the open node with the smallest f-value, and either
// recognises it as the goal or expands it.
//
// Progress: the callback runs every 1024 expansions, with the figures taken before the node is
// expanded, and once more when the goal node is taken (Status() is then kSolved). Without a
// callback the figures other than loops, stoptime and solutionlength keep their start values.
//
// For a caller that watches the search at work (the laboratory, tilora-solve --trace): Taken()
// describes the node the last iteration took, BestOpen() the open nodes that come first, and
// RunToNextFval() runs until the f-value of the node taken changes. Watching costs the search
// nothing: what they show is worked out when they are called.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Rules.h"
#include "board/SliderCore.h"

namespace tilora {

// The most cells a board the search takes may have: every playable board (10X10).
inline constexpr int kMaxSearchCells = kMostCells;
// Whether the search takes a board of ncols x nrows: a playable size (2 to 10 columns and rows)
// of at most kMaxSearchCells cells.
bool SearchCovers(int ncols, int nrows);

// What a search may hold when the case sets no budget: half the physical memory.
std::size_t DefaultSearchBudget();

struct TSearchCase {
  std::int32_t ncols = 4, nrows = 4;
  TBoardRecs cells;   // the configuration searched from
  TBoardRecs target;  // the goal: the tile of each cell, 0 for the blank's goal cell
  std::int32_t weight = 5;
  bool uselinear = false, uselastmoves = false, usecorner = false;
  // Bytes the search may use for its nodes and tables; 0 = DefaultSearchBudget().
  std::size_t memorylimit = 0;
  // Expansions the search may make; it ends with kNodeBudget at the top of the iteration that
  // finds this many made (a goal it would have taken there is not taken). 0 = no budget.
  std::int64_t maxexpansions = 0;
  // Least milliseconds between two passes of the message pump (checked every 1024 iterations;
  // the first iteration always pumps); 0 pumps at every iteration.
  std::int32_t pumpinterval = 10;
  // The cancel request, read at the top of every iteration: the search runs while it is 0. The
  // window's board hands its Tag. May be null.
  const std::int32_t* cancel = nullptr;
  // The figures' stop time until the search takes one (at a report or at the goal).
  double stoptime = 0;
};

enum class TSearchStatus {
  kRunning,
  kSolved,     // a goal node was taken
  kExhausted,  // the open list ran empty
  kCancelled,  // the cancel request was seen
  kNodeBudget,  // TSearchCase::maxexpansions expansions were made
};

struct TSearchResult {
  TSearchStatus status = TSearchStatus::kRunning;
  std::string path;   // kSolved: the moves, "L", "U", "R" and "D" for the way the blank travels
  TStatsrec figures;  // solutionsteps is left to whoever plays the path
  std::size_t peakbytes = 0;  // the most the nodes and tables held, as the budget counts them
  bool Solved() const { return status == TSearchStatus::kSolved; }
};

// A search node as a watcher sees it.
struct TNodeView {
  TBoardRecs cells;  // its configuration: the tile of each cell, 0 for the blank
  std::int32_t depth = 0;
  char move = ' ';  // the move that made it: "L", "U", "R" or "D"; a space for the root
  std::int32_t dist = 0;
  // The penalties of Corner Tiles, Last Moves and Linear Conflict (0 for one switched off),
  // and their sum.
  std::int32_t corner = 0, lastmoves = 0, linear = 0, extra = 0;
  std::int64_t fval = 0;
  std::int64_t pathcost = 0;  // dist + extra summed over the node and its ancestors
};

// The node an iteration took, with the sets' counts of that moment.
struct TTakenNode {
  TNodeView node;
  bool goal = false;       // it was the goal: taken, not expanded
  std::int64_t loop = 0;   // loops once it was taken: its expansion's number (1 for the root)
  std::int32_t open = 0;   // open nodes once it was taken out (where activecount is taken)
  std::int64_t closed = 0;  // closed-set entries before it went in (where maxchecked is read)
};

class TSearch {
 public:
  using Progress = TSearchProgress;

  // A search of the case, its root filed and its figures at their start values. The case must
  // be of a size the search covers (SearchCovers), with cells and target each holding every tile
  // and the blank once (std::invalid_argument otherwise). Chooses the key width the size needs.
  static std::unique_ptr<TSearch> Make(const TSearchCase& c, Progress progress = {});
  virtual ~TSearch() = default;

  // Iterations until the search ends, then its result. Errors (the memory budget among them,
  // EOutOfMemory; anything a pump or the callback throws) pass to the caller; the search is not
  // to be run or stepped again after one.
  virtual TSearchResult Run() = 0;
  // One iteration; false when the search has ended (Status() says how), before or in it.
  virtual bool Step() = 0;
  // Iterations until one takes a node whose f-value differs from that of the node taken last
  // (a search that has taken none stops after its first), or until the search ends; false when
  // it has ended. Errors pass as from Run().
  virtual bool RunToNextFval() = 0;

  virtual TSearchStatus Status() const = 0;
  // The figures as they stand (loops counts every expansion).
  virtual const TStatsrec& Figures() const = 0;
  virtual TSearchResult Result() const = 0;

  // --- the sets as they stand
  virtual int OpenCount() const = 0;
  virtual std::int64_t ExpandedCount() const = 0;  // entries of the closed set
  // True while the configuration table grows (the pump runs in the middle of it).
  virtual bool Growing() const = 0;
  // The node the last iteration that took one took; none before the first.
  virtual std::optional<TTakenNode> Taken() const = 0;
  // The first k open nodes in the open list's order (the order the search takes them in: the
  // smallest f-value first, then the configuration's NodeKey), fewer when fewer are open.
  virtual std::vector<TNodeView> BestOpen(int k) const = 0;

  // The search whose iteration runs on this thread now (in Run() or Step()), for the tests and
  // benchmarks that look into it from a pump or a report; nullptr when none runs.
  static TSearch* Running();
  // Nodes of all searches on this thread that are allocated now (0 whenever none exists).
  static std::int64_t LiveNodes();
};

// Makes and runs a search of the case: its nodes and tables are released before this returns.
TSearchResult RunSearch(const TSearchCase& c, TSearch::Progress progress = {});

}  // namespace tilora
