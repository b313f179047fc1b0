// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/SliderCore.h"

namespace tilora {

void SliderCore::TileMouseDown(int t, TMouseButton button, int x, int y) {
  if (playmode != 1 || sliding || t < 1 || t >= Cells()) return;
  if (dragging) {
    // Another button pressed on the tile being dragged (the pointer capture sends every press
    // there): the drag goes on from where it began.
    if (dragfrom >= 0 && dragfrom < Cells() && cells[dragfrom] == t) return;
    // A press on another tile: the release of the drag never reached a tile. Its tile goes
    // back before the new drag begins.
    CancelDrag();
  }
  dragging = true;
  dragbutton = button;
  dragx = x;
  dragy = y;
  dragfrom = (tiletop[t] / tilesize) * ncols + tileleft[t] / tilesize;
  dragleft = tileleft[t];
  dragtop = tiletop[t];
  BringToFront(t);
}

void SliderCore::TileMouseMove(int t, bool leftheld, int x, int y) {
  if (playmode != 1 || !leftheld || !dragging || sliding || t < 1 || t >= Cells()) return;
  PlaceTile(t, tileleft[t] + x - dragx, tiletop[t] + y - dragy);
}

void SliderCore::TileMouseUp(int t, TMouseButton button, int x, int y) {
  if (sliding || t < 1 || t >= Cells()) return;
  const int n = Cells();
  // Only the release of the button that began the drag ends it; another button's release in the
  // middle of the drag changes nothing but the saved start.
  const bool exchange = dragging && button == dragbutton && dragfrom >= 0 && dragfrom < n && cells[dragfrom] != 0;
  if (exchange) {
    const int f = cells[dragfrom];
    int px, py;  // the drop point in board pixels
    if (t == f) {
      // The dragged tile follows the release, held inside the board.
      int l = tileleft[t] + x - dragx;
      int tp = tiletop[t] + y - dragy;
      if (l < 0) l = 0;
      else if (l + tilesize > boardwidth) l = boardwidth - tilesize;
      if (tp < 0) tp = 0;
      else if (tp + tilesize > boardheight) tp = boardheight - tilesize;
      PlaceTile(t, l, tp);
      px = l + x;
      py = tp + y;
    } else {
      // The release reached another tile (a button without pointer capture): it stays where it
      // is and only names the drop point.
      px = tileleft[t] + x;
      py = tiletop[t] + y;
    }
    // A drop point outside the board counts as a drop on the tile's own cell.
    const bool inside = px >= 0 && py >= 0 && px < boardwidth && py < boardheight;
    const int d = inside ? (py / tilesize) * ncols + px / tilesize : dragfrom;
    const int g = cells[d];
    if (g > 0) {
      // The dragged tile takes the other's place, the other goes where the drag began; on its
      // own cell (g = f) the tile simply returns.
      PlaceTile(f, tileleft[g], tiletop[g]);
      PlaceTile(g, dragleft, dragtop);
    } else {
      PlaceTile(f, (d % ncols) * tilesize, (d / ncols) * tilesize);
      blankpos = static_cast<std::uint8_t>(dragfrom);
    }
    cells[dragfrom] = static_cast<std::uint8_t>(g);
    cells[d] = static_cast<std::uint8_t>(f);
    dragging = false;
    ShowSetup();
  }
  if (host) host->SaveStart();
  if (host && exchange) host->TilesExchanged();
}

void SliderCore::CancelDrag() {
  if (!dragging) return;
  const int f = (dragfrom >= 0 && dragfrom < Cells()) ? cells[dragfrom] : 0;
  if (f != 0) PlaceTile(f, dragleft, dragtop);
  dragging = false;
}

void SliderCore::ShowSetup() {
  if (host) {
    if (host->MemoLineCount() > 0) {
      const std::string first = host->MemoLine(0);
      if (first.size() > 4 && first.compare(0, 4, "Stat") == 0) host->MemoClear();
    }
    host->MemoAdd("Start: " + CellsToText(cells));
  }
  SetColour(GetParity(cells) == targetparity ? clGreen : clRed);
}

}  // namespace tilora
