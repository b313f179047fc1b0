// SPDX-License-Identifier: GPL-3.0-or-later
// Picture tiles: each tile shows the part of the picture that lies on its goal cell, the picture
// cropped to the board's proportions; the blank keeps its parity colour; numbers on or off; the
// program's own picture; SVG; a missing or unreadable file gives one message and numbers; the
// choice is remembered.
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "test_form_kit.h"
#include "ui/features/Comforts.h"

namespace {

// A picture whose every pixel tells where it is: red grows to the right, green downwards.
QImage Ramp(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), 0));
  return img;
}

bool Near(QRgb a, QRgb b, int by) {
  return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by &&
         std::abs(qBlue(a) - qBlue(b)) <= by;
}

}  // namespace

class PictureTilesTest : public QObject {
  Q_OBJECT
  FormKit kit;
  QTemporaryDir dir;

  tilora::ui::PictureTiles& P() const { return *kit.form->comforts->pictures; }

  QString Write(const QString& name, const QByteArray& bytes) const {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
  }

 private Q_SLOTS:
  void init() { QVERIFY(kit.Make()); }
  void cleanup() { kit.Drop(); }

  // A wide picture is cropped around its centre to the square 4X4 board, a tall one to the wide
  // 4X3 board; every tile's middle shows the picture's point over its goal cell, on every goal.
  void tilesShowTheirPartOfThePicture_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("goal");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("4X4 standard, wide") << 2 << 0 << 400 << 200;
    QTest::newRow("4X4 spiral, wide") << 2 << 2 << 400 << 200;
    QTest::newRow("4X3 zigzag, tall") << 5 << 1 << 300 << 600;
  }
  void tilesShowTheirPartOfThePicture() {
    QFETCH(int, size);
    QFETCH(int, goal);
    QFETCH(int, width);
    QFETCH(int, height);
    TForm1* f = kit.form.get();
    if (size != 2) f->SelectSize(size);
    f->SelectGoal(goal);
    const QString path = dir.filePath(QStringLiteral("ramp.png"));
    QVERIFY(Ramp(width, height).save(path));
    P().SetNumbersOn(false);
    QVERIFY(P().UseFile(path));
    kit.Scramble(30);
    TSliderBoard* b = kit.Board();
    // The crop: the board's proportions, as large as the picture allows, centred.
    const double scale = std::min(double(width) / b->boardwidth, double(height) / b->boardheight);
    const double left = (width - b->boardwidth * scale) / 2, top = (height - b->boardheight * scale) / 2;
    for (int t = 1; t < b->Cells(); ++t) {
      const int home = b->goalcell[static_cast<std::size_t>(t)];
      const QImage tile = b->tiles[static_cast<std::size_t>(t)]->grab().toImage();
      const int mid = b->tilesize / 2;
      const double x = left + (b->colof[static_cast<std::size_t>(home)] * b->tilesize + mid) * scale;
      const double y = top + (b->rowof[static_cast<std::size_t>(home)] * b->tilesize + mid) * scale;
      const QRgb want = qRgb(int(x * 255 / (width - 1)), int(y * 255 / (height - 1)), 0);
      QVERIFY2(Near(tile.pixel(mid, mid), want, 6),
               qPrintable(QStringLiteral("tile %1: %2 for %3").arg(t).arg(tile.pixel(mid, mid), 0, 16).arg(want, 0, 16)));
    }
    // The blank shows the board's parity colour.
    const QImage board = b->grab().toImage();
    const int blank = b->blankpos;
    const QPoint at(b->colof[static_cast<std::size_t>(blank)] * b->tilesize + b->tilesize / 2,
                    b->rowof[static_cast<std::size_t>(blank)] * b->tilesize + b->tilesize / 2);
    QCOMPARE(board.pixel(at) & 0xFFFFFF, b->colour);
    QVERIFY(kit.platform->messages.empty());
  }

  // Numbers on the tiles come and go with the switch; a new board keeps the picture.
  void numbersAndNewBoards() {
    P().UseBuiltIn();
    TSliderBoard* b = kit.Board();
    QVERIFY(b->HasPicture());
    QVERIFY(b->NumbersShown());
    const QImage with = b->tiles[1]->grab().toImage();
    P().numbersbox->click();
    QVERIFY(!b->NumbersShown());
    QVERIFY(b->tiles[1]->grab().toImage() != with);
    kit.form->SelectBoardSize(7, 5);
    QVERIFY(kit.Board()->HasPicture());
    QVERIFY(!kit.Board()->NumbersShown());
    // Numbers only: the tiles are the numbered ones again, and the switch has no say.
    P().UseNumbers();
    QVERIFY(!kit.Board()->HasPicture());
    QVERIFY(kit.Board()->NumbersShown());
  }

  // The menu's three choices.
  void theMenu() {
    const QList<QAction*> actions = P().menu->actions();
    QCOMPARE(actions.size(), 3);
    actions[0]->trigger();
    QCOMPARE(P().Source(), QStringLiteral("builtin"));
    const QString path = dir.filePath(QStringLiteral("menu.png"));
    QVERIFY(Ramp(64, 64).save(path));
    P().choosefile = [path] { return path; };
    actions[1]->trigger();
    QCOMPARE(P().Source(), path);
    P().choosefile = [] { return QString(); };  // cancelled: nothing changes
    actions[1]->trigger();
    QCOMPARE(P().Source(), path);
    actions[2]->trigger();
    QVERIFY(P().Source().isEmpty());
    QVERIFY(kit.platform->messages.empty());
  }

  // SVG pictures are read too.
  void svg() {
    if (!QImageReader::supportedImageFormats().contains("svg")) QSKIP("Qt's SVG image reader is not installed");
    const QString path = Write(QStringLiteral("p.svg"),
                               "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                               "<rect width='50' height='100' fill='#ff0000'/><rect x='50' width='50' height='100' "
                               "fill='#0000ff'/></svg>");
    P().SetNumbersOn(false);
    QVERIFY(P().UseFile(path));
    const TSliderBoard* b = kit.Board();
    QVERIFY(Near(b->tiles[1]->grab().toImage().pixel(b->tilesize / 2, b->tilesize / 2), qRgb(255, 0, 0), 8));
    QVERIFY(Near(b->tiles[4]->grab().toImage().pixel(b->tilesize / 2, b->tilesize / 2), qRgb(0, 0, 255), 8));
  }

  // A file that is missing, not a picture, or cut short: one message, and numbers.
  void badFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << QString() << QByteArray();
    QTest::newRow("text") << QStringLiteral("text.png") << QByteArray("this is no picture");
    QTest::newRow("empty") << QStringLiteral("empty.jpg") << QByteArray();
    QTest::newRow("cut short") << QStringLiteral("cut.png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  }
  void badFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = name.isEmpty() ? dir.filePath(QStringLiteral("nowhere.png")) : Write(name, bytes);
    P().UseBuiltIn();
    QVERIFY(!P().UseFile(path));
    QCOMPARE(kit.platform->messages.size(), std::size_t(1));
    QVERIFY(kit.platform->messages[0].rfind("The picture could not be read", 0) == 0);
    QVERIFY(kit.platform->messages[0].find(path.toStdString()) != std::string::npos);
    QVERIFY(!kit.Board()->HasPicture());
    QVERIFY(P().Source().isEmpty());
  }

  // The choice is kept between runs; a picture that has gone since gives one message at the
  // next start and the tiles show numbers.
  void theChoiceIsRemembered() {
    QSettings s(dir.filePath(QStringLiteral("t.ini")), QSettings::IniFormat);
    const QString path = dir.filePath(QStringLiteral("kept.png"));
    QVERIFY(Ramp(80, 80).save(path));
    QVERIFY(P().UseFile(path));
    P().SetNumbersOn(false);
    kit.form->StoreFeatures(s);
    QVERIFY(kit.Make());
    kit.form->RestoreFeatures(s);
    QCOMPARE(P().Source(), path);
    QVERIFY(!P().NumbersOn());
    QVERIFY(kit.Board()->HasPicture());
    QVERIFY(QFile::remove(path));
    QVERIFY(kit.Make());
    kit.form->RestoreFeatures(s);
    QCOMPARE(kit.platform->messages.size(), std::size_t(1));
    QVERIFY(!kit.Board()->HasPicture());
  }
};

QTEST_MAIN(PictureTilesTest)
#include "test_picture_tiles.moc"
