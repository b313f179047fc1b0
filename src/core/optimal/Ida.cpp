// SPDX-License-Identifier: GPL-3.0-or-later
#include "optimal/Ida.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "optimal/Parallel.h"
#include "optimal/Placement.h"
#include "optimal/SearchThreads.h"

namespace tilora::optimal {

namespace {

// Deeper than any optimal path of the six boards (5X5 needs at most about 210 moves); only a
// weighted search can want more, and it is cut off here.
constexpr int kMaxDepth = 1000;
// The "move" before the first: no move is its reverse.
constexpr int kNoMove = 4;
constexpr int kReverse[5] = {OppositeOf(kLeft), OppositeOf(kUp), OppositeOf(kRight), OppositeOf(kDown), -1};
constexpr int kUnsolved = INT_MAX;

// What the threads of one search share: its node count, why it ended, and in a bound's search
// split into units, the first unit (in one thread's order) known to hold a solution.
struct Shared {
  std::atomic<std::uint64_t> nodes{0};
  std::atomic<bool> halted{false};
  std::atomic<int> end{static_cast<int>(IdaResult::End::kStopped)};
  std::atomic<int> best{kUnsolved};
  void Halt(IdaResult::End why) {
    int expected = static_cast<int>(IdaResult::End::kStopped);
    if (why == IdaResult::End::kBudget) end.compare_exchange_strong(expected, static_cast<int>(why));
    halted.store(true);
  }
};

// V views of the configuration are searched at once: the configuration itself and its
// symmetric images. A move changes one group's index in each view: by one step of one digit in
// a sparse table; a strong (Dense) table's rank is made anew from the group's cells.
template <int V, bool Dense>
class Engine {
 public:
  Engine(const PatternDatabase& db, const IdaLimits& limits) : p_(db.puzzle()), limits_(limits) {
    for (int g = 0; g < db.Groups(); ++g) {
      tables_[g] = db.Table(g);
      size_[g] = static_cast<std::uint8_t>(db.GroupSize(g));
      // A dense rank's digit i counts for the placements of the cells after it.
      std::uint32_t w = 1;
      for (int i = size_[g] - 1; i >= 0; --i) {
        weight_[g][i] = w;
        w *= static_cast<std::uint32_t>(p_.n - i);
      }
    }
    groups_ = db.Groups();
    for (int t = 1; t < p_.n; ++t) {
      tgroup_[t] = static_cast<std::uint8_t>(db.GroupOf(t));
      tslot_[t] = static_cast<std::uint8_t>(db.SlotOf(t));
    }
    for (int v = 0; v < V; ++v) {
      for (int c = 0; c < p_.n; ++c) cellmap_[v][c] = static_cast<std::uint8_t>(v == 0 ? c : p_.symmetries[v - 1].cell[c]);
      for (int t = 1; t < p_.n; ++t) {
        // In view v tile t is tile `image` standing on cell `map[c]`.
        const int image = v == 0 ? t : p_.symmetries[v - 1].tile[t];
        image_[v][t] = static_cast<std::uint8_t>(image);
        group_[v][t] = static_cast<std::uint8_t>(db.GroupOf(image));
        slot_[v][t] = static_cast<std::uint8_t>(db.SlotOf(image));
        if constexpr (!Dense)
          for (int c = 0; c < p_.n; ++c) place_[v][t][c] = db.PlaceOf(image) * static_cast<std::uint32_t>(cellmap_[v][c]);
      }
    }
    for (int t = 1; t < p_.n; ++t)
      for (int c = 0; c < p_.n; ++c) manhattan_[t][c] = static_cast<std::uint8_t>(db.Manhattan(t, c));
    if constexpr (Dense) {
      // What a tile u on a passed cell adds to the rank's change when the tile of slot i of
      // group g moves: nothing unless u is of g; less a step of digit i for an earlier slot, a
      // step of its own digit for a later one (uint32 arithmetic wraps, as the rank's does).
      for (int g = 0; g < groups_; ++g)
        for (int i = 0; i < size_[g]; ++i)
          for (int u = 1; u < p_.n; ++u)
            if (tgroup_[u] == g) contribution_[g][i][u] = tslot_[u] < i ? 0u - weight_[g][i] : weight_[g][tslot_[u]];
      for (int v = 0; v < V; ++v)
        for (int c = 0; c < p_.n; ++c)
          for (int d = 0; d < 4; ++d) {
            // The tile on c moves to the blank's cell: right of it, left, below or above.
            const int blank = d == 0 ? c + 1 : d == 1 ? c - 1 : d == 2 ? c + p_.ncols : c - p_.ncols;
            if (blank < 0 || blank >= p_.n) continue;
            Passed& m = passed_[v][c][d];
            const int a = cellmap_[v][c], b = cellmap_[v][blank];
            const int lo = std::min(a, b), hi = std::max(a, b);
            m.span = static_cast<std::uint32_t>(hi - lo);
            m.up = b > a;
            int k = 0;
            for (int x = lo + 1; x < hi && k < kMaxPassed; ++x) m.cells[k++] = static_cast<std::uint8_t>(x);
            for (; k < kMaxPassed; ++k) m.cells[k] = kMaxCells;  // a cell that is always empty
          }
    }
    stopat_ = limits.maxnodes ? limits.maxnodes : UINT64_MAX;
  }

