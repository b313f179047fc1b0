// SPDX-License-Identifier: GPL-3.0-or-later
// The search for one key width (64-bit keys up to 16 cells, 128-bit keys up to 25, wider ones
// beyond).
//
// Each iteration takes the open list's first entry that still stands for an open node, files
// that node among the expanded nodes of its configuration, and makes its successors. A
// successor is first compared with the oldest expanded node of its configuration, which leaves
// the closed set when the successor's f-value is strictly smaller; then with the configuration's
// open node: an open node at least as good keeps its place and the successor is dropped (it is
// never allocated), a worse one is replaced. Nodes stay allocated while a search runs once they
// are expanded (they may be parents); replaced open nodes are reused at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "board/Rules.h"
#include "board/SliderCore.h"
#include "platform/Platform.h"
#include "solver/Evaluator.h"
#include "solver/MemoryBudget.h"
#include "solver/OpenBuckets.h"
#include "solver/PackedKey.h"
#include "solver/Search.h"
#include "solver/SearchNodes.h"
#include "solver/StateTable.h"

namespace tilora {

namespace detail {
// Sets TSearch::Running() for the iteration under way, and back to what it was after it.
class RunningScope {
 public:
  explicit RunningScope(TSearch* s);
  ~RunningScope();
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

 private:
  TSearch* previous_;
};
}  // namespace detail

// Tests file nodes into a search's sets and look into them through this (tests/core).
template <class Key>
struct TSearchProbe;

template <class Key>
class TPackedSearch final : public TSearch {
  using Codec = TKeyCodec<Key>;
  using Table = TStateTable<Key>;
  using Record = typename Table::Record;
  using Heap = TOpenBuckets<Key>;
  // Boards of up to 25 cells keep the 24-byte node, whose Manhattan sum is a byte.
  using Node = std::conditional_t<(Key::kMaxCells <= 25), TSearchNode, TWideSearchNode>;
  using Dist = typename Node::DistType;

 public:
  // The case must have been checked (TSearch::Make does).
  TPackedSearch(const TSearchCase& c, Progress progress)
      : eval_(c.ncols, c.nrows, c.target, c.weight, c.uselinear, c.uselastmoves, c.usecorner),
        n_(c.ncols * c.nrows),
        weight_(eval_.weight()),
        pumpinterval_(c.pumpinterval),
        maxexpansions_(c.maxexpansions),
        cancel_(c.cancel),
        progress_(std::move(progress)),
        budget_(c.memorylimit ? c.memorylimit : DefaultSearchBudget()),
        nodes_(budget_),
        table_(budget_, &PumpWhileGrowing, this),
        heap_(budget_),
        steps_(Steps(c.ncols, c.nrows)) {
    TStatsrec& s = figures_;
    s.starttext = SliderCore::CellsToText(c.cells);
    s.targettext = SliderCore::CellsToText(c.target);
    s.starttime = Now();
    s.stoptime = c.stoptime;

    std::uint8_t cells[TEvaluator::kMaxCells];
    for (int i = 0; i < n_; ++i) cells[i] = c.cells[static_cast<std::size_t>(i)];
    const Key rootkey = Codec::Pack(cells, n_);
    const std::int32_t dist = eval_.ManhattanSum(cells);
    const std::int32_t own = dist + eval_.Extra(cells, dist);
    const std::uint32_t root = nodes_.Allocate();
    nodes_[root] = Node{TEvaluator::PathCost(own, 0), kNoNode, kNoNode, 0, static_cast<std::uint16_t>(own),
                        static_cast<Dist>(dist), ' '};
    table_.FindOrAdd(rootkey).open = root;
    heap_.Push(eval_.Fval(own, 0), rootkey);
    open_ = 1;
  }

  TSearchResult Run() override {
    const detail::RunningScope running(this);
    while (Iterate()) {
    }
    return Result();
  }

  bool Step() override {
    const detail::RunningScope running(this);
    return Iterate();
  }

  bool RunToNextFval() override {
    const detail::RunningScope running(this);
    const bool before = taken_.node != kNoNode;
    const std::int64_t f = before ? nodes_[taken_.node].Fval(weight_) : 0;
    while (Iterate())
      if (!before || nodes_[taken_.node].Fval(weight_) != f) return true;
    return false;
  }

  TSearchStatus Status() const override { return status_; }
  const TStatsrec& Figures() const override { return figures_; }
  TSearchResult Result() const override { return TSearchResult{status_, path_, figures_, budget_.peak()}; }

