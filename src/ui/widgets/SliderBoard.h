// SPDX-License-Identifier: GPL-3.0-or-later
// TSliderBoard: the board as the player sees and touches it. The model and every rule live in
// SliderCore; this widget owns the tile widgets and mirrors the positions and the colour the
// core keeps, and forwards the tiles' mouse events to the core's handlers.
#pragma once

#include <QFont>
#include <QFrame>
#include <QImage>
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
  // Width of each of a tile's two bevels, in pixels: BevelFor the tile edge the board starts with.
  int bevel = 4;
  // The bevel of a tile of that edge: 4 pixels from 48 pixels up, thinner on the small tiles of
  // large boards, so that their numbers keep room.
  static int BevelFor(int tilesize);
  // The font the numbers are drawn in: the board's font, made smaller when the widest number
  // would not fit inside a tile's bevels.
  const QFont& NumberFont() const { return numberfont_; }

  // --- picture tiles
  // The picture the tiles are cut from, or none (numbers only). It is cropped to the board's
  // proportions around its centre and scaled to the board; each tile shows the part of it that
  // lies on the tile's goal cell, so the picture is whole at the goal.
  void SetPicture(const QImage& picture);
  bool HasPicture() const { return !picture_.isNull(); }
  // Whether numbers are drawn on the tiles (always, without a picture).
  void SetNumbersShown(bool shown);
  bool NumbersShown() const { return numbers_ || picture_.isNull(); }
  // The part of the picture scaled to the board that tile t shows (empty without a picture).
  QRect PictureSource(int tile) const;
  // The picture as the board shows it: cropped and scaled to the board's size.
  const QImage& ScaledPicture() const { return scaled_; }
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
  void changeEvent(QEvent* event) override;

 private:
  void FitNumbers();
  void ScalePicture();

  QFont numberfont_;
  QImage picture_;  // as given
  QImage scaled_;   // cropped and scaled to the board
  bool numbers_ = true;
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