  // The search on this thread alone.
  IdaResult Run(const TBoardRecs& start) {
    const int h = Load(start);
    IdaResult r;
    if (h == 0) {
      r.end = IdaResult::End::kFound;
      return r;
    }
    last_ = std::chrono::steady_clock::now();
    for (bound_ = limits_.weight * h;;) {
      if (limits_.progress) limits_.progress(nodes_, bound_);
      next_ = INT_MAX;
      if (Dfs(0, kNoMove)) {
        r.end = IdaResult::End::kFound;
        r.path.assign(path_, static_cast<std::size_t>(length_));
        break;
      }
      if (halt_) {
        r.end = end_;
        break;
      }
      if (next_ == INT_MAX) throw std::logic_error("the search ran out of configurations on " + p_.name);
      bound_ = next_;
    }
    r.nodes = nodes_;
    r.bound = bound_;
    return r;
  }

  // Sets the configuration searched from; returns its heuristic.
  int Load(const TBoardRecs& start) {
    md_ = 0;
    for (int c = 0; c < p_.n; ++c) {
      cells_[c] = start[c];
      if (start[c] == 0) blank_ = c;
      else md_ += manhattan_[start[c]][c];
    }
    int extra = 0;
    for (int v = 0; v < V; ++v) {
      std::uint8_t at[kMaxCells][kMaxGroup] = {};
      for (int g = 0; g < groups_; ++g) index_[v][g] = 0;
      for (int c = 0; c < p_.n; ++c) {
        const int t = cells_[c];
        if constexpr (Dense) vcell_[v][cellmap_[v][c]] = t == 0 ? 0 : image_[v][t];
        if (t == 0) continue;
        if constexpr (Dense) at[group_[v][t]][slot_[v][t]] = cellmap_[v][c];
        else index_[v][group_[v][t]] += place_[v][t][c];
      }
      sum_[v] = 0;
      for (int g = 0; g < groups_; ++g) {
        if constexpr (Dense) index_[v][g] = Rank(at[g], g);
        value_[v][g] = static_cast<std::uint8_t>(PatternDatabase::Entry(tables_[g], index_[v][g]));
        sum_[v] += value_[v][g];
      }
      extra = std::max(extra, sum_[v]);
    }
    return md_ + 2 * extra;
  }

  // --- What the threads of a split search need. ---

  void Share(Shared* shared, bool caller) {
    shared_ = shared;
    caller_ = caller;
    stopat_ = UINT64_MAX;  // the budget is the shared count's
    last_ = std::chrono::steady_clock::now();
  }
  void SetBound(int bound) {
    bound_ = bound;
    next_ = INT_MAX;
    std::fill(std::begin(depthnodes_), std::end(depthnodes_), 0);
  }
  // The calling thread alone: the budget's nodes left, kept to the node (the others' threads keep
  // it within a poll's worth).
  void Exactly(std::uint64_t left) { stopat_ = left == UINT64_MAX ? UINT64_MAX : nodes_ + left; }
  int Next() const { return next_; }
  bool Halted() const { return halt_; }
  IdaResult::End End() const { return end_; }
  // Nodes expanded at depth g in this bound's search so far.
  std::uint64_t NodesAt(int g) const { return depthnodes_[g]; }
  // Adds the nodes not yet counted to the shared count.
  std::uint64_t Flush() {
    const std::uint64_t delta = nodes_ - flushed_;
    flushed_ = nodes_;
    return shared_->nodes.fetch_add(delta) + delta;
  }

