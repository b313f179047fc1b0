// The search driver: a weighted best-first search from the board's configuration to a goal,
// with its open list, its open set ActiveByKey and its closed set Checked.
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>

#include "board/SliderCore.h"
#include "platform/Platform.h"
#include "solver/Node.h"
#include "solver/OpenList.h"
#include "solver/Search.h"

namespace tilora {

namespace {

std::size_t PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return std::size_t{4} << 30;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(size);
}

// The tables' releaser during a search: the nodes go back with the arena.
void ForgetNode(void*, void* arena) { static_cast<TNodeArena*>(arena)->Forget(); }

void PumpWhileGrowing(void* search) { static_cast<TSearch*>(search)->PumpWhileGrowing(); }

void CheckBoard(const SliderCore& b, const TBoardRecs& goal) {
  const std::size_t n = static_cast<std::size_t>(b.ncols) * static_cast<std::size_t>(b.nrows);
  if (goal.size() != n) throw std::invalid_argument("the goal has " + std::to_string(goal.size()) + " cells, the board " + std::to_string(n));
  if (b.cells.size() != n || b.goalcell.size() != n || b.colof.size() != n || b.rowof.size() != n)
    throw std::invalid_argument("the board's tables do not match its size");
  std::vector<bool> seen(n, false);
  for (const std::uint8_t t : b.cells) {
    if (t >= n || seen[t]) throw std::invalid_argument("the board's configuration is not a permutation of its tiles");
    seen[t] = true;
    if (t != 0 && b.goalcell[t] >= n) throw std::invalid_argument("the goal table has no cell for tile " + std::to_string(t));
  }
  if (b.blankpos >= n || b.cells[b.blankpos] != 0) throw std::invalid_argument("the blank is not where the board says");
}

}  // namespace

TSearch::TSearch(SliderCore& board)
    : b(board), arena(board.Cells()), budget(board.memorylimit ? board.memorylimit : PhysicalMemory() / 2) {}

