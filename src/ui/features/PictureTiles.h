// SPDX-License-Identifier: GPL-3.0-or-later
// Picture tiles: "Picture..." offers the program's own picture, a picture from a file (any
// format Qt's image readers take: PNG, JPEG, SVG...) or numbers only; the picture is cropped to
// the board's proportions and cut into the tiles (TSliderBoard::SetPicture). "Numbers on tiles"
// keeps the numbers over the picture. The empty cell keeps its parity colour; bevels, slides
// and setup drags are those of the numbered tiles. The choice is remembered; a file that cannot
// be read gives one message and the tiles show numbers.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class QCheckBox;
class QMenu;
class QPushButton;
class QSettings;
class TSliderBoard;

namespace tilora::ui {

class PlayWindow;

class PictureTiles : public QObject {
  Q_OBJECT

 public:
  explicit PictureTiles(PlayWindow& window);
  ~PictureTiles() override;

  // The picture drawn by the program: a landscape whose every part looks different, square.
  static QImage BuiltInPicture(int edge = 480);

  // The tiles show the program's picture, a picture read from a file, or numbers only. A file
  // that cannot be read is told in one message, and the tiles show numbers: false then.
  void UseBuiltIn();
  bool UseFile(const QString& path);
  void UseNumbers();
  // Asks for a file (through `choosefile`) and uses it; nothing when none is chosen.
  void ChooseFile();
  // "" (numbers only), "builtin" or the file's path.
  const QString& Source() const { return source_; }
  const QImage& Picture() const { return picture_; }
  // Numbers drawn over the picture (on by default).
  bool NumbersOn() const;
  void SetNumbersOn(bool on);

  // Gives a new board the picture.
  void Attach(TSliderBoard& board);
  void Restore(QSettings& settings);
  void Store(QSettings& settings) const;

  // The file chooser: a file dialog; tests put their own. An empty answer chooses nothing.
  std::function<QString()> choosefile;

  QPushButton* button = nullptr;
  QMenu* menu = nullptr;
  QCheckBox* numbersbox = nullptr;

 private:
  void Apply();

  PlayWindow& window_;
  QString source_;
  QImage picture_;
};

}  // namespace tilora::ui
