// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window/IntroText.h"

namespace tilora::ui {

const char* IntroText() {
  // One line of text per line of the tab; paragraphs are separated by an empty line.
  return R"(Sliding-tile puzzles swept through parlours and newspapers as a craze in the late 1870s. The
first form has 15 tiles on a board of 16 cells with one cell empty. A move slides any tile next
to the empty cell into it; tiles may not be lifted. The aim is to bring the tiles from a starting
arrangement into a given target pattern, and the hard problem is to find the fewest moves.

Within months, prizes were offered for boards that no one could solve, and none was ever paid:
exchanging two tiles makes the puzzle unsolvable. For any size of puzzle, half of the
arrangements of the tiles cannot be reached from the other half by sliding.

We can check this by defining a parity function as follows:
1. List the tiles in a single string  by row from left to right  then top to bottom.:
2. Sum the number of inversions (the number of tiles to the left of each tile which are greater than its value).
3. If the number of columns is even, add the row of the blank space to the total.

For the 4X4 board with the standard goal, the result is always even for a starting position
reached by valid moves, and it is odd after an odd number of exchanges of adjacent tiles. Only
positions of even parity can be solved.

Two keys work anywhere in the window: P reports the parity of the board, and C exchanges a
random adjacent pair of tiles and so changes the parity. The empty cell shows green when the
board is solvable and red when it is not.

There are six board sizes and three goal patterns. Some combinations have even parity and some
odd, and a board is solvable only when its parity matches the parity of its goal pattern. The
colour of the empty cell always tells which is the case.

Scramble makes the number of random moves given, starting from the current arrangement. The
number of moves made from the goal is an upper bound on the length of the shortest solution.

Solveit searches for a solution. Low values of the weight for distance, 3 to 10, give shorter
solutions but the search runs longer; high values, 100 or more, find longer solutions faster.
A search can be cancelled at any time, and a solution found can be replayed one move per click.

Return to Start can be used at any time except during a search. The starting configuration is
updated after each Scramble and after each exchange in Setup mode.)";
}

}  // namespace tilora::ui