  // Everything a search below a configuration starts from: the configuration, its indices and
  // entries in every view, and the path to it.
  struct Unit {
    std::uint8_t cells[kMaxCells];
    int blank, md, depth, prev;
    std::uint32_t index[V][kMaxCells];
    std::uint8_t value[V][kMaxCells];
    int sum[V];
    std::uint8_t vcell[V][Dense ? kMaxCells + 1 : 1];
    std::string path;
    bool goal = false;  // the path itself reaches the goal
  };
  // From here on Dfs does not expand the configurations at depth `depth`: it adds them to
  // `units` in its order (-1: it does again).
  void Cut(int depth, std::vector<Unit>* units) {
    cut_ = depth;
    units_ = units;
  }
  // Starts a unit's search: the configuration is set and nothing has halted it yet.
  void Enter(const Unit& u, int unit) {
    std::copy(std::begin(u.cells), std::end(u.cells), cells_);
    blank_ = u.blank;
    md_ = u.md;
    std::copy(&u.index[0][0], &u.index[0][0] + V * kMaxCells, &index_[0][0]);
    std::copy(&u.value[0][0], &u.value[0][0] + V * kMaxCells, &value_[0][0]);
    std::copy(std::begin(u.sum), std::end(u.sum), sum_);
    if constexpr (Dense) std::copy(&u.vcell[0][0], &u.vcell[0][0] + V * (kMaxCells + 1), &vcell_[0][0]);
    std::copy(u.path.begin(), u.path.end(), path_);
    unit_ = unit;
    halt_ = false;
    abandoned_ = false;
  }
  // The search below a unit at depth g, reached by `prev`; true when a path is found, in
  // Path(). A unit after one known to hold a solution is given up (Abandoned()).
  bool Search(int g, int prev) { return Dfs(g, prev); }
  bool Abandoned() const { return abandoned_; }
  std::string Path() const { return std::string(path_, static_cast<std::size_t>(length_)); }

 private:
  std::uint32_t Rank(const std::uint8_t* at, int g) const {
    std::uint32_t used = 0, r = 0;
    for (int i = 0; i < size_[g]; ++i) {
      const int c = at[i];
      r += (static_cast<std::uint32_t>(c) - static_cast<std::uint32_t>(std::popcount(used & ((1u << c) - 1u)))) * weight_[g][i];
      used |= 1u << c;
    }
    return r;
  }
  // Group gv's rank in view v after tile t moves from cell c to the blank's cell. Digit i of a
  // rank, for the tile in slot i on cell x, is x less the tiles of earlier slots on lower cells;
  // a tile moving from a to b changes its own digit, and the digit of each tile of a later slot
  // on a cell between a and b by one. A move along a row of the view passes no cell; one along a
  // column passes a row's length less one.
  std::uint32_t Moved(int v, int gv, int t, int c, int blank) const {
    const Passed& m = passed_[v][c][blank == c + 1 ? 0 : blank == c - 1 ? 1 : blank > c ? 2 : 3];
    const std::uint32_t* const to = contribution_[gv][slot_[v][t]];
    std::uint32_t delta = m.span * weight_[gv][slot_[v][t]];
    for (int x = 0; x < kMaxPassed; ++x) delta += to[vcell_[v][m.cells[x]]];
    return m.up ? index_[v][gv] + delta : index_[v][gv] - delta;
  }

  bool Poll() {
    if (shared_) return PollShared();
    if (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) {
      end_ = IdaResult::End::kStopped;
      halt_ = true;
    } else if (nodes_ >= stopat_) {
      end_ = IdaResult::End::kBudget;
      halt_ = true;
    } else if (limits_.progress) {
      const auto now = std::chrono::steady_clock::now();
      if (std::chrono::duration<double>(now - last_).count() >= limits_.interval) {
        last_ = now;
        limits_.progress(nodes_, bound_);
      }
    }
    return halt_;
  }

