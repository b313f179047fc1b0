// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/features/PictureTiles.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QSettings>

#include "platform/Platform.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

// Remembers which picture the tiles show as a source string beside the decoded image, and hands
// the image and the numbers flag to the board. Each choice (built-in, file, numbers only) sets
// both fields together and ends in Apply, which passes them to the present board; Attach does the
// same for a board made later. Only the source string and the flag are stored, so Restore draws or
// reads the picture again.
const QString kPictureKey = QStringLiteral("tiles/picture");
const QString kNumbersKey = QStringLiteral("tiles/numbers");
// Stored under the same key as a file's path, so Restore compares with this word before it takes
// the value for a path.
const QString kBuiltIn = QStringLiteral("builtin");
// Pictures are read no larger than this on their longer side: the board is far smaller.
constexpr int kMostEdge = 2048;

// Built from the formats the installed image plugins report, so the list follows them: png and jpg
// alone would give "Pictures (*.png *.jpg);;All files (*)".
QString ImageFilter() {
  QStringList patterns;
  for (const QByteArray& f : QImageReader::supportedImageFormats()) patterns << QStringLiteral("*.") + QString::fromLatin1(f);
  return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

}  // namespace

PictureTiles::PictureTiles(PlayWindow& window) : window_(window) {
  button = MakePlacedButton(window_.PlayPage(), "PictureBtn", QStringLiteral("Picture..."));
  NarrowToFit(button, button->text(), button->width() - 8);
  button->setToolTip(QStringLiteral("Tiles cut from a picture: the program's own or one of yours"));
  menu = new QMenu(button);
  QAction* builtin = menu->addAction(QStringLiteral("Built-in picture"));
  QAction* file = menu->addAction(QStringLiteral("Picture from a file..."));
  QAction* numbers = menu->addAction(QStringLiteral("Numbers only"));
  QObject::connect(builtin, &QAction::triggered, this, [this] { window_.Guard([this] { UseBuiltIn(); }); });
  QObject::connect(file, &QAction::triggered, this, [this] { window_.Guard([this] { ChooseFile(); }); });
  QObject::connect(numbers, &QAction::triggered, this, [this] { window_.Guard([this] { UseNumbers(); }); });
  QObject::connect(button, &QPushButton::clicked, this, [this] {
    window_.Guard([this] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
  });

  numbersbox = new QCheckBox(QStringLiteral("Numbers on tiles"), window_.PlayPage());
  PutInPlace(numbersbox, "NumbersBox");
  NarrowToFit(numbersbox, numbersbox->text(), numbersbox->width() - 22);
  numbersbox->setChecked(true);
  numbersbox->setToolTip(QStringLiteral("Numbers over the picture on the tiles"));
  // Connected after the box has been checked, so setting the default does not run Apply.
  QObject::connect(numbersbox, &QCheckBox::toggled, this, [this] { window_.Guard([this] { Apply(); }); });

  // A new goal puts every tile's part of the picture on another cell.
  QObject::connect(&window_.Events(), &PlayEvents::positionReplaced, this, [this](PositionChange why) {
    if (why == PositionChange::NewGoal) window_.Guard([this] { Apply(); });
  });

  choosefile = [this] {
    return QFileDialog::getOpenFileName(button->window(), QStringLiteral("Picture for the tiles"), QString(),
                                        ImageFilter());
  };
}

PictureTiles::~PictureTiles() = default;

QImage PictureTiles::BuiltInPicture(int edge) {
  QImage img(edge, edge, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal e = edge;
  // Sky from deep blue to a warm horizon.
  QLinearGradient sky(0, 0, 0, e * 0.62);
  sky.setColorAt(0, QColor(20, 40, 120));
  sky.setColorAt(1, QColor(250, 180, 110));
  p.fillRect(QRectF(0, 0, e, e * 0.62), sky);
  // The sun, left of the middle.
  QRadialGradient sun(e * 0.3, e * 0.3, e * 0.12);
  sun.setColorAt(0, QColor(255, 250, 200));
  sun.setColorAt(1, QColor(255, 160, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(e * 0.3, e * 0.3), e * 0.12, e * 0.12);
  // Two ranges of hills.
  QPainterPath far;
  far.moveTo(0, e * 0.55);
  far.cubicTo(e * 0.2, e * 0.35, e * 0.45, e * 0.6, e * 0.65, e * 0.4);
  far.cubicTo(e * 0.8, e * 0.3, e * 0.9, e * 0.45, e, e * 0.42);
  far.lineTo(e, e * 0.7);
  far.lineTo(0, e * 0.7);
  p.setBrush(QColor(90, 70, 140));
  p.drawPath(far);
  QPainterPath near;
  near.moveTo(0, e * 0.7);
  near.cubicTo(e * 0.25, e * 0.5, e * 0.5, e * 0.75, e, e * 0.55);
  near.lineTo(e, e);
  near.lineTo(0, e);
  QLinearGradient grass(0, e * 0.5, 0, e);
  grass.setColorAt(0, QColor(60, 150, 60));
  grass.setColorAt(1, QColor(20, 70, 30));
  p.setBrush(grass);
  p.drawPath(near);
  // A lake in the front, with ripples.
  p.setBrush(QColor(40, 110, 190));
  p.drawEllipse(QPointF(e * 0.62, e * 0.86), e * 0.28, e * 0.09);
  p.setPen(QPen(QColor(200, 230, 255), e / 160));
  // Four short dashes, each 0.05 of the edge long and starting 0.07 after the last; i % 2 sets
  // them in turn at heights 0.83 and 0.85.
  for (int i = 0; i < 4; ++i)
    p.drawLine(QPointF(e * (0.45 + 0.07 * i), e * (0.83 + 0.02 * (i % 2))),
               QPointF(e * (0.5 + 0.07 * i), e * (0.83 + 0.02 * (i % 2))));
  // A tree on the left.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(100, 60, 30));
  p.drawRect(QRectF(e * 0.12, e * 0.66, e * 0.035, e * 0.2));
  p.setBrush(QColor(30, 110, 40));
  p.drawEllipse(QPointF(e * 0.137, e * 0.62), e * 0.09, e * 0.08);
  return img;
}

void PictureTiles::UseBuiltIn() {
  source_ = kBuiltIn;
  picture_ = BuiltInPicture();
  Apply();
}

bool PictureTiles::UseFile(const QString& path) {
  QImageReader reader(path);
  // Turns the image as its metadata says, so a photo taken with the camera on its side comes out
  // upright.
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // The size is asked for before decoding, so a large picture is scaled as it is read: 4096 x 3072
  // becomes 2048 x 1536. The limit is a square, so a later quarter turn cannot break it. A format
  // that cannot tell its size beforehand is read as it is.
  if (size.isValid() && (size.width() > kMostEdge || size.height() > kMostEdge))
    reader.setScaledSize(size.scaled(kMostEdge, kMostEdge, Qt::KeepAspectRatio));
  const QImage image = reader.read();
  if (image.isNull()) {
    // This also empties the source, so the next Store does not keep a path that failed. It comes
    // before the message, so the board already shows numbers while the user reads it.
    UseNumbers();
    ShowMessage("The picture could not be read (" + reader.errorString().toStdString() + "): " + path.toStdString() +
                "\nThe tiles show numbers.");
    return false;
  }
  // Set only once the image has been read, so source and picture stay a pair.
  source_ = path;
  picture_ = image;
  Apply();
  return true;
}

void PictureTiles::UseNumbers() {
  source_.clear();
  picture_ = QImage();
  Apply();
}

// An unset chooser counts as a cancelled one: the empty path leaves the present picture alone.
void PictureTiles::ChooseFile() {
  const QString path = choosefile ? choosefile() : QString();
  if (!path.isEmpty()) UseFile(path);
}

bool PictureTiles::NumbersOn() const { return numbersbox->isChecked(); }

void PictureTiles::SetNumbersOn(bool on) { numbersbox->setChecked(on); }

void PictureTiles::Attach(TSliderBoard& board) {
  board.SetNumbersShown(NumbersOn());
  board.SetPicture(picture_);
}

// With no board yet, the choice just stays in the fields until Attach hands it over.
void PictureTiles::Apply() {
  if (TSliderBoard* b = window_.Board()) Attach(*b);
}

// The numbers come first, so the flag is already right when the picture is applied. A missing or
// empty source changes nothing, which leaves a fresh object on numbers only; a file that has gone
// since the last run goes through UseFile's message.
void PictureTiles::Restore(QSettings& settings) {
  if (settings.contains(kNumbersKey)) SetNumbersOn(settings.value(kNumbersKey).toBool());
  const QString source = settings.value(kPictureKey).toString();
  if (source == kBuiltIn) UseBuiltIn();
  else if (!source.isEmpty()) UseFile(source);
}

void PictureTiles::Store(QSettings& settings) const {
  settings.setValue(kPictureKey, source_);
  settings.setValue(kNumbersKey, NumbersOn());
}

}  // namespace tilora::ui