void TSearch::Pump() {
  // One idle pass of the window's message pump costs more than an expansion, so after the first
  // iteration the pump runs only when pumpinterval milliseconds have passed; the clock is read
  // every 1024 iterations. The Tag test stays at every iteration.
  const std::int64_t it = iterations++;
  if (b.pumpinterval <= 0) {
    ProcessMessages();
    return;
  }
  if (it != 0 && (it & 1023) != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (it == 0 || now - lastpump >= std::chrono::milliseconds(b.pumpinterval)) {
    ProcessMessages();
    lastpump = std::chrono::steady_clock::now();
  }
}

void TSearch::PumpWhileGrowing() noexcept {
  if (held) return;
  const auto now = std::chrono::steady_clock::now();
  if (b.pumpinterval > 0 && now - lastpump < std::chrono::milliseconds(b.pumpinterval)) return;
  try {
    ProcessMessages();
  } catch (...) {
    held = std::current_exception();
  }
  lastpump = std::chrono::steady_clock::now();
}

void TSearch::RethrowHeld() {
  if (held) std::rethrow_exception(std::exchange(held, nullptr));
}

void TSearch::CheckBudget() const {
  // Everything the search holds, plus the larger of the two tables' next growth, which needs the
  // old and the new slot arrays at once.
  const std::size_t used = arena.MemoryBytes() + b.ActiveByKey.MemoryBytes() + b.Checked.MemoryBytes() +
                           b.ActiveListByFval->MemoryBytes();
  // A growth needs the new array, and scratch for it, beside the old one.
  const auto growth = [](const THashStr& t) {
    return t.MemoryBytes() / static_cast<std::size_t>(t.tablesize) * static_cast<std::size_t>(t.tablesize + t.initsize);
  };
  const std::size_t next = std::max(growth(b.ActiveByKey), growth(b.Checked));
  if (used + next > budget)
    throw EOutOfMemory("Search stopped: it needs more memory than its budget of " + std::to_string(budget >> 20) + " MB");
}

void TSearch::TakeFigures(const TmoveObj& node) {
  TStatsrec& s = b.stats;
  s.activecount = b.ActiveListByFval->Count();
  s.curdist = node.dist;
  s.curfval = node.fval;
  if (s.activecount > s.maxactive) s.maxactive = s.activecount;
  if (b.Checked.count > s.maxchecked) s.maxchecked = b.Checked.count;
  if (node.depth > s.maxdepth) s.maxdepth = node.depth;
}

// True when the move letter undoes the move before it.
static bool Reverses(char before, char letter) {
  return (before == 'L' && letter == 'R') || (before == 'R' && letter == 'L') || (before == 'U' && letter == 'D') ||
         (before == 'D' && letter == 'U');
}

void TSearch::Prime(TProbes& pr, const TNodeKey& parentkey, const TmoveObj& p, int bc, int nb) {
  pr.key = parentkey;
  pr.key.data[bc] = static_cast<char>(p.cells()[nb]);
  pr.key.data[nb] = 'E';
  b.Checked.Prepare(pr.key, pr.closed);
  b.ActiveByKey.Prepare(pr.key, pr.open);
}

void TSearch::ExpandNode(TmoveObj* node) { ExpandNode(node, NodeKey(*node)); }

void TSearch::ExpandNode(TmoveObj* node, const TNodeKey& parentkey) {
  // The successors' keys and home slots in both sets are worked out first and their slots
  // requested, so the cache misses of up to three lookups overlap; then they are filed in the
  // order L, U, R, D as before.
  const int bc = node->blankpos;
  int cand[4];
  char letters[4];
  int k = 0;
  const auto consider = [&](bool possible, int nb, char letter) {
    if (possible && !Reverses(node->move, letter)) {
      cand[k] = nb;
      letters[k] = letter;
      ++k;
    }
  };
  consider(b.colof[bc] > 0, bc - 1, 'L');
  consider(b.rowof[bc] > 0, bc - b.ncols, 'U');
  consider(b.colof[bc] < b.ncols - 1, bc + 1, 'R');
  consider(b.rowof[bc] < b.nrows - 1, bc + b.ncols, 'D');
  TProbes probes[4];
  for (int i = 0; i < k; ++i) Prime(probes[i], parentkey, *node, bc, cand[i]);
  for (int i = 0; i < k; ++i) File(node, bc, cand[i], letters[i], probes[i]);
}

void TSearch::AddSuccessor(TmoveObj* p, int bc, int nb, char letter) {
  if (Reverses(p->move, letter)) return;
  TProbes pr;
  Prime(pr, NodeKey(*p), *p, bc, nb);
  File(p, bc, nb, letter, pr);
}

void TSearch::File(TmoveObj* p, int bc, int nb, char letter, TProbes& pr) {
  TmoveObj* n = TmoveObj::Create(arena, p);
  n->move = letter;
  std::uint8_t* c = n->cells();
  c[bc] = p->cells()[nb];
  c[nb] = p->cells()[bc];
  n->blankpos = static_cast<std::uint8_t>(nb);
  b.Evaluate(*n, bc, nb);

  const std::string_view key = pr.key;
  int slot;
  if (b.Checked.Find(key, pr.closed, slot)) {
    // An expanded node of this configuration leaves the closed set for a strictly better one;
    // it keeps its slot (its children name it) until the end. It is reopened either way.
    const TmoveObj* closed = b.Checked.ObjAs<TmoveObj>(slot);
    if (n->fval < closed->fval) b.Checked.Delete(slot);
  }
  if (b.ActiveByKey.Find(key, pr.open, slot)) {
    TmoveObj* a = b.ActiveByKey.ObjAs<TmoveObj>(slot);
    if (a->fval <= n->fval) {
      arena.Release(n);
      return;
    }
    b.ActiveByKey.Delete(slot);
    if (!open().Remove(a)) ShowMessage("Check this 2");
    arena.Release(a);
    if (!b.ActiveByKey.Add(key, n, pr.open)) ShowMessage("Add to ActiveByKey failed #1");
    open().Add(n);
    return;
  }
  if (!b.ActiveByKey.Add(key, n, pr.open)) ShowMessage("Add to ActiveByKey failed #2");
  open().Add(n);
}

bool SliderCore::Solve(const TBoardRecs& goal) {
  CheckBoard(*this, goal);
  searching = true;
  target = goal;
  TSearch s(*this);
  ActiveByKey.SetReleaser(&ForgetNode, &s.arena);
  Checked.SetReleaser(&ForgetNode, &s.arena);
  ActiveByKey.SetGrowing(&PumpWhileGrowing, &s);
  Checked.SetGrowing(&PumpWhileGrowing, &s);
  TOpenList& open = *ActiveListByFval;

  const auto cleanup = [&] {
    ActiveByKey.Clear();
    open.Clear();
    Checked.Clear();
    searching = false;
    ActiveByKey.SetReleaser(&THashStr::DeleteTObject, nullptr);
    Checked.SetReleaser(&THashStr::DeleteTObject, nullptr);
    ActiveByKey.SetGrowing(nullptr, nullptr);
    Checked.SetGrowing(nullptr, nullptr);
    // The nodes kept for the end (the goal node and expanded nodes a better one pushed out of
    // Checked) go back with the arena when s ends.
  };

  bool result = false;
  try {
    TmoveObj* root = TmoveObj::Create(s.arena, nullptr);
    root->ncells = static_cast<std::uint8_t>(cells.size());
    std::copy(cells.begin(), cells.end(), root->cells());
    root->pathcost = 0;
    root->parent = nullptr;
    root->blankpos = blankpos;
    Evaluate(*root, -1, -1);
    root->depth = 0;
    root->move = ' ';

    stats.activecount = stats.maxactive = stats.maxchecked = stats.maxdepth = 0;
    stats.starttime = Now();
    stats.curdist = 0;
    stats.curfval = 0;
    stats.loops = 0;
    stats.solutionlength = 0;
    stats.starttext = CellsToText(cells);
    stats.targettext = CellsToText(target);
    stats.solutionsteps.clear();

    if (!ActiveByKey.Add(NodeKey(*root), root)) ShowMessage("Add to ActiveByKey failed #3");
    open.Add(root);

    while (open.Count() > 0 && Tag == 0) {
      s.Pump();
      TmoveObj* node = open.First();
      if (!node) break;  // a handler run by the pump emptied the list
      const TNodeKey key = NodeKey(*node);
      // The closed-set slot this node will be filed at is requested now; the lookup in the open
      // set and the expansion hide its miss.
      THashStr::TProbe closedprobe;
      Checked.Prepare(key, closedprobe);
      const int slot = ActiveByKey.IndexOf(key);
      if (slot < 0) {
        ShowMessage("Potential system error, Activelistbyfval rec not found in Activelistbykey");
        break;
      }
      open.DeleteFirst();
      ActiveByKey.Delete(slot);

      if (node->dist == 0) {
        result = true;
        searching = false;
        stats.stoptime = Now();
        const std::string path = MovePath(*node);
        stats.solutionlength = static_cast<std::int32_t>(path.size());
        if (OnStats) {
          s.TakeFigures(*node);
          PlaySolution(path);
          OnStats(*this);
        }
        open.Clear();
      } else {
        ++stats.loops;
        if (stats.loops % 1024 == 0 && OnStats) {
          s.TakeFigures(*node);
          stats.stoptime = Now();
          OnStats(*this);
        }
        s.ExpandNode(node, key);
        if (!Checked.Add(key, node, closedprobe)) ShowMessage("Add to checked failed");
        s.RethrowHeld();
        s.CheckBudget();
      }
    }
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
  return result;
}

}  // namespace tilora
