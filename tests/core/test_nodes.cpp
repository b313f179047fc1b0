// SPDX-License-Identifier: GPL-3.0-or-later
// Search nodes, their keys and move paths, the node arena, the packed keys and the open list's
// order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RecordingPlatform.h"
#include "SolverFixture.h"
#include "solver/Node.h"
#include "solver/MemoryBudget.h"
#include "solver/OpenBuckets.h"
#include "solver/PackedKey.h"

namespace tilora {
namespace {

using test::RecordingPlatform;

// Without a parent each figure starts at zero, and ncells does too although the arena was made for
// 16 cells. The caller must set ncells before the cells mean anything; until then the key text is
// empty.
TEST(Nodes, CreateWithoutParentGivesAnEmptyNode) {
  TNodeArena arena(16);
  const TmoveObj* n = TmoveObj::Create(arena, nullptr);
  EXPECT_EQ(n->ncells, 0);
  EXPECT_EQ(n->move, '\0');
  EXPECT_EQ(n->parent, nullptr);
  EXPECT_EQ(n->dist, 0);
  EXPECT_EQ(n->pathcost, 0);
  EXPECT_EQ(n->fval, 0);
  EXPECT_EQ(n->blankpos, 0);
  EXPECT_EQ(n->depth, 0);
  EXPECT_EQ(NodeKey(*n).str(), "");
  EXPECT_EQ(MovePath(*n), "");
}

// The child takes the cells, dist, pathcost and blankpos of its parent and lies one level deeper,
// here 5 + 1 = 6. fval and move start cleared because they belong to the step that made the child,
// so the caller has to fill them in.
TEST(Nodes, CreateFromParentCopiesFiguresAndOwnsItsCells) {
  TNodeArena arena(4);
  TmoveObj* p = TmoveObj::Create(arena, nullptr);
  p->ncells = 4;
  const std::uint8_t cells[4] = {1, 2, 3, 0};
  std::copy(cells, cells + 4, p->cells());
  p->dist = 7;
  p->pathcost = 40;
  p->fval = 99;
  p->blankpos = 3;
  p->depth = 5;
  p->move = 'U';
  TmoveObj* c = TmoveObj::Create(arena, p);
  EXPECT_EQ(c->parent, p);
  EXPECT_EQ(c->dist, 7);
  EXPECT_EQ(c->pathcost, 40);
  EXPECT_EQ(c->fval, 0);
  EXPECT_EQ(c->blankpos, 3);
  EXPECT_EQ(c->depth, 6);
  EXPECT_EQ(c->move, '\0');
  EXPECT_EQ(NodeKey(*c).str(), NodeKey(*p).str());
  // A write to the child must not reach the parent, whose cells are still needed for its key and
  // for other children.
  c->cells()[0] = 9;
  EXPECT_EQ(p->cells()[0], 1);
}

TEST(Nodes, NodeKeyIsOneCharacterPerCellWithEForTheBlank) {
  TNodeArena arena(4);
  TmoveObj* n = TmoveObj::Create(arena, nullptr);
  n->ncells = 4;
  const std::uint8_t cells[4] = {1, 2, 3, 0};
  std::copy(cells, cells + 4, n->cells());
  // The literal is split before "E" because a hex escape takes as many hex digits as follow:
  // "\x03E" would be the single character 0x3E.
  EXPECT_EQ(NodeKey(*n).str(), std::string("\x01\x02\x03" "E"));
}

// The sign stands outside the padding, so -5 gives a minus and six digits, "-000005". Values of
// more than six digits are written in full and not cut.
TEST(Nodes, FvalKeyWritesAtLeastSixDigits) {
  TNodeArena arena(4);
  TmoveObj* n = TmoveObj::Create(arena, nullptr);
  n->ncells = 4;
  const std::uint8_t cells[4] = {3, 0, 1, 2};
  std::copy(cells, cells + 4, n->cells());
  const std::string key("\x03" "E" "\x01\x02");
  // INT64_MIN is among the rows because its magnitude does not fit in a signed 64-bit integer, so
  // a conversion that simply negates the value would overflow.
  const struct {
    std::int64_t fval;
    const char* text;
  } rows[] = {
      {65, "000065"},          {0, "000000"},           {999999, "999999"},
      {1000000, "1000000"},    {-5, "-000005"},          {-1234567, "-1234567"},
      {9000000000LL, "9000000000"}, {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& r : rows) {
    n->fval = r.fval;
    EXPECT_EQ(FvalKey(*n).str(), r.text + key) << r.fval;
  }
}

// The letters run from the root to the node and name the way the blank goes: from cell 4, U leads
// to cell 1, L to cell 0 and D to cell 3.
TEST(Nodes, MovePathReplaysToTheNode) {
  RecordingPlatform platform;
  SliderCore b(TemplatePanel{}, 3, 3);
  test::SetCells(b, {1, 2, 3, 4, 0, 5, 6, 7, 8});
  b.target = test::Goal(b);
  TNodeArena arena(9);
  TmoveObj* root = test::RootOf(b, arena);
  EXPECT_EQ(MovePath(*root), "");
  TmoveObj* u = test::Step(b, arena, root, 'U');
  EXPECT_EQ(MovePath(*u), "U");
  TmoveObj* n = test::Step(b, arena, test::Step(b, arena, u, 'L'), 'D');
  EXPECT_EQ(n->depth, 3);
  const std::string path = MovePath(*n);
  ASSERT_EQ(path, "ULD");
  // Apply the letters on the board from the root's blank: the configuration is the node's.
  b.BeginFast();
  // This works only while b still holds the root's cells, since the path is relative to them.
  b.PlaySolution(path);
  EXPECT_EQ(std::string(b.cells.begin(), b.cells.end()), std::string(n->view()));
}

TEST(Nodes, ArenaCountsLiveNodesAndReusesReleasedSlots) {
  // LiveNodes counts over all arenas, so the test compares with the value found at the start
  // instead of with zero.
  const std::int64_t before = TNodeArena::LiveNodes();
  {
    TNodeArena arena(16);
    TmoveObj* a = TmoveObj::Create(arena, nullptr);
    TmoveObj* c = TmoveObj::Create(arena, a);
    EXPECT_EQ(arena.live(), 2);
    EXPECT_EQ(TNodeArena::LiveNodes(), before + 2);
    arena.Release(c);
    EXPECT_EQ(arena.live(), 1);
    EXPECT_EQ(TmoveObj::Create(arena, a), c);  // the slot comes back
    // The 16 given to the arena does not limit the number of nodes: 100002 are alive after this
    // loop.
    for (int i = 0; i < 100000; ++i) TmoveObj::Create(arena, nullptr);
    // made() counts creations and is not lowered by Release: a, c, the reused slot and the loop
    // give 1 + 1 + 1 + 100000.
    EXPECT_EQ(arena.made(), 100003);
  }
  // None of the remaining nodes was released one by one; the end of the arena takes them all off
  // the shared count.
  EXPECT_EQ(TNodeArena::LiveNodes(), before);
}

// A node holding the cells, for its NodeKey.
TmoveObj* NodeOf(TNodeArena& arena, const std::vector<std::uint8_t>& cells) {
  TmoveObj* n = TmoveObj::Create(arena, nullptr);
  // The cell count is kept in one byte, and the callers make the arena for the same number of
  // cells as they pass here.
  n->ncells = static_cast<std::uint8_t>(cells.size());
  std::copy(cells.begin(), cells.end(), n->cells());
  return n;
}

// Takes 3000 pairs of boards and checks the order and equality of their packed keys against
// references that do not use the packing, then the way back to cells and one slide. Key must be a
// type that can hold the given number of cells.
template <class Key>
void CheckPackedKeys(int cells) {
  using Codec = TKeyCodec<Key>;
  // Above 25 cells the key text is made without a node, so the arena stays unused and its size
  // does not matter.
  TNodeArena arena(cells <= 25 ? cells : 1);
  std::mt19937 rng(11u + static_cast<unsigned>(cells));
  std::vector<std::uint8_t> a(static_cast<std::size_t>(cells)), b(a.size());
  for (int i = 0; i < cells; ++i) a[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  for (int round = 0; round < 3000; ++round) {
    std::shuffle(a.begin(), a.end(), rng);
    if (round % 3 == 0) {
      b = a;  // a near neighbour: two cells exchanged
      // Both indices can be the same, which leaves b equal to a, so the equality of keys is tried
      // as well as their order.
      std::swap(b[rng() % b.size()], b[rng() % b.size()]);
    } else {
      std::shuffle(b.begin(), b.end(), rng);
    }
    const Key ka = Codec::Pack(a.data(), cells), kb = Codec::Pack(b.data(), cells);
    // The node's own NodeKey where a node holds the board, the same text made here beyond.
    const auto text = [&](const std::vector<std::uint8_t>& c) {
      if (cells <= 25) return NodeKey(*NodeOf(arena, c)).str();
      std::string t;
      for (const std::uint8_t x : c) t += x ? static_cast<char>(x) : 'E';
      return t;
    };
    // 'E' is character 69. With 69 cells the highest tile is 68 and texts stay distinct; with 70
    // cells tile 69 reads like the blank, so two different boards could share a text and only the
    // rank check below applies.
    if (cells < 70) {
      const std::string ta = text(a), tb = text(b);
      ASSERT_EQ(ka < kb, ta < tb) << cells;  // std::string compares its chars as unsigned
      ASSERT_EQ(ka == kb, ta == tb) << cells;
    }
    // Beyond 69 cells the character of "E" is also a tile's: the blank comes right before it.
    const auto rank = [](const std::vector<std::uint8_t>& c) {
      std::vector<int> r;
      // Doubling the tiles leaves odd numbers free for the blank: it gets 137, between tile 68 at
      // 136 and tile 69 at 138.
      for (const std::uint8_t t : c) r.push_back(t ? 2 * t : 2 * 'E' - 1);
      return r;
    };
    ASSERT_EQ(ka < kb, rank(a) < rank(b)) << cells;
    ASSERT_EQ(ka == kb, a == b) << cells;
    ASSERT_FALSE(ka.empty());
    std::vector<std::uint8_t> back(a.size());
    // Unpack fills in the cells and also returns the blank's cell, which the slide below needs.
    const int blank = Codec::Unpack(ka, cells, back.data());
    ASSERT_EQ(back, a);
    ASSERT_EQ(a[static_cast<std::size_t>(blank)], 0);
    // A slide changes the key as packing the changed cells would.
    const int from = static_cast<int>(rng() % a.size());
    // The blank cannot slide into itself. Nothing but the slide check follows, so skipping the
    // round loses no other check.
    if (from == blank) continue;
    std::vector<std::uint8_t> moved = a;
    moved[static_cast<std::size_t>(blank)] = a[static_cast<std::size_t>(from)];
    moved[static_cast<std::size_t>(from)] = 0;
    // A key changed in place must equal a freshly packed one; otherwise one configuration could
    // have two keys and would not be recognised as the same.
    ASSERT_EQ(Codec::Slide(ka, blank, from, a[static_cast<std::size_t>(from)]), Codec::Pack(moved.data(), cells));
  }
}

// Packed keys compare as their NodeKey texts compare, unpack to their cells, and follow a slide.
TEST(PackedKeys, FollowTheNodeKeyOnEverySize) {
  for (const int cells : {4, 8, 9, 12, 16}) CheckPackedKeys<TKey64>(cells);
  for (const int cells : {18, 25}) CheckPackedKeys<TKey128>(cells);
  for (const int cells : {26, 35, 40}) CheckPackedKeys<TKeyWide40>(cells);
  for (const int cells : {42, 63, 64}) CheckPackedKeys<TKeyWide64>(cells);
  // 69 and 70 lie on either side of the size at which a tile first shares the blank's character.
  for (const int cells : {65, 69, 70, 81, 100}) CheckPackedKeys<TKeyWide100>(cells);
}

// Open-list order: numeric f-value, then NodeKey bytes as unsigned.
TEST(OpenList, OrdersByNumericFvalThenKeyBytes) {
  TMemoryBudget budget(std::size_t{1} << 30);
  TOpenBuckets<TKey64> list(budget);
  TNodeArena arena(4);
  const struct {
    std::int64_t fval;
    std::vector<std::uint8_t> cells;
  } rows[] = {
      {200000, {1, 2, 3, 0}}, {1000000, {1, 2, 3, 0}}, {999999, {1, 2, 3, 0}}, {-3, {1, 2, 3, 0}},
      {65, {0, 1, 2, 3}},     {65, {3, 2, 1, 0}},      {65, {1, 0, 2, 3}},     {65, {1, 2, 0, 3}},
  };
  for (const auto& r : rows) list.Push(r.fval, TKeyCodec<TKey64>::Pack(r.cells.data(), 4));
  std::vector<std::string> taken;
  while (list.size() > 0) {
    std::vector<std::uint8_t> cells(4);
    TKeyCodec<TKey64>::Unpack(list.top().key, 4, cells.data());
    taken.push_back(std::to_string(list.top().fval) + ":" + NodeKey(*NodeOf(arena, cells)).str());
    list.Pop();
  }
  // Compared as text, 1000000 would come before 200000, so this order shows that f-values compare
  // as numbers. Among the four entries at 65 the blank counts as 'E', above tiles 1 to 3, which
  // puts the board starting with the blank last.
  const std::vector<std::string> expect = {
      "-3:\x01\x02\x03" "E",     "65:\x01\x02" "E" "\x03", "65:\x01" "E" "\x02\x03",
      "65:\x03\x02\x01" "E",     "65:E\x01\x02\x03",        "200000:\x01\x02\x03" "E",
      "999999:\x01\x02\x03" "E", "1000000:\x01\x02\x03" "E",
  };
  EXPECT_EQ(taken, expect);
}

// Both texts start with "000042", so a comparison of the first six characters cannot tell the
// nodes apart; the cells after them do.
TEST(OpenList, EqualFvalsShareTheFirstSixCharactersOfDistinctKeys) {
  TNodeArena arena(4);
  TmoveObj* a = NodeOf(arena, {1, 2, 3, 0});
  TmoveObj* c = NodeOf(arena, {1, 2, 0, 3});
  a->fval = c->fval = 42;
  EXPECT_EQ(FvalKey(*a).str().substr(0, 6), FvalKey(*c).str().substr(0, 6));
  EXPECT_NE(FvalKey(*a).str(), FvalKey(*c).str());
}

// Random pushes, takes and sweeps, with repeated entries, against a sorted reference.
template <class Key>
void CheckOpenList(int cells) {
  using Entry = typename TOpenBuckets<Key>::Entry;
  const auto less = [](const Entry& x, const Entry& y) { return x.fval != y.fval ? x.fval < y.fval : x.key < y.key; };
  TMemoryBudget budget(std::size_t{1} << 30);
  TOpenBuckets<Key> list(budget);
  std::size_t most = 0;
  std::multiset<Entry, decltype(less)> ref(less);
  std::mt19937 rng(7u + static_cast<unsigned>(cells));
  std::vector<std::uint8_t> perm(static_cast<std::size_t>(cells));
  for (int i = 0; i < cells; ++i) perm[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  for (int step = 0; step < 60000; ++step) {
    // Six in ten steps push and three take. The tenth sweeps only when the step is a multiple of
    // 97 and otherwise does nothing, so the list grows by about three entries in ten steps between
    // sweeps.
    const int op = static_cast<int>(rng() % 10);
    if (op < 6 || ref.empty()) {
      // Few distinct configurations and f-values, so ties and repeated entries are common.
      std::shuffle(perm.begin(), perm.begin() + 3, rng);
      // Only the first three cells are shuffled, giving 6 configurations, and f runs from -10 to
      // 39, so there are at most 300 distinct entries.
      const Entry e{static_cast<std::int64_t>(rng() % 50) - 10, TKeyCodec<Key>::Pack(perm.data(), cells)};
      list.Push(e.fval, e.key);
      ref.insert(e);
    } else if (op < 9) {
      ASSERT_EQ(list.top().fval, ref.begin()->fval);
      ASSERT_TRUE(list.top().key == ref.begin()->key);
      list.Pop();
      // Erasing by iterator removes one entry, as Pop does; erasing by value would remove all its
      // duplicates.
      ref.erase(ref.begin());
    } else if (step % 97 == 0) {
      const std::int64_t cut = static_cast<std::int64_t>(rng() % 50) - 10;
      // The predicate names the entries to keep, those below the cut; the reference therefore
      // erases the rest.
      list.Sweep([&](const Entry& e) { return e.fval < cut; });
      for (auto it = ref.begin(); it != ref.end();) it = it->fval < cut ? std::next(it) : ref.erase(it);
    }
    ASSERT_EQ(list.size(), ref.size());
    most = std::max(most, ref.size());
  }
  // Guards the test itself: agreement on a list that stayed nearly empty would prove little.
  EXPECT_GT(most, 1000u);
  list.Clear();
  EXPECT_EQ(list.size(), 0u);
  // A cleared list must be usable again, with nothing left of the earlier entries ahead of the new
  // one.
  list.Push(5, TKeyCodec<Key>::Pack(perm.data(), cells));
  EXPECT_EQ(list.top().fval, 5);
}

TEST(OpenList, MatchesASortedReferenceUnderRandomUse) {
  CheckOpenList<TKey64>(16);
  CheckOpenList<TKey128>(25);
  CheckOpenList<TKeyWide100>(100);
}

}  // namespace
}  // namespace tilora
