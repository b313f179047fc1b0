// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens and how small it may become, as plain functions of the screens, the
// kept geometry and the scaling switch: a table of screens small and large, scaled and not, one
// and two of them; and the kept geometry read from the bytes of the settings file.
#include <QDataStream>
#include <QTest>

#include "ui/app/WindowPlacement.h"

using tilora::ui::KeptGeometry;
using tilora::ui::Placement;
using tilora::ui::PlacementCase;

namespace {

const QSize kStandard(820, 638);
const QPoint kStandardFrame(131, 82);
const QSize kLeast(814, 616);  // the scaling layout's least size, as the window computes it
const QMargins kNoFrame;
const QMargins kFrame(4, 30, 4, 4);  // a window manager's frame with its title bar

// A screen of that many device pixels, in the window's pixels at that scale.
QRect Screen(int x, int y, int w, int h, double scale = 1) {
  return QRect(qRound(x / scale), qRound(y / scale), qRound(w / scale), qRound(h / scale));
}

// What QWidget::saveGeometry writes, from the numbers as they are stored.
QByteArray Saved(const qint32 (&normal)[4], quint8 maximized = 0, quint32 magic = 0x1D9D0CB, quint16 major = 3) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_4_0);
  out << magic << major << quint16(0);
  out << normal[0] - 2 << normal[1] - 2 << normal[2] + 2 << normal[3] + 2;  // the frame
  for (const qint32 v : normal) out << v;
  out << qint32(0) << maximized << quint8(0) << qint32(1920);
  for (const qint32 v : normal) out << v;
  return bytes;
}

}  // namespace

Q_DECLARE_METATYPE(QList<QRect>)
Q_DECLARE_METATYPE(std::optional<QRect>)

class WindowPlacementTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void placement_data() {
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<std::optional<QRect>>("kept");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("scaling");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QSize>("minimum");
    const std::optional<QRect> none;
    const QList<QRect> hd{Screen(0, 0, 1920, 1080)};

    // The default fits: where and as large as the window opens; the minimum by the switch.
    QTest::newRow("large screen, switch off") << hd << none << kNoFrame << false << QRect(131, 82, 820, 638) << kStandard;
    QTest::newRow("large screen, switch on") << hd << none << kNoFrame << true << QRect(131, 82, 820, 638) << kLeast;
    QTest::newRow("large screen, framed") << hd << none << kFrame << false << QRect(135, 112, 820, 638) << kStandard;
    QTest::newRow("1920x1080 at 1.5, just fits")
        << QList<QRect>{Screen(0, 0, 1920, 1080, 1.5)} << none << kNoFrame << false << QRect(131, 82, 820, 638)
        << kStandard;
    // Too low for the default, high enough for the scaling layout: its least size is the floor.
    QTest::newRow("1280x660, switch off") << QList<QRect>{Screen(0, 0, 1280, 660)} << none << kFrame << false
                                          << QRect(135, 30, 820, 626) << kLeast;
    // Too small for both: the largest window that fits; its pages scroll.
    QTest::newRow("1600x1000 at 2") << QList<QRect>{Screen(0, 0, 1600, 1000, 2)} << none << kNoFrame << false
                                    << QRect(0, 0, 800, 500) << QSize(800, 500);
    QTest::newRow("1600x1000 at 2, framed, switch on")
        << QList<QRect>{Screen(0, 0, 1600, 1000, 2)} << none << kFrame << true << QRect(4, 30, 792, 466)
        << QSize(792, 466);
    QTest::newRow("800x600") << QList<QRect>{Screen(0, 0, 800, 600)} << none << kFrame << false
                             << QRect(4, 30, 792, 566) << QSize(792, 566);
    QTest::newRow("800x600, kept small") << QList<QRect>{Screen(0, 0, 800, 600)} << std::optional(QRect(10, 40, 400, 300))
                                         << kNoFrame << false << QRect(0, 0, 800, 600) << QSize(800, 600);

    // A kept geometry: used as it is, grown to the minimum, shrunk to the screen, moved onto it.
    QTest::newRow("kept") << hd << std::optional(QRect(300, 200, 1000, 700)) << kFrame << false
                          << QRect(300, 200, 1000, 700) << kStandard;
    QTest::newRow("kept 1x1, switch off") << hd << std::optional(QRect(300, 200, 1, 1)) << kFrame << false
                                          << QRect(300, 200, 820, 638) << kStandard;
    QTest::newRow("kept 1x1, switch on") << hd << std::optional(QRect(300, 200, 1, 1)) << kFrame << true
                                         << QRect(300, 200, 814, 616) << kLeast;
    QTest::newRow("kept off every screen") << hd << std::optional(QRect(5000, 3000, 900, 700)) << kNoFrame << false
                                           << QRect(1020, 380, 900, 700) << kStandard;
    QTest::newRow("kept above and left of the screen") << hd << std::optional(QRect(-3000, -2000, 900, 700))
                                                       << kFrame << false << QRect(4, 30, 900, 700) << kStandard;
    QTest::newRow("kept half off") << hd << std::optional(QRect(1500, 900, 900, 700)) << kFrame << false
                                   << QRect(1016, 376, 900, 700) << kStandard;
    QTest::newRow("kept larger than the screen") << hd << std::optional(QRect(0, 0, 3000, 2000)) << kFrame << false
                                                 << QRect(4, 30, 1912, 1046) << kStandard;
    QTest::newRow("kept under the title bar") << hd << std::optional(QRect(0, 0, 820, 638)) << kFrame << false
                                              << QRect(4, 30, 820, 638) << kStandard;