  // A thread of a split search: the shared count, the stop flag, the budget and a solution
  // found in an earlier unit, and progress on the calling thread.
  bool PollShared() {
    const std::uint64_t total = Flush();
    if (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) shared_->Halt(IdaResult::End::kStopped);
    else if (limits_.maxnodes && total >= limits_.maxnodes) shared_->Halt(IdaResult::End::kBudget);
    if (shared_->halted.load(std::memory_order_relaxed)) {
      end_ = static_cast<IdaResult::End>(shared_->end.load());
      halt_ = true;
    } else if (shared_->best.load(std::memory_order_relaxed) < unit_) {
      abandoned_ = true;
      halt_ = true;
    } else if (caller_ && limits_.progress) {
      const auto now = std::chrono::steady_clock::now();
      if (std::chrono::duration<double>(now - last_).count() >= limits_.interval) {
        last_ = now;
        limits_.progress(total, bound_);
      }
    }
    return halt_;
  }

  // The children nearest the goal first (the order of moves among equals): in the last bound's
  // search, a solution is found sooner. And the table entries of every child's own children
  // requested now, so that by the time the search gets to a child the memory has answered.
  void Order(int g, int count, int* moves, int (*gr)[V], std::uint32_t (*index)[V]) {
    int h[4];
    for (int k = 0; k < count; ++k) {
      const int c = p_.step[blank_][moves[k]];
      const int t = cells_[c];
      int extra = 0;
      for (int v = 0; v < V; ++v)
        extra = std::max(extra, sum_[v] - value_[v][gr[k][v]] + PatternDatabase::Entry(tables_[gr[k][v]], index[k][v]));
      h[k] = md_ - manhattan_[t][c] + manhattan_[t][blank_] + 2 * extra;
    }
    for (int k = 1; k < count; ++k)
      for (int j = k; j > 0 && h[j] < h[j - 1]; --j) {
        std::swap(h[j], h[j - 1]);
        std::swap(moves[j], moves[j - 1]);
        for (int v = 0; v < V; ++v) {
          std::swap(gr[j][v], gr[j - 1][v]);
          std::swap(index[j][v], index[j - 1][v]);
        }
      }
    const int blank = blank_;
    for (int k = 0; k < count; ++k) {
      if (g + 1 + limits_.weight * h[k] > bound_ || h[k] == 0) continue;
      const int m = moves[k];
      const int c = p_.step[blank][m];
      const int t = cells_[c];
      std::uint32_t oldindex[V];
      for (int v = 0; v < V; ++v) {
        oldindex[v] = index_[v][gr[k][v]];
        index_[v][gr[k][v]] = index[k][v];
        vcell_[v][cellmap_[v][blank]] = image_[v][t];
        vcell_[v][cellmap_[v][c]] = 0;
      }
      for (int m2 = 0; m2 < 4; ++m2) {
        const int c2 = p_.step[c][m2];
        if (c2 < 0 || m2 == kReverse[m]) continue;
        const int t2 = cells_[c2];
        for (int v = 0; v < V; ++v) {
          const int g2 = group_[v][t2];
          __builtin_prefetch(tables_[g2] + (Moved(v, g2, t2, c2, c) >> 1));
        }
      }
      for (int v = 0; v < V; ++v) {
        index_[v][gr[k][v]] = oldindex[v];
        vcell_[v][cellmap_[v][c]] = image_[v][t];
        vcell_[v][cellmap_[v][blank]] = 0;
      }
    }
  }

