// SPDX-License-Identifier: GPL-3.0-or-later
// The places of the controls added to the Play tab: inside the tab, clear of the window's own
// controls and of one another at the default size, and still clear of the board and of each
// other when the board grows with the window.
#include <QTest>

#include "test_form_kit.h"
#include "ui/play/PlayTabPlaces.h"

using tilora::ui::Followed;
using tilora::ui::Follows;
using tilora::ui::kPlayTabPlaces;

class PlayTabPlacesTest : public QObject {
  Q_OBJECT
  FormKit kit;

  static Follows FollowsOf(const QWidget* w, const TForm1* f) {
    for (const auto& c : tilora::ui::kFollowingWindowControls)
      if ((c.name == "Memo1" && w == f->Memo1) || (c.name == "ClearStatsBtn" && w == f->ClearStatsBtn))
        return c.follows;
    return Follows::Stays;
  }

 private Q_SLOTS:
  void init() { QVERIFY(kit.Make()); }
  void cleanup() { kit.Drop(); }

  void placesAreFreeAtEveryGrowth_data() {
    QTest::addColumn<int>("growth");
    QTest::newRow("default") << 0;
    QTest::newRow("100 px") << 100;
    QTest::newRow("400 px") << 400;
  }

  void placesAreFreeAtEveryGrowth() {
    QFETCH(int, growth);
    TForm1* f = kit.form.get();
    const QRect tab(QPoint(0, 0), f->TabSheet2->size() + QSize(growth, growth));
    const QRect board(336, 8, 289 + growth, 289 + growth);
    const QWidget* own[] = {f->Memo1,       f->MoveEdt, f->SolveBtn,     f->CancelBtn, f->BtnGroup,
                            f->SolvedPanel, f->Label1,  f->ClearStatsBtn};
    std::vector<std::pair<std::string, QRect>> taken{{"board", board}};
    for (const QWidget* w : own)
      taken.emplace_back(w == f->Memo1 ? "Memo1" : "own control", Followed(w->geometry(), FollowsOf(w, f), growth));
    for (const auto& p : kPlayTabPlaces) {
      const QRect r = Followed(p.rect, p.follows, growth);
      const std::string name(p.name);
      QVERIFY2(tab.contains(r), name.c_str());
      for (const auto& [other, place] : taken)
        QVERIFY2(!r.intersects(place), (name + " overlaps " + other).c_str());
      taken.emplace_back(name, r);
    }
  }
};

QTEST_MAIN(PlayTabPlacesTest)
#include "test_play_tab_places.moc"
