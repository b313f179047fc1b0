// SPDX-License-Identifier: GPL-3.0-or-later
// The board and the added controls as screen readers see them, through Qt's accessibility
// interfaces: names and roles of the tiles, the blank and the board, the events that announce
// moves, new positions and "You did it!", pressing a tile, and Tab through every added control.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
// Qt delivers accessibility events only while its platform accessibility is active, which a
// screen reader makes it; the test switches it on itself, as Qt's own tests do.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "test_form_kit.h"
#include "ui/features/Comforts.h"

namespace {

// The accessibility events seen while a test runs, with the object each is about.
std::vector<std::pair<QAccessible::Event, QObject*>>* seen = nullptr;
void Record(QAccessibleEvent* e) {
  if (seen) seen->emplace_back(e->type(), e->object());
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT
  FormKit kit;
  std::vector<std::pair<QAccessible::Event, QObject*>> events;

  static QString Name(QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); }
  QAccessibleInterface* Board() const { return QAccessible::queryAccessibleInterface(kit.Board()); }
  QAccessibleInterface* Blank() const { return Board()->child(Board()->childCount() - 1); }
  int Count(QAccessible::Event type, QObject* object) const {
    return static_cast<int>(std::count(events.begin(), events.end(), std::make_pair(type, object)));
  }

 private Q_SLOTS:
  void initTestCase() {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QAccessible::installUpdateHandler(Record);
    QVERIFY(QAccessible::isActive());
  }
  void init() {
    QVERIFY(kit.Make());
    events.clear();
    seen = &events;
  }
  void cleanup() {
    seen = nullptr;
    kit.Drop();
  }

  void tilesAndTheBlankAreNamed() {
    QAccessibleInterface* board = Board();
    QCOMPARE(board->role(), QAccessible::Grouping);
    QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Puzzle board"));
    QCOMPARE(board->childCount(), 16);  // fifteen tiles and the blank
    QAccessibleInterface* five = QAccessible::queryAccessibleInterface(kit.Board()->tiles[5]);
    QCOMPARE(five->role(), QAccessible::Button);
    QCOMPARE(five->text(QAccessible::Name), QStringLiteral("Tile 5, row 2, column 1"));
    QCOMPARE(five->parent()->object(), kit.Board());
    for (int t = 1; t < 16; ++t)
      QCOMPARE(Name(kit.Board()->tiles[t]),
               QStringLiteral("Tile %1, row %2, column %3").arg(t).arg((t - 1) / 4 + 1).arg((t - 1) % 4 + 1));
    QCOMPARE(Blank()->role(), QAccessible::StaticText);
    QCOMPARE(Blank()->text(QAccessible::Name), QStringLiteral("Blank, row 4, column 4"));
    QCOMPARE(Blank()->parent()->object(), kit.Board());
    QCOMPARE(board->indexOfChild(Blank()), 15);
    const QRect cell(kit.Board()->mapToGlobal(QPoint(216, 216)), QSize(72, 72));
    QCOMPARE(Blank()->rect(), cell);
    // The names follow the moves.
    kit.ClickTile(15);
    QCOMPARE(Name(kit.Board()->tiles[15]), QStringLiteral("Tile 15, row 4, column 4"));
    QCOMPARE(Blank()->text(QAccessible::Name), QStringLiteral("Blank, row 4, column 3"));
    // On a 4X2 board, rows and columns as the board has them.
    kit.Choose(kit.form->SizeGrp, 4);
    QCOMPARE(Board()->childCount(), 8);
    QCOMPARE(Name(kit.Board()->tiles[7]), QStringLiteral("Tile 7, row 2, column 3"));
    QCOMPARE(Blank()->text(QAccessible::Name), QStringLiteral("Blank, row 2, column 4"));
  }

  void movesAndTheGoalAreAnnounced() {
    TSliderBoard* b = kit.Board();
    kit.ClickTile(15);
    QCOMPARE(Count(QAccessible::NameChanged, b->tiles[15]), 1);
    QCOMPARE(Count(QAccessible::DescriptionChanged, b), 1);
    QCOMPARE(b->accessibleDescription(), QStringLiteral("Tile 15 moved to row 4, column 4"));
    events.clear();
    kit.ClickTile(15);
    QCOMPARE(kit.platform->messages, std::vector<std::string>{"You did it!"});
    QCOMPARE(b->accessibleDescription(), QStringLiteral("You did it!"));
    QCOMPARE(Count(QAccessible::DescriptionChanged, b), 2);  // the move, then the goal
    // A whole new position is said too, and every tile's name changes.
    events.clear();
    kit.Scramble(5);
    QCOMPARE(b->accessibleDescription(), QStringLiteral("Board scrambled"));
    for (int t = 1; t < 16; ++t) QCOMPARE(Count(QAccessible::NameChanged, b->tiles[t]), 1);
    kit.Choose(kit.form->SizeGrp, 1);
    QCOMPARE(kit.Board()->accessibleDescription(), QStringLiteral("New 3 by 3 board"));
  }

  void pressingATileMovesIt() {
    QAccessibleActionInterface* press =
        QAccessible::queryAccessibleInterface(kit.Board()->tiles[12])->actionInterface();
    QVERIFY(press);
    QCOMPARE(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(kit.Board()->blankpos, 11);
    QCOMPARE(kit.form->comforts->undo->History().UndoSteps(), std::size_t{1});  // a player's move
  }

  void everyAddedControlIsNamedAndReachedByTab() {
    TForm1* f = kit.form.get();
    tilora::ui::Comforts& c = *f->comforts;
    kit.ClickTile(15);
    kit.ClickTile(11);
    c.undo->Undo();  // both Undo and Redo enabled
    f->SolvedPanel->show();
    f->ReplayBtn->setFocus();
    std::vector<QWidget*> reached;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected{kit.Board(), c.undo->undobutton, c.undo->redobutton, c.layouts->button,
                                         c.scaling->box};
    QCOMPARE(reached, expected);
    for (QWidget* w : reached) QVERIFY2(!Name(w).isEmpty(), qPrintable(w->objectName()));
    QCOMPARE(Name(c.undo->undobutton), QStringLiteral("Undo move"));
    QCOMPARE(Name(c.scaling->box), QStringLiteral("Scale board with window"));
    // The timer and the record line are read as they show.
    QCOMPARE(Name(c.timer->timelabel), c.timer->timelabel->text());
    QCOMPARE(Name(c.timer->recordlabel), QStringLiteral("No record yet for 4X4 Standard"));
  }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