  // Expands the configuration at depth g, reached by move `prev`; true when a path is found.
  bool Dfs(int g, int prev) {
    if (g == cut_) {
      Keep(g, prev);
      return false;
    }
    ++nodes_;
    ++depthnodes_[g];
    if (((nodes_ & 1023) == 0 || nodes_ >= stopat_) && Poll()) return false;
    const int blank = blank_;
    const int w = limits_.weight;
    // Every child's new indices first, and their table entries requested, so that the memory
    // reads of all children overlap instead of following one another.
    int moves[4], count = 0;
    int gr[4][V];
    std::uint32_t index[4][V];
    for (int m = 0; m < 4; ++m) {
      const int c = p_.step[blank][m];
      if (c < 0 || m == kReverse[prev]) continue;
      const int t = cells_[c];
      for (int v = 0; v < V; ++v) {
        gr[count][v] = group_[v][t];
        if constexpr (Dense) index[count][v] = Moved(v, gr[count][v], t, c, blank);
        else index[count][v] = index_[v][gr[count][v]] - place_[v][t][c] + place_[v][t][blank];
        __builtin_prefetch(tables_[gr[count][v]] + (index[count][v] >> 1));
      }
      moves[count++] = m;
    }
    if constexpr (Dense) Order(g, count, moves, gr, index);
    for (int k = 0; k < count; ++k) {
      const int m = moves[k];
      const int c = p_.step[blank][m];
      const int t = cells_[c];
      int sum[V], extra = 0;
      std::uint8_t value[V];
      for (int v = 0; v < V; ++v) {
        value[v] = static_cast<std::uint8_t>(PatternDatabase::Entry(tables_[gr[k][v]], index[k][v]));
        sum[v] = sum_[v] - value_[v][gr[k][v]] + value[v];
        extra = std::max(extra, sum[v]);
      }
      const int md = md_ - manhattan_[t][c] + manhattan_[t][blank];
      const int h = md + 2 * extra;
      const int f = g + 1 + w * h;
      if (f > bound_ || g + 1 > kMaxDepth) {
        next_ = std::min(next_, f);
        continue;
      }
      path_[g] = kMoveLetters[m];
      if (h == 0) {
        length_ = g + 1;
        return true;
      }
      std::uint32_t oldindex[V];
      std::uint8_t oldvalue[V];
      int oldsum[V];
      for (int v = 0; v < V; ++v) {
        const int gv = gr[k][v];
        oldindex[v] = index_[v][gv];
        oldvalue[v] = value_[v][gv];
        oldsum[v] = sum_[v];
        index_[v][gv] = index[k][v];
        value_[v][gv] = value[v];
        sum_[v] = sum[v];
        if constexpr (Dense) {
          vcell_[v][cellmap_[v][blank]] = image_[v][t];
          vcell_[v][cellmap_[v][c]] = 0;
        }
      }
      cells_[blank] = static_cast<std::uint8_t>(t);
      cells_[c] = 0;
      blank_ = c;
      const int oldmd = md_;
      md_ = md;
      const bool found = Dfs(g + 1, m);
      md_ = oldmd;
      blank_ = blank;
      cells_[c] = static_cast<std::uint8_t>(t);
      cells_[blank] = 0;
      for (int v = 0; v < V; ++v) {
        const int gv = gr[k][v];
        index_[v][gv] = oldindex[v];
        value_[v][gv] = oldvalue[v];
        sum_[v] = oldsum[v];
        if constexpr (Dense) {
          vcell_[v][cellmap_[v][c]] = image_[v][t];
          vcell_[v][cellmap_[v][blank]] = 0;
        }
      }
      if (found || halt_) return found;
    }
    return false;
  }

  // Adds the configuration reached at depth g by `prev` to the units.
  void Keep(int g, int prev) {
    Unit& u = units_->emplace_back();
    std::copy(std::begin(cells_), std::end(cells_), u.cells);
    u.blank = blank_;
    u.md = md_;
    u.depth = g;
    u.prev = prev;
    std::copy(&index_[0][0], &index_[0][0] + V * kMaxCells, &u.index[0][0]);
    std::copy(&value_[0][0], &value_[0][0] + V * kMaxCells, &u.value[0][0]);
    std::copy(std::begin(sum_), std::end(sum_), u.sum);
    if constexpr (Dense) std::copy(&vcell_[0][0], &vcell_[0][0] + V * (kMaxCells + 1), &u.vcell[0][0]);
    u.path.assign(path_, static_cast<std::size_t>(g));
  }

