// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the solver tests: a board of a given size and goal with a chosen
// configuration, and nodes made by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SliderCore.h"
#include "solver/Node.h"
#include "solver/Search.h"

namespace tilora::test {

// Everything a finished search must leave behind: no search, no node.
inline void ExpectIdle(const SliderCore& b) {
  EXPECT_FALSE(b.searching);
  EXPECT_EQ(TSearch::Running(), nullptr);
  EXPECT_EQ(TSearch::LiveNodes(), 0);
  EXPECT_EQ(TNodeArena::LiveNodes(), 0);
}

// A board of cols x rows in the goal pattern, its target built, showing the given cells.
inline void SetCells(SliderCore& b, const std::vector<int>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    b.cells[i] = static_cast<std::uint8_t>(cells[i]);
    if (cells[i] == 0) b.blankpos = static_cast<std::uint8_t>(i);
  }
}

inline TBoardRecs Goal(SliderCore& b) {
  std::uint8_t blank = 0;
  TBoardRecs goal;
  b.MakeTarget(blank, goal);
  return goal;
}

// The search case of the board's configuration toward its target, as SliderCore::Search makes it.
inline TSearchCase CaseOf(const SliderCore& b) {
  TSearchCase c;
  c.ncols = b.ncols;
  c.nrows = b.nrows;
  c.cells = b.cells;
  c.target = b.target;
  c.weight = b.weight;
  c.uselinear = b.uselinear;
  c.uselastmoves = b.uselastmoves;
  c.usecorner = b.usecorner;
  c.memorylimit = b.memorylimit;
  c.pumpinterval = b.pumpinterval;
  c.cancel = &b.Tag;
  return c;
}

// A root node holding the board's cells, evaluated as the search does.
inline TmoveObj* RootOf(const SliderCore& b, TNodeArena& arena) {
  TmoveObj* r = TmoveObj::Create(arena, nullptr);
  r->ncells = static_cast<std::uint8_t>(b.cells.size());
  for (std::size_t i = 0; i < b.cells.size(); ++i) r->cells()[i] = b.cells[i];
  r->blankpos = b.blankpos;
  b.Evaluate(*r, -1, -1);
  r->move = ' ';
  return r;
}

// The successor of p by one move of the blank (letter L, U, R or D), evaluated.
inline TmoveObj* Step(const SliderCore& b, TNodeArena& arena, TmoveObj* p, char letter) {
  const int bc = p->blankpos;
  const int nb = Neighbour(bc, DirectionOf(letter), b.ncols, b.nrows);
  TmoveObj* n = TmoveObj::Create(arena, p);
  n->move = letter;
  n->cells()[bc] = p->cells()[nb];
  n->cells()[nb] = 0;
  n->blankpos = static_cast<std::uint8_t>(nb);
  b.Evaluate(*n, bc, nb);
  return n;
}

}  // namespace tilora::test
