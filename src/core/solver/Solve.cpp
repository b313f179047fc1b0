// SPDX-License-Identifier: GPL-3.0-or-later
// The search driver: a case is checked and handed to a search of the key width its size needs;
// the board's Search runs one on its own configuration, goal, weight and switches, and its Solve
// plays what that search found.
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "board/SliderCore.h"
#include "solver/PackedSearch.h"
#include "solver/Search.h"

namespace tilora {

namespace {

thread_local TSearch* g_running = nullptr;

void CheckPermutation(const TBoardRecs& c, std::size_t n, const char* what) {
  if (c.size() != n)
    throw std::invalid_argument(std::string(what) + " has " + std::to_string(c.size()) + " cells, the board " +
                                std::to_string(n));
  std::vector<bool> seen(n, false);
  for (const std::uint8_t t : c) {
    if (t >= n || seen[t]) throw std::invalid_argument(std::string(what) + " is not a permutation of the board's tiles");
    seen[t] = true;
  }
}

static_assert(TKeyWide100::kMaxCells >= kMaxSearchCells, "the widest key holds the largest board");

void CheckCase(const TSearchCase& c) {
  if (!SearchCovers(c.ncols, c.nrows))
    throw std::invalid_argument("board size " + BoardSizeName(c.ncols, c.nrows) +
                                " is not one the search takes (2 to 10 columns and rows, at most " +
                                std::to_string(kMaxSearchCells) + " cells)");
  const std::size_t n = static_cast<std::size_t>(c.ncols) * static_cast<std::size_t>(c.nrows);
  CheckPermutation(c.cells, n, "the configuration");
  CheckPermutation(c.target, n, "the goal");
}

}  // namespace

namespace detail {

RunningScope::RunningScope(TSearch* s) : previous_(g_running) { g_running = s; }
RunningScope::~RunningScope() { g_running = previous_; }

}  // namespace detail

bool SearchCovers(int ncols, int nrows) { return IsPlayableSize(ncols, nrows) && ncols * nrows <= kMaxSearchCells; }

std::size_t DefaultSearchBudget() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return std::size_t{2} << 30;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(size) / 2;
}

TSearch* TSearch::Running() { return g_running; }

std::int64_t TSearch::LiveNodes() { return TNodeCount::live; }

std::unique_ptr<TSearch> TSearch::Make(const TSearchCase& c, Progress progress) {
  CheckCase(c);
  const int n = c.ncols * c.nrows;
  if (n <= TKey64::kMaxCells) return std::make_unique<TPackedSearch<TKey64>>(c, std::move(progress));
  if (n <= TKey128::kMaxCells) return std::make_unique<TPackedSearch<TKey128>>(c, std::move(progress));
  if (n <= TKeyWide40::kMaxCells) return std::make_unique<TPackedSearch<TKeyWide40>>(c, std::move(progress));
  if (n <= TKeyWide64::kMaxCells) return std::make_unique<TPackedSearch<TKeyWide64>>(c, std::move(progress));
  return std::make_unique<TPackedSearch<TKeyWide100>>(c, std::move(progress));
}

TSearchResult RunSearch(const TSearchCase& c, TSearch::Progress progress) {
  return TSearch::Make(c, std::move(progress))->Run();
}

TSearchCase SliderCore::SearchCase(const TBoardRecs& goal) const {
  TSearchCase c;
  c.ncols = ncols;
  c.nrows = nrows;
  c.cells = cells;
  c.target = goal;
  c.weight = weight;
  c.uselinear = uselinear;
  c.uselastmoves = uselastmoves;
  c.usecorner = usecorner;
  c.memorylimit = memorylimit;
  c.maxexpansions = maxexpansions;
  c.pumpinterval = pumpinterval;
  c.cancel = &Tag;
  c.stoptime = stats.stoptime;
  return c;
}

TSearchResult SliderCore::Search(const TBoardRecs& goal, const TSearchProgress& progress, const TSearchDriver& drive) {
  const TSearchCase c = SearchCase(goal);
  if (blankpos >= cells.size() || cells[blankpos] != 0) throw std::invalid_argument("the blank is not where the board says");
  struct Idle {
    bool& searching;
    ~Idle() { searching = false; }
  } idle{searching};
  // The board's figures follow the search's at every report; the goal's report comes with the
  // board no longer searching.
  TSearchProgress report;
  if (progress)
    report = [this, &progress](const TSearch& s) {
      stats = s.Figures();
      if (s.Status() != TSearchStatus::kRunning) searching = false;
      progress(s);
    };
  std::unique_ptr<TSearch> s = TSearch::Make(c, std::move(report));
  searching = true;
  target = goal;
  stats = s->Figures();
  TSearchResult r;
  try {
    if (drive) drive(*s);
    r = s->Run();
  } catch (...) {
    stats = s->Figures();
    throw;
  }
  // The search's nodes and tables go before anything else happens.
  s.reset();
  searching = false;
  stats = r.figures;
  return r;
}

bool SliderCore::Solve(const TBoardRecs& goal) {
  TSearchProgress report;
  if (OnStats)
    report = [this](const TSearch& s) {
      if (s.Status() == TSearchStatus::kRunning && OnStats) OnStats(*this);
    };
  const TSearchResult r = Search(goal, report);
  if (!r.Solved()) return false;
  if (OnStats) {
    PlaySolution(r.path);
    OnStats(*this);
  }
  return true;
}

}  // namespace tilora