  const Puzzle& p_;
  const IdaLimits& limits_;
  const std::uint8_t* tables_[kMaxCells] = {};
  std::uint8_t size_[kMaxCells] = {};
  std::uint32_t weight_[kMaxCells][kMaxGroup] = {};
  int groups_ = 0;
  std::uint8_t tgroup_[kMaxCells] = {}, tslot_[kMaxCells] = {};  // each tile's group and slot
  std::uint8_t image_[V][kMaxCells] = {};
  std::uint8_t group_[V][kMaxCells] = {};
  std::uint8_t slot_[V][kMaxCells] = {};
  std::uint8_t cellmap_[V][kMaxCells] = {};
  std::uint32_t place_[V][kMaxCells][Dense ? 1 : kMaxCells] = {};
  std::uint8_t manhattan_[kMaxCells][kMaxCells] = {};

  std::uint8_t cells_[kMaxCells] = {};
  int blank_ = 0;
  std::uint32_t index_[V][kMaxCells] = {};
  std::uint8_t vcell_[V][Dense ? kMaxCells + 1 : 1] = {};  // Dense: the tile on each cell of each view
  // Dense: the cells a move passes in each view's numbering, by the moving tile's cell and the
  // side of it the blank is on, and what a tile there adds to the rank's change.
  static constexpr int kMaxPassed = 4;
  struct Passed {
    std::uint32_t span = 0;  // how far the tile moves in the view's numbering
    bool up = false;         // to a higher cell
    std::uint8_t cells[kMaxPassed] = {};
  };
  Passed passed_[V][Dense ? kMaxCells : 1][4] = {};
  std::uint32_t contribution_[Dense ? kMaxCells : 1][kMaxGroup][kMaxCells] = {};
  std::uint8_t value_[V][kMaxCells] = {};
  int sum_[V] = {};  // per view, the sum of the groups' entries
  int md_ = 0;       // the Manhattan distance, the same in every view

  int bound_ = 0, next_ = 0, length_ = 0;
  char path_[kMaxDepth + 1] = {};
  std::uint64_t nodes_ = 0, stopat_ = 0, flushed_ = 0;
  bool halt_ = false, abandoned_ = false;
  IdaResult::End end_ = IdaResult::End::kStopped;
  std::chrono::steady_clock::time_point last_;
  Shared* shared_ = nullptr;
  bool caller_ = false;
  int unit_ = 0;
  int cut_ = -1;
  std::vector<Unit>* units_ = nullptr;
  std::uint64_t depthnodes_[kMaxDepth + 2] = {};
};

// A bound's search that should take less than this is not worth splitting: it runs on the
// calling thread.
constexpr double kSplitSeconds = 0.0005;
// Units wanted per thread: enough that a thread with a large one is not waited for long, few
// enough that making them (on the calling thread alone) stays a small part of the bound's work;
// more for a bound's search expected to take longer than kLargeSeconds.
constexpr std::uint64_t kUnitsPerThread = 16, kUnitsPerThreadLarge = 64;
constexpr double kLargeSeconds = 0.02;
// How far the units may lie below the start.
constexpr int kMaxUnitDepth = 40;

// The search on `threads` threads besides the calling one. The calling thread searches a bound
// alone while that is quick; a larger one it splits into units, the configurations at the depth
// where the last bound's search had enough of them, and waits while the others search below
// them.
template <int V, bool Dense>
class Split {
 public:
  using E = Engine<V, Dense>;
  using Unit = typename E::Unit;

  Split(const PatternDatabase& db, const IdaLimits& limits, int threads)
      : db_(db), limits_(limits), threads_(threads), main_(std::make_unique<E>(db, limits)),
        engines_(static_cast<std::size_t>(threads)) {}