  int OpenCount() const override { return open_; }
  std::int64_t ExpandedCount() const override { return static_cast<std::int64_t>(expanded_); }
  bool Growing() const override { return table_.growing(); }

  std::optional<TTakenNode> Taken() const override {
    if (taken_.node == kNoNode) return std::nullopt;
    TTakenNode t;
    t.node = View(taken_.key, nodes_[taken_.node]);
    t.goal = status_ == TSearchStatus::kSolved;
    t.loop = figures_.loops;
    t.open = taken_.open;
    t.closed = taken_.closed;
    return t;
  }

  std::vector<TNodeView> BestOpen(int k) const override {
    std::vector<TNodeView> best;
    if (k <= 0) return best;
    // Entries of replaced or taken nodes are passed over, and so is the second of two equal
    // entries (a configuration reopened at an f-value it had before), which come together.
    bool any = false;
    typename Heap::Entry last{};
    heap_.VisitInOrder([&](const typename Heap::Entry& e) {
      if (any && e.fval == last.fval && e.key == last.key) return true;
      const Record* r = table_.Find(e.key);
      if (!r || r->open == kNoNode || nodes_[r->open].Fval(weight_) != e.fval) return true;
      best.push_back(View(e.key, nodes_[r->open]));
      any = true;
      last = e;
      return static_cast<int>(best.size()) < k;
    });
    return best;
  }

 private:
  template <class>
  friend struct TSearchProbe;

  // The blank's neighbour by cell and direction ([cell][direction], -1 off the board), for
  // boards of every size.
  struct Steps {
    std::int8_t at[kMostCells][4];
    Steps(int ncols, int nrows) {
      for (int c = 0; c < kMostCells; ++c)
        for (int d = 0; d < 4; ++d) at[c][d] = static_cast<std::int8_t>(c < ncols * nrows ? Neighbour(c, d, ncols, nrows) : -1);
    }
    const std::int8_t* operator[](std::size_t c) const { return at[c]; }
  };

  // One iteration; false once the search has ended.
  bool Iterate() {
    if (status_ != TSearchStatus::kRunning) return false;
    if (open_ <= 0) {
      status_ = TSearchStatus::kExhausted;
      return false;
    }
    if (cancel_ && *cancel_ != 0) {
      status_ = TSearchStatus::kCancelled;
      return false;
    }
    TStatsrec& s = figures_;
    if (maxexpansions_ > 0 && s.loops >= maxexpansions_) {
      status_ = TSearchStatus::kNodeBudget;
      return false;
    }
    Pump();
    Record* rec = TakeFirst();
    if (!rec) {
      status_ = TSearchStatus::kExhausted;
      return false;
    }
    const Key key = heap_.top().key;
    heap_.Pop();
    Unfold(key);
    const std::uint32_t ni = rec->open;
    rec->open = kNoNode;
    --open_;
    taken_ = Taking{key, ni, open_, expanded_};
    // The record of the entry that comes first next is requested now; the expansion hides
    // its miss.
    if (heap_.size() > 0) table_.Prefetch(heap_.top().key);

    if (nodes_[ni].dist == 0) {
      status_ = TSearchStatus::kSolved;
      s.stoptime = Now();
      path_ = MovePath(ni);
      s.solutionlength = static_cast<std::int32_t>(path_.size());
      if (progress_) {
        TakeFigures(nodes_[ni]);
        progress_(*this);
      }
      heap_.Clear();
      open_ = 0;
      return false;
    }
    ++s.loops;
    if (s.loops % 1024 == 0 && progress_) {
      TakeFigures(nodes_[ni]);
      s.stoptime = Now();
      progress_(*this);
      rec = table_.Find(key);  // a report runs outside code; look the record up again
    }
    // Filed before its successors are made: none of them has its configuration, and nothing
    // reads the closed set in between.
    AddToExpanded(*rec, ni);
    ExpandNode(ni);
    RethrowHeld();
    return true;
  }

  // The record of the open list's first entry that still stands for an open node (entries of
  // replaced or taken nodes are dropped on the way); nullptr when there is none.
  Record* TakeFirst() {
    while (heap_.size() > 0) {
      const auto e = heap_.top();
      Record* r = table_.Find(e.key);
      if (r && r->open != kNoNode && nodes_[r->open].Fval(weight_) == e.fval) return r;
      heap_.Pop();
    }
    return nullptr;
  }

