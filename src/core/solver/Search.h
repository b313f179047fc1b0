// One run of the board's search: the node arena, the memory budget, the throttled message pump
// and the two private steps of the search driver. Solve makes one for each search; tests use it
// to drive single steps.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "board/SliderCore.h"
#include "solver/Node.h"
#include "solver/OpenList.h"

namespace tilora {

class TSearch {
 public:
  explicit TSearch(SliderCore& board);

  // Makes and files the successors of a node just taken from the open list.
  void ExpandNode(TmoveObj* node);
  // The same with the node's key, already built by the caller.
  void ExpandNode(TmoveObj* node, const TNodeKey& parentkey);
  // The successor of p in which the blank travels from bc to nb by the letter; filed unless an
  // open node of the same configuration is at least as good.
  void AddSuccessor(TmoveObj* p, int bc, int nb, char letter);
  // A successor's key with its way through the closed and the open set.
  struct TProbes {
    TNodeKey key;
    THashStr::TProbe closed, open;
  };
  // A successor's key from its parent's, with its slots in both sets requested.
  void Prime(TProbes& probes, const TNodeKey& parentkey, const TmoveObj& p, int bc, int nb);
  // Makes the successor and files it, with its key and probes prepared.
  void File(TmoveObj* p, int bc, int nb, char letter, TProbes& probes);
  // The message pump at the top of an iteration.
  void Pump();
  // The pump while the open or the closed set grows: refiling a million entries takes tens of
  // milliseconds, so the window's events also run in the middle of it once pumpinterval has
  // passed. An error from a handler is held until the table is whole again (RethrowHeld).
  void PumpWhileGrowing() noexcept;
  void RethrowHeld();
  // Raises EOutOfMemory when the search's memory, with the next table growth, passes the budget.
  void CheckBudget() const;
  // Takes the progress figures for a node.
  void TakeFigures(const TmoveObj& node);

  SliderCore& b;
  TOpenList& open() { return *b.ActiveListByFval; }
  TNodeArena arena;
  std::size_t budget;
  std::int64_t iterations = 0;
  std::chrono::steady_clock::time_point lastpump{};
  std::exception_ptr held;
};

}  // namespace tilora