  IdaResult Run(const TBoardRecs& start) {
    IdaResult r;
    const int h = main_->Load(start);
    if (h == 0) {
      r.end = IdaResult::End::kFound;
      return r;
    }
    // The start, as every bound's search begins from it.
    std::vector<Unit> root;
    main_->Cut(0, &root);
    main_->Search(0, kNoMove);
    main_->Cut(-1, nullptr);
    main_->Share(&shared_, true);
    int bound = limits_.weight * h;
    std::uint64_t last = 0, before = 0;  // the nodes of the last two bounds' searches
    double seconds = 0;                  // the last one's time
    int depth = 0;                       // where the next split cuts
    for (;;) {
      const std::uint64_t at = shared_.nodes.load();
      if (limits_.progress) limits_.progress(at, bound);
      // The next search is about as much larger than the last as the last was than the one
      // before it (at least four times).
      const double growth = before > 0 ? std::max(4.0, static_cast<double>(last) / static_cast<double>(before)) : 4.0;
      const auto t0 = std::chrono::steady_clock::now();
      const Outcome o = seconds * growth < kSplitSeconds || depth == 0 ? Alone(root[0], bound) : SplitBound(root[0], bound, depth);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      before = last;
      last = shared_.nodes.load() - at;
      depth = CutDepth(bound, seconds * growth > kLargeSeconds ? kUnitsPerThreadLarge : kUnitsPerThread);
      if (o.found) {
        r.end = IdaResult::End::kFound;
        r.path = o.path;
        break;
      }
      if (o.halted) {
        r.end = static_cast<IdaResult::End>(shared_.end.load());
        break;
      }
      if (o.next == INT_MAX) throw std::logic_error("the search ran out of configurations on " + db_.puzzle().name);
      bound = o.next;
    }
    r.nodes = shared_.nodes.load();
    r.bound = bound;
    return r;
  }

 private:
  struct Outcome {
    bool found = false, halted = false;
    int next = INT_MAX;
    std::string path;
  };

  // The bound's search on the calling thread alone, as a single thread does it.
  // The nodes the budget has left.
  std::uint64_t Left() const {
    const std::uint64_t used = shared_.nodes.load();
    return limits_.maxnodes == 0 ? UINT64_MAX : limits_.maxnodes > used ? limits_.maxnodes - used : 0;
  }

  Outcome Alone(const Unit& root, int bound) {
    Outcome out;
    main_->SetBound(bound);
    main_->Exactly(Left());
    main_->Enter(root, 0);
    out.found = main_->Search(0, kNoMove);
    main_->Flush();
    out.next = main_->Next();
    out.halted = main_->Halted();
    if (out.found) out.path = main_->Path();
    for (int g = 0; g <= kMaxUnitDepth; ++g) depthnodes_[g] = main_->NodesAt(g);
    return out;
  }

  // The shallowest depth at which the last bound's search expanded enough configurations to
  // make units of, else the one where it expanded most if that gives each thread a few; 0 when
  // it had too few anywhere.
  int CutDepth(int bound, std::uint64_t perthread) const {
    const auto threads = static_cast<std::uint64_t>(threads_);
    int most = 0;
    for (int g = 1; g <= kMaxUnitDepth && g < bound; ++g) {
      if (depthnodes_[g] >= perthread * threads) return g;
      if (depthnodes_[g] > depthnodes_[most]) most = g;
    }
    return depthnodes_[most] >= 4 * threads ? most : 0;
  }

  // Splits the bound's search into the units at `depth`, in the order one thread would reach
  // them (and the goal, if the calling thread reaches it on the way), and has the threads
  // search below them in that order.
  Outcome SplitBound(const Unit& root, int bound, int depth) {
    Outcome out;
    shared_.best.store(kUnsolved);
    units_.clear();
    main_->SetBound(bound);
    main_->Exactly(Left());
    main_->Enter(root, 0);
    main_->Cut(depth, &units_);
    const bool goal = main_->Search(0, kNoMove);
    main_->Cut(-1, nullptr);
    main_->Flush();
    out.next = main_->Next();
    for (int g = 0; g <= kMaxUnitDepth; ++g) depthnodes_[g] = main_->NodesAt(g);
    if (goal) {
      Unit& u = units_.emplace_back();
      u.path = main_->Path();
      u.goal = true;
    }
    if (main_->Halted()) {
      out.halted = true;
      return out;
    }
    if (units_.empty()) return out;

    nextunit_.store(0);
    solutions_.assign(units_.size(), std::string());
    next_ = INT_MAX;
    std::fill(std::begin(workernodes_), std::end(workernodes_), 0);
    auto shown = std::chrono::steady_clock::now();
    RunOnSearchThreads(
        threads_, [&](int w) { Work(w, bound); },
        [&] {
          if (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) shared_.Halt(IdaResult::End::kStopped);
          const auto now = std::chrono::steady_clock::now();
          if (limits_.progress && std::chrono::duration<double>(now - shown).count() >= limits_.interval) {
            shown = now;
            limits_.progress(shared_.nodes.load(), bound);
          }
        },
        limits_.interval);
    out.next = std::min(out.next, next_);
    for (int g = 0; g <= kMaxUnitDepth; ++g) depthnodes_[g] += workernodes_[g];
    // A solution found counts even when the search halted before every earlier unit was done:
    // any solution within the bound is a shortest one.
    const int best = shared_.best.load();
    if (best != kUnsolved) {
      out.found = true;
      out.path = solutions_[static_cast<std::size_t>(best)];
    }
    out.halted = shared_.halted.load();
    return out;
  }