  // Appends a node to its configuration's ring of expanded nodes (the record names the newest,
  // whose `next` is the oldest).
  void AddToExpanded(Record& r, std::uint32_t ni) {
    if (r.expanded == kNoNode) {
      nodes_[ni].next = ni;
    } else {
      nodes_[ni].next = nodes_[r.expanded].next;
      nodes_[r.expanded].next = ni;
    }
    r.expanded = ni;
    ++expanded_;
  }

  struct Successor {
    Key key;
    std::int64_t fval, pathcost;
    std::int32_t own, dist;
    int nb;  // the cell the blank enters
    char move;
  };

  // The successors of the configuration that is about to be expanded: its cells, and the keys
  // it can move to, with their slots in the table requested at once (the reversal of the
  // node's own move is among them: its node is not read yet).
  void Unfold(Key key) {
    unfolded_.blank = Codec::Unpack(key, n_, unfolded_.cells);
    const int bc = unfolded_.blank;
    int k = 0;
    for (int d = 0; d < 4; ++d) {
      const int nb = steps_[static_cast<std::size_t>(bc)][d];
      if (nb < 0) continue;
      Successor& x = unfolded_.next[k++];
      x.key = Codec::Slide(key, bc, nb, unfolded_.cells[nb]);
      x.move = kMoveLetters[d];
      x.nb = nb;
      table_.Prefetch(x.key);
    }
    unfolded_.count = k;
  }

  // Makes and files the successors of the unfolded configuration, whose node is pi, in the
  // order L, U, R, D without the reversal of the node's own move.
  void ExpandNode(std::uint32_t pi) {
    const Node p = nodes_[pi];
    const char reversal = ReverseLetter(static_cast<char>(p.move));
    const std::uint8_t* c = unfolded_.cells;
    const int bc = unfolded_.blank;
    if (eval_.extras()) eval_.Prepare(c, prepared_);
    Successor next[4];
    int k = 0;
    for (int i = 0; i < unfolded_.count; ++i) {
      if (unfolded_.next[i].move == reversal) continue;
      Successor& x = next[k++] = unfolded_.next[i];
      x.dist = eval_.MovedDist(p.dist, c[x.nb], bc, x.nb);
      x.own = x.dist + (eval_.extras() ? eval_.SuccessorExtra(prepared_, bc, x.nb, x.dist) : 0);
      x.fval = eval_.Fval(x.own, p.pathcost);
      x.pathcost = TEvaluator::PathCost(x.own, p.pathcost);
    }
    for (int i = 0; i < k; ++i) File(next[i], pi, p.depth + 1);
  }

  void File(const Successor& x, std::uint32_t parent, std::int32_t depth) {
    Record& r = table_.FindOrAdd(x.key);
    if (r.expanded != kNoNode) {
      // The oldest expanded node of the configuration leaves the closed set for a strictly
      // better successor; it stays allocated (its children name it). Reopened either way.
      const std::uint32_t tail = r.expanded;
      const std::uint32_t front = nodes_[tail].next;
      if (x.fval < nodes_[front].Fval(weight_)) {
        if (front == tail) r.expanded = kNoNode;
        else nodes_[tail].next = nodes_[front].next;
        --expanded_;
      }
    }
    if (r.open != kNoNode) {
      if (nodes_[r.open].Fval(weight_) <= x.fval) return;  // the open node is at least as good
      nodes_.Release(r.open);  // its list entry no longer matches and is passed over
    } else {
      ++open_;
    }
    const std::uint32_t ni = nodes_.Allocate();
    nodes_[ni] = Node{x.pathcost, parent, kNoNode, depth, static_cast<std::uint16_t>(x.own), static_cast<Dist>(x.dist),
                      static_cast<std::uint8_t>(x.move)};
    r.open = ni;
    heap_.Push(x.fval, x.key);
    if (heap_.size() > 2 * static_cast<std::size_t>(open_) + 4096) SweepOpenList();
  }

  // Drops the list entries that no longer stand for an open node, and all but one of equal
  // entries (a configuration reopened at an f-value it had before), so the list keeps one entry
  // per open node. An open node's `next` field is free and marks the node already kept.
  void SweepOpenList() {
    constexpr std::uint32_t kKept = kNoNode - 1;
    heap_.Sweep([&](const typename Heap::Entry& e) {
      const Record* r = table_.Find(e.key);
      if (!r || r->open == kNoNode) return false;
      Node& nd = nodes_[r->open];
      if (nd.Fval(weight_) != e.fval || nd.next == kKept) return false;
      nd.next = kKept;
      return true;
    });
    heap_.Sweep([&](const typename Heap::Entry& e) {
      nodes_[table_.Find(e.key)->open].next = kNoNode;
      return true;
    });
  }

