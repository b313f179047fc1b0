// SPDX-License-Identifier: GPL-3.0-or-later
// A way into a search's sets for the tests of the open and closed set rules: nodes filed by hand
// as open or expanded, a node of any configuration expanded, and the f-values a configuration
// has in either set.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "solver/PackedSearch.h"

namespace tilora {

template <class Key>
struct TSearchProbe {
  using Search = TPackedSearch<Key>;
  using Codec = TKeyCodec<Key>;
  using Node = typename Search::Node;
  using Dist = typename Search::Dist;

  explicit TSearchProbe(Search& search) : s(search) {}
  // The search running on this thread (whose key width must be Key's).
  static TSearchProbe OfRunning() { return TSearchProbe(static_cast<Search&>(*TSearch::Running())); }

  // Takes the root out of the open list and the open set, so that the sets hold only what the
  // test files into them.
  void TakeRoot() {
    const Key k = s.heap_.top().key;
    s.heap_.Pop();
    auto* r = s.table_.Find(k);
    s.nodes_.Release(r->open);
    r->open = kNoNode;
    --s.open_;
  }

  // Files a node of the configuration as open (unless one is), or as expanded, with that f-value.
  void AddOpen(const TBoardRecs& cells, std::int64_t fval) {
    const Key k = Codec::Pack(cells.data(), s.n_);
    auto& r = s.table_.FindOrAdd(k);
    if (r.open != kNoNode) return;
    r.open = MakeNode(cells, fval);
    s.heap_.Push(fval, k);
    ++s.open_;
  }
  void AddExpanded(const TBoardRecs& cells, std::int64_t fval) {
    const std::uint32_t ni = MakeNode(cells, fval);
    s.AddToExpanded(s.table_.FindOrAdd(Codec::Pack(cells.data(), s.n_)), ni);
  }
  // Expands a node of the configuration made by `move` (' ' for none) whose path cost is
  // `pathcost`, as an iteration does.
  void Expand(const TBoardRecs& cells, char move, std::int64_t pathcost) {
    const std::int32_t dist = s.eval_.ManhattanSum(cells.data());
    const std::int32_t own = dist + s.eval_.Extra(cells.data(), dist);
    const std::uint32_t ni = s.nodes_.Allocate();
    s.nodes_[ni] = Node{pathcost, kNoNode, kNoNode, 0, static_cast<std::uint16_t>(own), static_cast<Dist>(dist),
                        static_cast<std::uint8_t>(move)};
    s.Unfold(Codec::Pack(cells.data(), s.n_));
    s.ExpandNode(ni);
  }

  // The f-value of the configuration's open node.
  std::optional<std::int64_t> OpenFval(const TBoardRecs& cells) const {
    const auto* r = s.table_.Find(Codec::Pack(cells.data(), s.n_));
    if (!r || r->open == kNoNode) return std::nullopt;
    return s.nodes_[r->open].Fval(s.weight_);
  }
  // Every open node, found through the configuration table: its f-value and its cells.
  std::vector<std::pair<std::int64_t, TBoardRecs>> OpenNodes() const {
    std::vector<std::pair<std::int64_t, TBoardRecs>> open;
    s.table_.ForEach([&](const auto& r) {
      if (r.open == kNoNode) return;
      std::uint8_t cells[TEvaluator::kMaxCells];
      Codec::Unpack(r.key, s.n_, cells);
      open.emplace_back(s.nodes_[r.open].Fval(s.weight_), TBoardRecs(cells, cells + s.n_));
    });
    return open;
  }

  // The f-values of the configuration's entries in the closed set, oldest first.
  std::vector<std::int64_t> ExpandedFvals(const TBoardRecs& cells) const {
    std::vector<std::int64_t> f;
    const auto* r = s.table_.Find(Codec::Pack(cells.data(), s.n_));
    if (!r || r->expanded == kNoNode) return f;
    std::uint32_t i = r->expanded;
    do {
      i = s.nodes_[i].next;
      f.push_back(s.nodes_[i].Fval(s.weight_));
    } while (i != r->expanded);
    return f;
  }

 private:
  std::uint32_t MakeNode(const TBoardRecs& cells, std::int64_t fval) {
    const std::uint32_t ni = s.nodes_.Allocate();
    s.nodes_[ni] = Node{fval, kNoNode, kNoNode, 0, 0, static_cast<Dist>(s.eval_.ManhattanSum(cells.data())), ' '};
    return ni;
  }

  Search& s;
};

}  // namespace tilora