  // Thread w's part of a bound's search: units in order until none is left, or a solution was
  // found in an earlier one, or the search halted.
  void Work(int w, int bound) {
    std::unique_ptr<E>& engine = engines_[static_cast<std::size_t>(w)];
    if (!engine) {
      engine = std::make_unique<E>(db_, limits_);
      engine->Share(&shared_, false);
    }
    engine->SetBound(bound);
    for (;;) {
      const std::size_t i = nextunit_.fetch_add(1);
      if (i >= units_.size() || static_cast<int>(i) > shared_.best.load() || shared_.halted.load()) break;
      const Unit& u = units_[i];
      if (u.goal) {
        solutions_[i] = u.path;
        Lower(shared_.best, static_cast<int>(i));
        continue;
      }
      engine->Enter(u, static_cast<int>(i));
      if (engine->Search(u.depth, u.prev)) {
        solutions_[i] = engine->Path();
        Lower(shared_.best, static_cast<int>(i));
      }
      engine->Flush();
      if (engine->Halted() && !engine->Abandoned()) break;
    }
    engine->Flush();
    const std::lock_guard<std::mutex> hold(lock_);
    next_ = std::min(next_, engine->Next());
    for (int g = 0; g <= kMaxUnitDepth; ++g) workernodes_[g] += engine->NodesAt(g);
  }

  static void Lower(std::atomic<int>& a, int v) {
    int now = a.load();
    while (v < now && !a.compare_exchange_weak(now, v)) {
    }
  }

  const PatternDatabase& db_;
  const IdaLimits& limits_;
  const int threads_;
  std::unique_ptr<E> main_;  // the calling thread's: bounds searched alone, and the splitting
  Shared shared_;
  std::uint64_t depthnodes_[kMaxUnitDepth + 1] = {};  // the last bound's nodes by depth

  std::vector<Unit> units_;
  std::vector<std::string> solutions_;  // per unit, the path a thread found below it
  std::atomic<std::size_t> nextunit_{0};

  std::vector<std::unique_ptr<E>> engines_;  // one per thread, made the first time it searches
  std::mutex lock_;                            // for what the threads add up at their end
  int next_ = INT_MAX;
  std::uint64_t workernodes_[kMaxUnitDepth + 1] = {};
};

template <int V, bool Dense>
IdaResult RunWith(const PatternDatabase& db, const TBoardRecs& cells, const IdaLimits& limits) {
  const int threads = limits.threads > 0 ? limits.threads : WorkerCount();
  if (threads <= 1) {
    auto engine = std::make_unique<Engine<V, Dense>>(db, limits);
    return engine->Run(cells);
  }
  Split<V, Dense> split(db, limits, threads);
  return split.Run(cells);
}

template <bool Dense>
IdaResult RunViews(const PatternDatabase& db, const TBoardRecs& cells, const IdaLimits& limits) {
  switch (1 + db.puzzle().symmetries.size()) {
    case 1: return RunWith<1, Dense>(db, cells, limits);
    case 2: return RunWith<2, Dense>(db, cells, limits);
    case 4: return RunWith<4, Dense>(db, cells, limits);
    case 8: return RunWith<8, Dense>(db, cells, limits);
    default: throw std::logic_error("a board with " + std::to_string(db.puzzle().symmetries.size()) + " symmetries");
  }
}

}  // namespace

IdaResult RunIda(const PatternDatabase& db, const TBoardRecs& cells, const IdaLimits& limits) {
  if (limits.weight < 1) throw std::invalid_argument("a search weight below 1");
  if (limits.threads < 0) throw std::invalid_argument("a negative number of threads");
  return db.Dense() ? RunViews<true>(db, cells, limits) : RunViews<false>(db, cells, limits);
}

}  // namespace tilora::optimal
