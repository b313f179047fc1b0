// SPDX-License-Identifier: GPL-3.0-or-later
// TSliderBoard: the board as the player sees and touches it. The model and every rule live in
// SliderCore; this widget owns the tile widgets and mirrors the positions and the colour the
// core keeps, and forwards the tiles' mouse events to the core's handlers.
#pragma once

#include <QFrame>
#include <functional>
#include <vector>

#include "board/SliderCore.h"

class TTilePanel;

class TSliderBoard : public QFrame, public tilora::SliderCore {
  Q_OBJECT

 public:
  // A board of ncols x nrows in the place of the template panel (the window's Panel1): it takes
  // the template's parent, left, top, width, colour and font.
  TSliderBoard(QWidget* templatepanel, int ncols, int nrows);
  ~TSliderBoard() override;

  // tiles[t] is the widget of tile t for t = 1 to n - 1; entry 0 stays empty.
  std::vector<TTilePanel*> tiles;
  // Width of each of a tile's two bevels, in pixels.
  int bevel = 4;
  // Where a click on a tile goes: OnTileClick when the window has set it, TileClick otherwise.
  std::function<void(int tile)> OnTileClick;
  void ClickTile(int tile) {
    if (OnTileClick) OnTileClick(tile);
    else TileClick(tile);
  }

  void TileMoved(int tile) override;
  void RepaintTile(int tile) override;
  void RepaintBoard() override;
  void ColourChanged() override;
  void BringToFront(int tile) override;
  void SizeChanged() override;

 protected:
  // With the keyboard focus, a dashed frame inside the empty cell, where the arrow keys act.
  void paintEvent(QPaintEvent* event) override;
};

// One tile: a panel with raised inner and outer bevels, its number centred. Tag is the tile
// number.
class TTilePanel : public QWidget {
  Q_OBJECT

 public:
  TTilePanel(TSliderBoard* board, int tag);
  int Tag() const { return tag_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TSliderBoard* board_;
  int tag_;
  bool pressedleft_ = false;
};