  // A node of the configuration as a watcher sees it, its penalties worked out again.
  TNodeView View(const Key& key, const Node& nd) const {
    TNodeView v;
    std::uint8_t cells[TEvaluator::kMaxCells];
    Codec::Unpack(key, n_, cells);
    v.cells.assign(cells, cells + n_);
    v.depth = nd.depth;
    v.move = static_cast<char>(nd.move);
    v.dist = nd.dist;
    const TEvaluator::TPenalties p = eval_.Penalties(cells, nd.dist);
    v.corner = p.corner;
    v.lastmoves = p.lastmoves;
    v.linear = p.linear;
    v.extra = nd.h - nd.dist;
    v.fval = nd.Fval(weight_);
    v.pathcost = nd.pathcost;
    return v;
  }

  std::string MovePath(std::uint32_t ni) const {
    std::string path;
    for (std::uint32_t i = ni; nodes_[i].parent != kNoNode; i = nodes_[i].parent) path += static_cast<char>(nodes_[i].move);
    return std::string(path.rbegin(), path.rend());
  }

  void TakeFigures(const Node& nd) {
    TStatsrec& s = figures_;
    s.activecount = open_;
    s.curdist = nd.dist;
    s.curfval = nd.Fval(weight_);
    if (s.activecount > s.maxactive) s.maxactive = s.activecount;
    if (static_cast<std::int64_t>(expanded_) > s.maxchecked) s.maxchecked = static_cast<std::int32_t>(expanded_);
    if (nd.depth > s.maxdepth) s.maxdepth = nd.depth;
  }

  void Pump() {
    // One idle pass of the window's message pump costs more than an expansion, so after the
    // first iteration the pump runs only when pumpinterval milliseconds have passed; the clock
    // is read every 1024 iterations. The cancel test stays at every iteration.
    const std::int64_t it = iterations_++;
    if (pumpinterval_ <= 0) {
      ProcessMessages();
      return;
    }
    if (it != 0 && (it & 1023) != 0) return;
    // The platform's clock, so that a test can drive the pumps by its own time.
    const std::int64_t now = Millis();
    if (it == 0 || now - lastpump_ >= pumpinterval_) {
      ProcessMessages();
      lastpump_ = Millis();
    }
  }

  // The pump while the table grows: refiling millions of records takes tens of milliseconds, so
  // the window's events also run in the middle of it. An error from a handler is held until the
  // table is whole again.
  static void PumpWhileGrowing(void* self) noexcept {
    auto* s = static_cast<TPackedSearch*>(self);
    if (s->held_) return;
    const std::int64_t now = Millis();
    if (s->pumpinterval_ > 0 && now - s->lastpump_ < s->pumpinterval_) return;
    try {
      ProcessMessages();
    } catch (...) {
      s->held_ = std::current_exception();
    }
    s->lastpump_ = Millis();
  }

  void RethrowHeld() {
    if (held_) std::rethrow_exception(std::exchange(held_, nullptr));
  }

  const TEvaluator eval_;
  const int n_;
  const std::int64_t weight_;
  const std::int32_t pumpinterval_;
  const std::int64_t maxexpansions_;
  const std::int32_t* const cancel_;
  const Progress progress_;
  TSearchStatus status_ = TSearchStatus::kRunning;
  TStatsrec figures_;
  std::string path_;
  TMemoryBudget budget_;
  TNodeStoreOf<Node> nodes_;
  Table table_;
  Heap heap_;
  const Steps steps_;
  int open_ = 0;
  std::size_t expanded_ = 0;
  std::int64_t iterations_ = 0;
  std::int64_t lastpump_ = 0;
  std::exception_ptr held_;
  TEvaluator::TPrepared prepared_;
  // The node the last iteration took, its configuration and the sets' counts of that moment.
  struct Taking {
    Key key{};
    std::uint32_t node = kNoNode;
    int open = 0;
    std::size_t closed = 0;
  } taken_;
  struct {
    std::uint8_t cells[TEvaluator::kMaxCells];
    int blank = 0;
    Successor next[4];
    int count = 0;
  } unfolded_;
};

}  // namespace tilora