    // Two screens: the one that shows most of the kept window, with its own room.
    const QList<QRect> two{Screen(0, 0, 1920, 1080), Screen(1920, 0, 1280, 1024)};
    QTest::newRow("kept on the second screen") << two << std::optional(QRect(2000, 100, 900, 700)) << kNoFrame
                                               << false << QRect(2000, 100, 900, 700) << kStandard;
    QTest::newRow("kept half off the second screen") << two << std::optional(QRect(3000, 500, 900, 700)) << kNoFrame
                                                     << false << QRect(2300, 324, 900, 700) << kStandard;
    // A second screen of 1600x1200 device pixels at scale 2 keeps its place beside the first.
    const QList<QRect> small{Screen(0, 0, 1920, 1080), QRect(1920, 0, 800, 600)};
    QTest::newRow("kept on a small scaled second screen")
        << small << std::optional(QRect(1000, 50, 900, 700)) << kNoFrame << false << QRect(1000, 50, 900, 700)
        << kStandard;
    QTest::newRow("kept mostly on a small scaled second screen")
        << small << std::optional(QRect(1800, 50, 900, 700)) << kNoFrame << false << QRect(1920, 0, 800, 600)
        << QSize(800, 600);
    // Without a kept place, the screen that holds the standard place, not the primary.
    const QList<QRect> leftsecond{Screen(1920, 0, 1920, 1080), QRect(0, 0, 800, 600)};
    QTest::newRow("standard place on a small second screen") << leftsecond << none << kNoFrame << false
                                                             << QRect(0, 0, 800, 600) << QSize(800, 600);
  }

  void placement() {
    QFETCH(QList<QRect>, screens);
    QFETCH(std::optional<QRect>, kept);
    QFETCH(QMargins, frame);
    QFETCH(bool, scaling);
    QFETCH(QRect, client);
    QFETCH(QSize, minimum);
    PlacementCase c;
    c.screens.assign(screens.begin(), screens.end());
    c.kept = kept;
    c.frame = frame;
    c.standard = kStandard;
    c.standardframe = kStandardFrame;
    c.least = kLeast;
    c.scaling = scaling;
    const Placement p = tilora::ui::PlaceWindow(c);
    QCOMPARE(p.client, client);
    QCOMPARE(p.minimum, minimum);
    // Whatever the case, the frame lies on one screen and the window is not below its minimum.
    const QRect outer = p.client.marginsAdded(frame);
    bool onscreen = false;
    for (const QRect& s : screens) onscreen = onscreen || s.contains(outer);
    QVERIFY(onscreen);
    QVERIFY(p.client.width() >= p.minimum.width() && p.client.height() >= p.minimum.height());
  }

  void keptGeometry_data() {
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<std::optional<QRect>>("client");
    QTest::addColumn<bool>("maximized");
    const std::optional<QRect> none;
    QTest::newRow("as saved") << Saved({131, 82, 950, 719}) << std::optional(QRect(131, 82, 820, 638)) << false;
    QTest::newRow("maximized") << Saved({131, 82, 950, 719}, 1) << std::optional(QRect(131, 82, 820, 638)) << true;
    QTest::newRow("1x1") << Saved({10, 10, 10, 10}) << std::optional(QRect(10, 10, 1, 1)) << false;
    QTest::newRow("far off the screens, but sane") << Saved({-9000, 9000, -8001, 9999})
                                                   << std::optional(QRect(-9000, 9000, 1000, 1000)) << false;
    QTest::newRow("2,000,000,000 square") << Saved({0, 0, 1999999999, 1999999999}) << none << false;
    QTest::newRow("negative size") << Saved({500, 500, 100, 100}) << none << false;
    QTest::newRow("zero size") << Saved({500, 500, 499, 499}) << none << false;
    QTest::newRow("place beyond any screen") << Saved({2000000000, 0, 2000000100, 100}) << none << false;
    QTest::newRow("width that overflows") << Saved({-2000000000, 0, 2000000000, 100}) << none << false;
    QTest::newRow("other magic") << Saved({131, 82, 950, 719}, 0, 0x12345678) << none << false;
    QTest::newRow("other major version") << Saved({131, 82, 950, 719}, 0, 0x1D9D0CB, 2) << none << false;
    QTest::newRow("cut short") << Saved({131, 82, 950, 719}).left(30) << none << false;
    QTest::newRow("empty") << QByteArray() << none << false;
    QTest::newRow("text") << QByteArray("garbage") << none << false;
  }

  void keptGeometry() {
    QFETCH(QByteArray, saved);
    QFETCH(std::optional<QRect>, client);
    QFETCH(bool, maximized);
    const std::optional<KeptGeometry> kept = tilora::ui::ReadKeptGeometry(saved);
    QCOMPARE(kept.has_value(), client.has_value());
    if (!kept) return;
    QCOMPARE(kept->client, *client);
    QCOMPARE(kept->maximized, maximized);
  }
};

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "test_window_placement.moc"
