// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user finds it and sets it up: the controls, the start-up state, the
// resizing, the options, the statistics block and the diagnostic keys.
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTextCursor>
#include <tuple>
#include <map>

#include "test_form_kit.h"
#include "ui/features/Comforts.h"
#include "ui/lab/ChartWindow.h"
#include "ui/window/IntroText.h"

using tilora::clGreen;
using tilora::clRed;

// Each slot gets a new window: init builds it through kit and cleanup drops it, so no counter,
// memo text or option carries over from one slot to the next. The slots work the controls with
// Choose, Click and Type, then read the fields of the form and board and the memo lines. A slot
// with a _data partner runs once per table row, each row with its own window.
class FormTest : public QObject {
  Q_OBJECT
  FormKit kit;

  // The map is built anew from the current form at each call, because the pointers die with that
  // form. Its keys are the names used in the data tables; at() throws on an unknown name, so a new
  // table row needs an entry here.
  std::map<QString, QWidget*> Controls() const {
    TForm1* f = kit.form.get();
    return {{"fstoptim", f->fstoptim},         {"RichEdit1", f->RichEdit1},       {"Panel1", f->Panel1},
            {"Memo1", f->Memo1},               {"MoveEdt", f->MoveEdt},           {"SolveBtn", f->SolveBtn},
            {"CancelBtn", f->CancelBtn},       {"BtnGroup", f->BtnGroup},         {"SizeGrp", f->SizeGrp},
            {"ResetBtn", f->ResetBtn},         {"ScrambleBtn", f->ScrambleBtn},   {"HeuristicsBox", f->HeuristicsBox},
            {"ScrambleEdt", f->ScrambleEdt},   {"WeightEdt", f->WeightEdt},       {"TargetRgrp", f->TargetRgrp},
            {"PlayModeGrp", f->PlayModeGrp},   {"StartOverBtn", f->StartOverBtn}, {"ClearStatsBtn", f->ClearStatsBtn},
            {"SolvedPanel", f->SolvedPanel},   {"ReplayBtn", f->ReplayBtn},       {"StaticText1", f->StaticText1},
            {"Label2", f->Label2},             {"Label3", f->Label3},             {"Label4", f->Label4},
            {"Label1", f->Label1}};
  }

 private Q_SLOTS:
  // A failure here makes Qt Test skip the slot, so no slot body runs with a half-made form.
  void init() { QVERIFY(kit.Make(false)); }
  void cleanup() { kit.Drop(); }

  void startUp() {
    TForm1* f = kit.form.get();
    QCOMPARE(f->windowTitle(), QStringLiteral("Tilora - V 3.2"));
    QCOMPARE(f->size(), QSize(820, 638));
    QCOMPARE(f->fstoptim->currentIndex(), 0);
    QCOMPARE(f->fstoptim->tabText(0), QStringLiteral("Introduction"));
    QCOMPARE(f->fstoptim->tabText(1), QStringLiteral("Play"));
    QCOMPARE(f->ncols, 4);
    QCOMPARE(f->nrows, 4);
    QCOMPARE(kit.Board()->targettype, 0);
    QCOMPARE(kit.Board()->colour, clGreen);
    // Cells equal to target means the board starts solved, which is why later tests can take a
    // fresh board as the goal position.
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(f->MoveEdt->text(), QStringLiteral("0"));
    QVERIFY(f->MoveEdt->isReadOnly());
    QVERIFY(f->CancelBtn->isHidden());
    QVERIFY(f->SolvedPanel->isHidden());
    QVERIFY(f->Panel1->isHidden());
    for (int i = 0; i < f->HeuristicsBox->count(); ++i)
      QCOMPARE(f->HeuristicsBox->item(i)->checkState(), Qt::Unchecked);
    // This line is already in the memo before anything is chosen. The key tests depend on it as
    // the text that the first key press clears.
    QCOMPARE(kit.Memo(), std::vector<std::string>{"Parity for current boardsize and target is 0"});
    QVERIFY(f->startcells.empty());
    QCOMPARE(f->cheatcount, 0);
    QCOMPARE(f->paritycount, 0);
    QCOMPARE(f->UpDown1->value(), 20);
    QCOMPARE(f->WeightEdt->text(), QStringLiteral("10"));
    // Item 2 is 4X4, the size checked above through ncols and nrows.
    QCOMPARE(f->SizeGrp->ItemIndex(), 2);
    QCOMPARE(f->TargetRgrp->ItemIndex(), 0);
    QCOMPARE(f->PlayModeGrp->ItemIndex(), 0);
    // The board lies where the hidden template would be.
    QCOMPARE(kit.Board()->parentWidget(), f->TabSheet2);
    // The board shares its top left corner with Panel1 but is 288 wide, not 289: four columns of
    // whole 72-pixel tiles.
    QCOMPARE(kit.Board()->geometry(), QRect(336, 8, 288, 288));
  }

  // Places are relative to each control's own parent, so SizeGrp and ReplayBtn can both stand at
  // (16, 16). An empty text means the row checks the place only.
  void controlPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // The tab control's 618 and the 20 of StaticText1 below it make up the window height of 638.
    QTest::newRow("fstoptim") << "fstoptim" << QRect(0, 0, 820, 618) << "";
    QTest::newRow("RichEdit1") << "RichEdit1" << QRect(32, 16, 713, 553) << "";
    QTest::newRow("Panel1") << "Panel1" << QRect(336, 8, 289, 289) << "Panel1";
    QTest::newRow("Memo1") << "Memo1" << QRect(336, 312, 441, 225) << "";
    QTest::newRow("MoveEdt") << "MoveEdt" << QRect(280, 504, 41, 32) << "0";
    // The comparison is exact, so the space at the end of the caption counts.
    QTest::newRow("SolveBtn") << "SolveBtn" << QRect(16, 456, 137, 25) << "Solve it ";
    QTest::newRow("CancelBtn") << "CancelBtn" << QRect(168, 456, 137, 25) << "Cancel";
    QTest::newRow("BtnGroup") << "BtnGroup" << QRect(8, 8, 313, 441) << "";
    QTest::newRow("SizeGrp") << "SizeGrp" << QRect(16, 16, 113, 129) << "Board size";
    QTest::newRow("ResetBtn") << "ResetBtn" << QRect(16, 224, 113, 25) << "Reset";
    QTest::newRow("ScrambleBtn") << "ScrambleBtn" << QRect(16, 256, 113, 25) << "Scramble";
    QTest::newRow("HeuristicsBox") << "HeuristicsBox" << QRect(16, 312, 121, 57) << "";
    QTest::newRow("ScrambleEdt") << "ScrambleEdt" << QRect(136, 258, 41, 21) << "20";
    QTest::newRow("WeightEdt") << "WeightEdt" << QRect(261, 320, 28, 21) << "10";
    QTest::newRow("TargetRgrp") << "TargetRgrp" << QRect(152, 16, 129, 129) << "Goal pattern";
    QTest::newRow("PlayModeGrp") << "PlayModeGrp" << QRect(16, 152, 265, 57) << "Manual play mode";
    QTest::newRow("StartOverBtn") << "StartOverBtn" << QRect(16, 392, 177, 25) << "Back to starting position";
    QTest::newRow("ClearStatsBtn") << "ClearStatsBtn" << QRect(656, 272, 121, 25) << "Clear statistics display";
    QTest::newRow("SolvedPanel") << "SolvedPanel" << QRect(16, 488, 209, 57) << "";
    QTest::newRow("ReplayBtn") << "ReplayBtn" << QRect(16, 16, 177, 25) << "Replay (1 move per click)";
    QTest::newRow("StaticText1") << "StaticText1" << QRect(0, 618, 820, 20)
                                 << "Tilora - sliding-tile puzzle and solver - user guide";
    // Labels keep their places; they may grow to hold their text.
    QTest::newRow("Label2") << "Label2" << QRect(16, 296, 95, 13) << "Additional Heuristics";
    QTest::newRow("Label3") << "Label3" << QRect(160, 304, 95, 52)
                            << "Weight for distance to solution (Higher value = faster, but likely more moves)";
    QTest::newRow("Label4") << "Label4" << QRect(184, 260, 90, 16) << "random moves";
    QTest::newRow("Label1") << "Label1" << QRect(280, 480, 41, 16) << "Moves";
  }

  // Labels take the first branch, where the place is a minimum size; every other control must
  // match its rectangle exactly and then has its text read by widget class.
  void controlPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QWidget* w = Controls().at(name);
    QVERIFY(w);
    // The name decides the type here: the cast below is unchecked, so any table name starting with
    // "Label" must belong to a QLabel. StaticText1 does not start that way and is held to its
    // exact rectangle.
    if (name.startsWith(QLatin1String("Label"))) {
      QCOMPARE(w->pos(), place.topLeft());
      QVERIFY(w->width() >= place.width());
      QVERIFY(w->height() >= place.height());
      const auto* l = static_cast<QLabel*>(w);
      QCOMPARE(l->text(), text);
      // The whole text fits the label.
      const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 10000),
                                                       l->wordWrap() ? Qt::TextWordWrap : 0, l->text());
      // The text was laid out in a rectangle of the label's width and 10000 high, so a wrapping
      // label may only need more height. Without the wrap flag a long text would come out wider
      // than the label and fail.
      QVERIFY2(need.width() <= l->width() && need.height() <= l->height(), qPrintable(name));
      return;
    }
    QCOMPARE(w->geometry(), place);
    if (text.isEmpty()) return;
    // The four classes tested before QLabel do not derive from one another, so the order of the
    // casts does not matter. A widget of none of these classes passes with its text unread.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      QCOMPARE(b->text(), text);
      // Eight pixels are kept for the button's edges: on one 137 wide the caption may take at most
      // 129.
      QVERIFY2(b->fontMetrics().horizontalAdvance(text) <= b->width() - 8, qPrintable(name));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      QCOMPARE(g->title(), text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      QCOMPARE(e->text(), text);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
      QCOMPARE(s->text(), text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      QCOMPARE(l->text(), text);
    }
  }

  // pixelSize() gives -1 for a font set in points, so these checks also require sizes in pixels,
  // which do not change with the screen's resolution setting.
  void fontsAndSettings() {
    TForm1* f = kit.form.get();
    QCOMPARE(f->font().pixelSize(), 11);
    QCOMPARE(f->TabSheet1->font().pixelSize(), 13);
    QCOMPARE(f->RichEdit1->font().pixelSize(), 13);
    QCOMPARE(f->Panel1->font().pixelSize(), 16);
    QVERIFY(f->Panel1->font().bold());
    QCOMPARE(f->Panel1->palette().color(QPalette::Window), QColor(0, 255, 0));
    QCOMPARE(kit.Board()->font().pixelSize(), 16);
    QCOMPARE(f->MoveEdt->font().pixelSize(), 19);
    QCOMPARE(f->Label1->font().pixelSize(), 13);
    QCOMPARE(f->Label4->font().pixelSize(), 13);
    QCOMPARE(f->StaticText1->font().pixelSize(), 13);
    QVERIFY(f->StaticText1->font().underline());
    QCOMPARE(f->StaticText1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(f->StaticText1->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(f->WeightEdt->toolTip(), QStringLiteral("Higher=Quicker but more moves"));
    QCOMPARE(f->Label3->toolTip(), QStringLiteral("High Wieght= Quicker but more moves"));
    QCOMPARE(f->UpDown1->minimum(), 1);
    QCOMPARE(f->UpDown1->maximum(), 100);
    QVERIFY(!f->UpDown1->wrapping());
    QCOMPARE(f->SizeGrp->ItemCount(), 6);
    // In a button's text "&&" is drawn as one "&"; a single one would mark the next character as a
    // shortcut. text() returns both.
    QCOMPARE(f->PlayModeGrp->Button(1)->text(),
             QStringLiteral("Setup (click && drag tile to exchange with another)"));
    QCOMPARE(f->HeuristicsBox->count(), 3);
    QCOMPARE(f->HeuristicsBox->item(0)->text(), QStringLiteral("Linear Conflict"));
    QCOMPARE(f->HeuristicsBox->item(1)->text(), QStringLiteral("Last Moves"));
    QCOMPARE(f->HeuristicsBox->item(2)->text(), QStringLiteral("Corner Tiles"));
    // Both boxes must accept typing, as the key tests type into them and look for the characters.
    QVERIFY(!f->Memo1->isReadOnly());
    QVERIFY(!f->RichEdit1->isReadOnly());
  }

  void introText() {
    const QStringList lines = QString::fromUtf8(tilora::ui::IntroText()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 35);
    // With no empty line at either end and no two together, 8 empty lines divide the other 27 into
    // 9 blocks.
    QCOMPARE(lines.count(QString()), 8);
    QVERIFY(!lines.first().isEmpty());
    QVERIFY(!lines.last().isEmpty());
    for (int i = 1; i < lines.size(); ++i) QVERIFY(!(lines[i].isEmpty() && lines[i - 1].isEmpty()));
    const int p = lines.indexOf(QStringLiteral("We can check this by defining a parity function as follows:"));
    // indexOf gives -1 when the line is missing; stopping here keeps the following reads from
    // using a wrong index.
    QVERIFY(p > 0);
    QCOMPARE(lines[p + 1],
             QStringLiteral("1. List the tiles in a single string  by row from left to right  then top to bottom.:"));
    QCOMPARE(lines[p + 2], QStringLiteral("2. Sum the number of inversions (the number of tiles to the left of each "
                                          "tile which are greater than its value)."));
    QCOMPARE(lines[p + 3], QStringLiteral("3. If the number of columns is even, add the row of the blank space to the total."));
    // The box must give back the text line for line, so neither loading nor display may add, drop
    // or join lines.
    QCOMPARE(kit.form->RichEdit1->toPlainText(), lines.join(QLatin1Char('\n')));
  }

  // Only the tab control and the link line follow the window. At 700 high the link line keeps its
  // 20 pixels at the bottom and the tab control takes the other 680; the controls inside the tab
  // stay put.
  void resizeKeepsPlaces() {
    TForm1* f = kit.form.get();
    const QRect memo = f->Memo1->geometry();
    const QRect board = kit.Board()->geometry();
    const QRect group = f->BtnGroup->geometry();
    f->resize(1000, 700);
    // The new layout may arrive only when events are handled, so this check polls until it
    // matches. After that the others can compare at once.
    QTRY_COMPARE(f->fstoptim->geometry(), QRect(0, 0, 1000, 680));
    QCOMPARE(f->StaticText1->geometry(), QRect(0, 680, 1000, 20));
    QCOMPARE(f->Memo1->geometry(), memo);
    QCOMPARE(kit.Board()->geometry(), board);
    QCOMPARE(f->BtnGroup->geometry(), group);
  }

  void guideLink() {
    // The guide is found from a build tree; the link line opens it (test_guide_link).
    const QStringList where = TForm1::GuideCandidates();
    QVERIFY(!where.isEmpty());
    bool found = false;
    // One existing candidate is enough, and once it is found the short circuit skips the file
    // checks for the rest.
    for (const QString& p : where) found = found || QFileInfo::exists(p);
    QVERIFY(found);
  }

  // --- options

  void sizes_data() {
    // The item is the index in SizeGrp; 2 is left out because the window starts with it. Tiles are
    // square and whole pixels wide, so 5X5 gives 5 * 57 = 285, and 4X3 gives 4 * 72 = 288 by 3 *
    // 72 = 216.
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("size");
    QTest::newRow("2X2") << 0 << 2 << 2 << QSize(288, 288);
    QTest::newRow("3X3") << 1 << 3 << 3 << QSize(288, 288);
    QTest::newRow("5X5") << 3 << 5 << 5 << QSize(285, 285);
    QTest::newRow("4X2") << 4 << 4 << 2 << QSize(288, 144);
    QTest::newRow("4X3") << 5 << 4 << 3 << QSize(288, 216);
  }

  // A size change destroys the board and makes another, so this checks what must pass to the new
  // one (the play mode), what stays with the form (the counter text) and what must not be left
  // behind (the old board and its tiles).
  void sizes() {
    QFETCH(int, item);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QSize, size);
    kit.form->fstoptim->setCurrentIndex(1);
    kit.Choose(kit.form->PlayModeGrp, 1);  // setup mode too: the size change still leaves one line
    // Only the text is set, not the board's own count, so a 7 that survives shows that the size
    // change does not write to this box.
    kit.form->MoveEdt->setText(QStringLiteral("7"));
    // A QPointer turns null when its object is destroyed, so it can be tested after the size
    // change, where a plain pointer would dangle. The check comes right after Choose, so the old
    // board must be gone by then.
    QPointer<TSliderBoard> old = kit.Board();
    kit.Choose(kit.form->SizeGrp, item);
    QVERIFY(old.isNull());
    QCOMPARE(kit.form->ncols, cols);
    QCOMPARE(kit.form->nrows, rows);
    QCOMPARE(kit.Board()->ncols, cols);
    QCOMPARE(kit.Board()->nrows, rows);
    QCOMPARE(kit.Board()->size(), size);
    QCOMPARE(kit.Board()->playmode, 1);
    // The new board has weight 5 although the box shows 10: making a board does not read the box.
    QCOMPARE(kit.Board()->weight, 5);
    QCOMPARE(kit.form->MoveEdt->text(), QStringLiteral("7"));
    QCOMPARE(kit.Memo().size(), std::size_t{1});
    QVERIFY(kit.Memo()[0].starts_with("Parity for current boardsize and target is "));
    // One board only: the old tiles went with the old board.
    QCOMPARE(kit.form->TabSheet2->findChildren<TSliderBoard*>().size(), qsizetype{1});
    // The blank has no panel, so a 4X3 board has 11 tiles.
    QCOMPARE(kit.form->TabSheet2->findChildren<TTilePanel*>().size(), qsizetype(cols * rows - 1));
  }

  void parityLines_data() {
    // Size and goal are radio indexes; targettype is what the board ends up with. The two differ
    // on boards of two rows, where goal 2 (Spiral) gives targettype 1, the same as Zigzag.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("goal");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("targettype");
    QTest::newRow("2X2 Spiral is Zigzag") << 0 << 2 << 0 << 1;
    QTest::newRow("4X2 Spiral is Zigzag") << 4 << 2 << 1 << 1;
    // By the rule in the introduction text: no tile is out of order, 4 columns is even and the
    // blank is in row 3, so the sum is 3 and the parity 1. On 4X4 the blank is in row 4, which
    // gives the 0 seen at start-up.
    QTest::newRow("4X3 Standard") << 5 << 0 << 1 << 0;
    QTest::newRow("4X4 Zigzag") << 2 << 1 << 1 << 1;
    QTest::newRow("3X3 Spiral") << 1 << 2 << 1 << 2;
    QTest::newRow("5X5 Spiral") << 3 << 2 << 1 << 2;
  }

  void parityLines() {
    QFETCH(int, size);
    QFETCH(int, goal);
    QFETCH(int, parity);
    QFETCH(int, targettype);
    kit.form->fstoptim->setCurrentIndex(1);
    // Goal first, then size: the new board takes the goal from the control.
    if (goal != 0) kit.Choose(kit.form->TargetRgrp, goal);
    // Size 2 and goal 0 are already set at start-up and need no choice. The 4X4 row thus tests a
    // goal change on the first board, and the other rows test a board newly made by the size
    // change.
    if (size != 2) kit.Choose(kit.form->SizeGrp, size);
    const std::vector<std::string> want{"Parity for current boardsize and target is " + std::to_string(parity)};
    QCOMPARE(kit.Memo(), want);
    QCOMPARE(kit.Board()->targettype, targettype);
    // The radio group keeps the user's choice even where the board stores Spiral as Zigzag.
    QCOMPARE(kit.form->TargetRgrp->ItemIndex(), goal);
    // Choosing the goal again on that board reports the same.
    kit.Choose(kit.form->TargetRgrp, 0);
    // Going through goal 0 first makes the second choice a real change. The memo must then hold
    // one line again, so each goal change replaces the line before it.
    if (goal != 0) {
      kit.Choose(kit.form->TargetRgrp, goal);
      QCOMPARE(kit.Memo(), want);
    }
  }

  void goalChangeKeepsCounterAndMode() {
    kit.form->fstoptim->setCurrentIndex(1);
    // On the solved board tile 15 lies beside the blank, so this click is one legal move.
    kit.ClickTile(15);
    QCOMPARE(kit.form->MoveEdt->text(), QStringLiteral("1"));
    kit.Choose(kit.form->TargetRgrp, 2);
    QCOMPARE(kit.form->MoveEdt->text(), QStringLiteral("1"));
    QCOMPARE(kit.Board()->movecount, 1);
    QCOMPARE(kit.Board()->targettype, 2);
    // A new goal lays the tiles out as that goal while the move count stays at 1. The board then
    // equals its target, yet this is no win, so SolvedPanel must stay hidden.
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(kit.Board()->colour, clGreen);
    QVERIFY(kit.TilesOnCells());
    QVERIFY(kit.form->SolvedPanel->isHidden());
  }

  // The two directions differ: entering setup mode empties the memo, going back to play leaves it
  // as it is.
  void playModeAndMemo() {
    kit.form->fstoptim->setCurrentIndex(1);
    kit.Choose(kit.form->PlayModeGrp, 1);
    QCOMPARE(kit.Board()->playmode, 1);
    QVERIFY(kit.Memo().empty());
    kit.form->MemoAdd("kept");
    kit.Choose(kit.form->PlayModeGrp, 0);
    QCOMPARE(kit.Board()->playmode, 0);
    QCOMPARE(kit.Memo(), std::vector<std::string>{"kept"});
  }

  void heuristicsFollowTheList() {
    kit.form->fstoptim->setCurrentIndex(1);
    QListWidget* box = kit.form->HeuristicsBox;
    // A click on an item's check box, as the user makes it.
    auto tick = [&](int row) {
      // visualItemRect is in viewport coordinates, so the click must go to the viewport and not
      // the list. Eight pixels from the left edge lands on the check box, not on the text.
      const QRect r = box->visualItemRect(box->item(row));
      QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    };
    tick(0);
    QCOMPARE(box->item(0)->checkState(), Qt::Checked);
    QVERIFY(kit.Board()->uselinear);
    QVERIFY(!kit.Board()->uselastmoves);
    tick(2);
    QVERIFY(kit.Board()->usecorner);
    kit.Click(kit.form->ResetBtn);
    QCOMPARE(kit.Memo()[5], std::string("Heuristics: Linear Conflict,Corner Tiles"));
    // The size change makes a new board, which must take its three flags from the check marks in
    // the list.
    kit.Choose(kit.form->SizeGrp, 1);
    QVERIFY(kit.Board()->uselinear);
    QVERIFY(kit.Board()->usecorner);
    QVERIFY(!kit.Board()->uselastmoves);
    // The keyboard works too: Space on the current item.
    box->setFocus();
    box->setCurrentRow(1);
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(kit.Board()->uselastmoves);
  }

  // --- statistics

  void statsOfFreshBoard() {
    kit.form->fstoptim->setCurrentIndex(1);
    kit.Choose(kit.form->SizeGrp, 1);
    kit.form->WeightEdt->setText(QStringLiteral("42"));  // read only when a search starts
    kit.Click(kit.form->ResetBtn);
    const std::vector<std::string> m = kit.Memo();
    // The size is checked before the lines are read by index: 12 fixed lines, the memory line and
    // an empty one at the end.
    QCOMPARE(m.size(), std::size_t{14});
    const std::vector<std::string> head{"Statistics:", "Board Size:3X3", "Start: ", "Target:", "Weight: 5",
                                        "Heuristics: None", "", "Debugging and progress statistics",
                                        "Configs checked: 0, Time (Seconds): 0", "Loops: 0, Max.Depth: 0",
                                        "Active Configurations: 0", "Distance from solution=0, FVal: 0"};
    QCOMPARE(std::vector<std::string>(m.begin(), m.begin() + 12), head);
    // The memory figure differs from run to run, so only its form is checked.
    QVERIFY(QRegularExpression(QStringLiteral("^Memory in use: \\d+$")).match(QString::fromStdString(m[12])).hasMatch());
    QCOMPARE(m[13], std::string());
  }

  // Seconds are cut toward zero, not rounded: 59.9 shows 59, and -1.5 shows -1 where rounding down
  // would give -2.
  void statsFigures_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("59.9 s") << 59.9 << "59";
    QTest::newRow("0.99 s") << 0.99 << "0";
    QTest::newRow("before start") << -1.5 << "-1";
  }

  // The figures are written straight into the board's record through the reference, so the output
  // is tested without running a search.
  void statsFigures() {
    QFETCH(double, seconds);
    QFETCH(QString, shown);
    tilora::TStatsrec& st = kit.Board()->stats;
    st.starttime = 45000.25;
    // Both times count in days, hence the division by 86400. The sum loses less than a
    // microsecond, but that could turn a whole 60 seconds into slightly less and show 59, so the
    // rows use fractions well away from whole seconds.
    st.stoptime = st.starttime + seconds / 86400.0;
    st.maxchecked = 12;
    // Above 2147483647, the largest signed 32-bit value, so the count must stay 64 bits wide all
    // the way to the text. The FVal below does the same job.
    st.loops = 3000000000LL;
    st.maxdepth = 31;
    st.activecount = 7;
    st.curdist = -2;
    st.curfval = 5000000000LL;
    // Steps that are not empty add a fifteenth line at the end; a fresh board's block has 14.
    st.solutionsteps = "3, 1, 2";
    kit.form->ShowStats();
    const std::vector<std::string> m = kit.Memo();
    QCOMPARE(m.size(), std::size_t{15});
    QCOMPARE(QString::fromStdString(m[8]), "Configs checked: 12, Time (Seconds): " + shown);
    QCOMPARE(m[9], std::string("Loops: 3000000000, Max.Depth: 31"));
    QCOMPARE(m[10], std::string("Active Configurations: 7"));
    QCOMPARE(m[11], std::string("Distance from solution=-2, FVal: 5000000000"));
    QCOMPARE(m[14], std::string("Solution steps: 3, 1, 2"));
  }

  void clearStatistics() {
    kit.form->fstoptim->setCurrentIndex(1);
    kit.Click(kit.form->ResetBtn);
    // A copy taken before the click, to show that clearing the display leaves the tiles alone.
    const auto cells = kit.Board()->cells;
    kit.Click(kit.form->ClearStatsBtn);
    QVERIFY(kit.Memo().empty());
    QVERIFY(kit.form->Memo1->toPlainText().isEmpty());
    QCOMPARE(kit.Board()->cells, cells);
    kit.Click(kit.form->ResetBtn);
    QCOMPARE(kit.Memo().size(), std::size_t{14});
    // The block must start on the first line again, with these four characters: the board
    // recognises a statistics block by them.
    QCOMPARE(kit.Memo()[0].substr(0, 4), std::string("Stat"));
  }

  void memoLinesWithTypedText() {
    // Text typed into the memo without a final line break counts as a line; the next line
    // added starts below it.
    kit.form->Memo1->setPlainText(QStringLiteral("typed"));
    QCOMPARE(kit.form->MemoLineCount(), 1);
    kit.form->MemoAdd("added");
    QCOMPARE(kit.Memo(), (std::vector<std::string>{"typed", "added"}));
  }

  // --- keys

  void parityKey() {
    kit.Type(kit.form->RichEdit1, 'P');  // the first key clears the parity line
    QCOMPARE(kit.Memo(), std::vector<std::string>{"Parity=0"});
    // Lower case counts as well. As paritycount is already 1, this key adds its line below the
    // first and does not clear it.
    kit.Type(kit.form->RichEdit1, 'p');
    QCOMPARE(kit.Memo(), (std::vector<std::string>{"Parity=0", "Parity=0"}));
    QCOMPARE(kit.form->paritycount, 2);
    // The characters still reached the focused box.
    QVERIFY(kit.form->RichEdit1->toPlainText().contains(QStringLiteral("Pp")));
  }

  void firstKeyClearsMemo_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("WeightEdt") << "WeightEdt";
    QTest::newRow("ScrambleEdt") << "ScrambleEdt";
    QTest::newRow("Memo1") << "Memo1";
  }

  // While both counters are 0 any character key empties the memo, whichever box has the focus.
  // Memo1 is a case of its own, because the character typed there becomes memo text.
  void firstKeyClearsMemo() {
    QFETCH(QString, box);
    kit.form->fstoptim->setCurrentIndex(1);
    QWidget* w = Controls().at(box);
    // With the old number selected the typed 7 replaces it and does not join it, so the value
    // afterwards is exactly 7.
    if (auto* s = qobject_cast<QSpinBox*>(w)) s->selectAll();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    kit.Type(w, '7');
    if (box == "Memo1") {
      // The 7 is still there, so the memo is cleared before the character goes in, not after.
      QVERIFY(kit.form->Memo1->toPlainText().contains(QLatin1Char('7')));
    } else {
      QVERIFY(kit.Memo().empty());
      if (auto* s = qobject_cast<QSpinBox*>(w)) QCOMPARE(s->value(), 7);
      if (auto* e = qobject_cast<QLineEdit*>(w)) QCOMPARE(e->text(), QStringLiteral("7"));
    }
    if (box == "Memo1") return;  // what is typed there lands in the memo itself
    // Once a counter is above 0, keys no longer clear the memo.
    kit.Type(w, 'p');
    // The p just typed raised paritycount, so the next key must leave this line in place.
    kit.form->MemoAdd("mine");
    kit.Type(w, '1');
    QCOMPARE(kit.Memo().back(), std::string("mine"));
  }

  // Tab only moves the focus: it is no character and leaves the memo alone.
  void tabKeyIsNoCharacter() {
    kit.form->fstoptim->setCurrentIndex(1);
    const std::vector<std::string> before = kit.Memo();
    // An empty memo would look the same before and after, and the comparison would prove nothing.
    QVERIFY(!before.empty());
    kit.form->WeightEdt->setFocus();
    QTest::keyClick(kit.form->WeightEdt, Qt::Key_Tab);
    // Qt reports Shift+Tab as Key_Backtab. It goes to whatever control the Tab reached, not to the
    // weight box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(kit.Memo(), before);
  }

  // Tab from the board walks every control of the Play tab once, the memo among them, and comes
  // back to the board; Shift+Tab walks the same way back. The memo stays editable.
  void tabWalksThePlayTabAndBack() {
    TForm1* f = kit.form.get();
    tilora::ui::Comforts& c = *f->comforts;
    f->fstoptim->setCurrentIndex(1);
    // A plain text box normally takes Tab as a character. The text is kept here to show later that
    // both walks passed through the memo without writing in it.
    const QString memo = f->Memo1->toPlainText();
    // The expected ring of stops, with the board at index 0; the last entry leads back to it. A
    // control added to the Play tab that takes the focus by Tab needs its place in this list.
    const std::vector<QWidget*> order{kit.Board(),
                                      c.layouts->button,
                                      c.scaling->box,
                                      c.optimal->hintbutton,
                                      c.optimal->solvebutton,
                                      c.optimal->strongbutton,
                                      c.lab->chartwindow->button,
                                      c.choice->sizebutton,
                                      c.choice->shufflebutton,
                                      c.pictures->button,
                                      c.history->button,
                                      c.lines->box,
                                      c.pictures->numbersbox,
                                      f->fstoptim->tabBar(),
                                      f->Memo1,
                                      f->MoveEdt,
                                      f->SolveBtn,
                                      f->SizeGrp->Button(0),  // a radio group is one stop, at its first item
                                      f->ResetBtn,
                                      f->ScrambleBtn,
                                      f->HeuristicsBox,
                                      f->ScrambleEdt,
                                      f->WeightEdt,
                                      f->TargetRgrp->Button(0),
                                      f->PlayModeGrp->Button(0),
                                      f->StartOverBtn,
                                      f->ClearStatsBtn};
    for (const auto& [key, modifiers, step] :
         {std::tuple{Qt::Key_Tab, Qt::NoModifier, 1}, std::tuple{Qt::Key_Backtab, Qt::ShiftModifier, -1}}) {
      // Each direction starts from the board, as the index below counts steps from entry 0.
      kit.Board()->setFocus();
      const int n = static_cast<int>(order.size());
      for (int k = 1; k <= n; ++k) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // In C++ % keeps the sign, so n is added before the second %. With 27 stops, the first
        // step back is -1, which becomes 26, the last entry; step 27 gives 0, the board again.
        QWidget* want = order[static_cast<std::size_t>(((step * k) % n + n) % n)];
        QVERIFY2(QApplication::focusWidget() == want,
                 qPrintable(QStringLiteral("Tab %1 of %2 reached %3, not %4")
                                .arg(k)
                                .arg(step)
                                .arg(QApplication::focusWidget()->metaObject()->className(),
                                     want->metaObject()->className())));
      }
    }
    QCOMPARE(f->Memo1->toPlainText(), memo);  // no tab characters typed
    QVERIFY(!f->Memo1->isReadOnly());
    f->Memo1->setFocus();
    // The cursor goes to the end so that the y is the last character, whether or not the key
    // clears the memo first.
    f->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(f->Memo1, 'y');  // (a key clears the memo first while P and C are unused)
    QVERIFY(f->Memo1->toPlainText().endsWith(QLatin1Char('y')));
  }

  // The weight box keeps its size; whenever it has no focus it shows the start of its text,
  // however long, also for a text set while it had none.
  void weightBoxShowsTheStartOfItsText() {
    TForm1* f = kit.form.get();
    f->fstoptim->setCurrentIndex(1);
    QLineEdit* w = f->WeightEdt;
    QCOMPARE(w->geometry(), QRect(261, 320, 28, 21));
    // The box as drawn, beside a box of its kind scrolled to the start and one scrolled to the end.
    QLineEdit atstart(f->BtnGroup), atend(f->BtnGroup);
    // Both boxes have BtnGroup as parent but live on the stack. They are destroyed when the slot
    // returns, before cleanup drops the form, so the parent never deletes them.
    for (QLineEdit* e : {&atstart, &atend}) {
      // Same size, font and parent, so the drawings can differ only by text and scroll position;
      // 40 pixels lower keeps them off the real box.
      e->setGeometry(w->geometry().translated(0, 40));
      e->setFont(w->font());
      e->show();
    }
    auto drawn = [](QLineEdit* e) { return e->grab().toImage(); };
    for (const QString& text : {QStringLiteral("0x1F"), QStringLiteral("123456789"), QStringLiteral("  -0x7FFFFFFF")}) {
      atstart.setText(text);
      atstart.setCursorPosition(0);
      atend.setText(text);
      // A line edit scrolls to keep its cursor in view, so this box shows the end of the text and
      // the other its start.
      atend.setCursorPosition(static_cast<int>(text.size()));
      // If the two drawings were equal, a match with atstart below could not tell the start of the
      // text from its end.
      QVERIFY2(drawn(&atstart) != drawn(&atend), qPrintable(text));  // too long for the box
      // Typed into the box, then Tab away.
      w->setFocus();
      w->selectAll();
      QTest::keyClicks(w, text);
      QCOMPARE(w->text(), text);
      QTest::keyClick(w, Qt::Key_Tab);
      QVERIFY(!w->hasFocus());
      QCOMPARE(w->cursorPosition(), 0);
      // Neither box has the focus, so no cursor is drawn and the images can be compared pixel by
      // pixel. The drawing is checked besides the cursor because it is what the user sees.
      QVERIFY2(drawn(w) == drawn(&atstart), qPrintable(text));
      // The focus given back other than by a click or Tab (the window made active again):
      // typing goes on at the end.
      w->setFocus();
      QTest::keyClick(w, Qt::Key_Exclam);
      // The cursor stood at 0 without the focus, so it must have gone back to the end. The text
      // must not be selected either, or the "!" would have replaced it.
      QCOMPARE(w->text(), text + QLatin1Char('!'));
      w->clearFocus();
      QCOMPARE(w->cursorPosition(), 0);
      QVERIFY(drawn(w) != drawn(&atend));
      // Set while another control has the focus, as the saved settings set it.
      w->setText(QStringLiteral("7"));
      w->setText(text);
      // setText alone leaves the cursor at the end, so the box itself has to bring it back to the
      // start when it has no focus.
      QCOMPARE(w->cursorPosition(), 0);
      QVERIFY2(drawn(w) == drawn(&atstart), qPrintable(text));
    }
    // Weight 0 is taken as 1 by Solve it, which writes "1" into the box.
    w->setText(QStringLiteral("0"));
    kit.Click(f->SolveBtn);
    QCOMPARE(w->text(), QStringLiteral("1"));
    // The form's own write follows the same rule as a text set from outside.
    QCOMPARE(w->cursorPosition(), 0);
    QCOMPARE(w->geometry(), QRect(261, 320, 28, 21));
  }

  // A line longer than the memo is wide wraps at its edge; it stays one line of the memo.
  void memoWrapsLongLines() {
    kit.form->fstoptim->setCurrentIndex(1);
    const std::string longline = "Solution steps: " + std::string(400, '7');
    kit.form->MemoAdd(longline);
    // The wrapping is display only: all 416 characters come back as one line.
    QCOMPARE(kit.Memo().back(), longline);
    // The run of 400 digits has no space to break at, so it must be broken inside the word to need
    // no horizontal scroll bar.
    QVERIFY(!kit.form->Memo1->horizontalScrollBar()->isVisible());
    QCOMPARE(kit.form->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  }

  // The key rearranges tiles without moving the blank, which flips the parity: 1 against the
  // target's 0 turns the board red, and a second press brings back 0 and green.
  void cheatKey() {
    kit.form->fstoptim->setCurrentIndex(1);
    TSliderBoard* b = kit.Board();
    const std::uint8_t blank = b->blankpos;
    kit.Type(kit.form->WeightEdt, 'C');
    QCOMPARE(kit.form->cheatcount, 1);
    QCOMPARE(b->colour, clRed);
    // Each press writes two lines. The first press also cleared the start-up line, so there are 2
    // lines now and 4 after the second.
    QCOMPARE(kit.Memo(), (std::vector<std::string>{"Cheat count 1", "Cheat count 1,  Parity=1"}));
    QCOMPARE(b->blankpos, blank);
    QCOMPARE(b->cells[blank], std::uint8_t{0});
    QVERIFY(kit.TilesOnCells());
    // The key is no move and saves no starting position, unlike an exchange made in setup mode.
    QCOMPARE(b->movecount, 0);
    QVERIFY(kit.form->startcells.empty());
    QCOMPARE(b->cells != b->target, true);
    kit.Type(kit.form->WeightEdt, 'c');
    QCOMPARE(b->colour, clGreen);
    QCOMPARE(kit.Memo().size(), std::size_t{4});
    QCOMPARE(kit.Memo()[3], std::string("Cheat count 2,  Parity=0"));
    // The letters also land in the focused box: the form looks at a key without taking it away.
    QCOMPARE(kit.form->WeightEdt->text(), QStringLiteral("10Cc"));
  }

  // The smallest board has only three tiles. The sizes also cover even and odd column counts,
  // between which the parity rule differs.
  void cheatKeyNeverTouchesBlank_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("2X2") << 0;
    QTest::newRow("4X2") << 4;
    QTest::newRow("5X5") << 3;
  }

  void cheatKeyNeverTouchesBlank() {
    QFETCH(int, size);
    kit.form->fstoptim->setCurrentIndex(1);
    kit.Choose(kit.form->SizeGrp, size);
    kit.Scramble(9);
    TSliderBoard* b = kit.Board();
    // Repeated presses go through many arrangements; blank and parity are read again before each
    // one, so every press is checked by itself.
    for (int press = 1; press <= 40; ++press) {
      const std::uint8_t blank = b->blankpos;
      const int before = b->GetParity(b->cells);
      // Typed into the memo, the letters mix with the messages there, so the checks read the board
      // and not the memo.
      kit.Type(kit.form->Memo1, 'c');
      QCOMPARE(b->blankpos, blank);
      QCOMPARE(b->cells[blank], std::uint8_t{0});
      // Parity is 0 or 1, so 1 - before is the other value.
      QCOMPARE(b->GetParity(b->cells), 1 - before);
      QCOMPARE(b->colour, b->GetParity(b->cells) == b->targetparity ? clGreen : clRed);
      QVERIFY(kit.TilesOnCells());
    }
    QCOMPARE(kit.form->cheatcount, 40);
  }

  // Clearing the display leaves both counters as they are; Reset sets them to 0, and with that the
  // next key clears the memo again.
  void resetZeroesCounters() {
    kit.form->fstoptim->setCurrentIndex(1);
    kit.Type(kit.form->Memo1, 'p');
    kit.Type(kit.form->Memo1, 'c');
    kit.Click(kit.form->ClearStatsBtn);
    QCOMPARE(kit.form->paritycount, 1);
    QCOMPARE(kit.form->cheatcount, 1);
    kit.Type(kit.form->WeightEdt, 'p');  // adds to the empty memo, no clearing
    QCOMPARE(kit.Memo().size(), std::size_t{1});
    kit.Click(kit.form->ResetBtn);
    QCOMPARE(kit.form->paritycount, 0);
    QCOMPARE(kit.form->cheatcount, 0);
    QCOMPARE(kit.Board()->colour, clGreen);
    // An x has no meaning of its own, so an empty memo here comes only from the first-key rule
    // being in force again.
    kit.Type(kit.form->WeightEdt, 'x');
    QVERIFY(kit.Memo().empty());
  }

  void keyPreviewSeesEachKeyOnce() {
    // A key the focused control ignores goes on to its parents; it is still one key press.
    kit.form->fstoptim->setCurrentIndex(1);
    kit.Type(kit.form->ResetBtn, 'p');
    // The same key twice must count twice: guarding against one press seen by several parents must
    // not swallow a true repeat.
    kit.Type(kit.form->ResetBtn, 'p');
    QCOMPARE(kit.form->paritycount, 2);
    QCOMPARE(kit.Memo().size(), std::size_t{2});
    // Keys typed through the window system reach the focused control and the preview.
    kit.form->WeightEdt->setFocus();
    // Sent to the window, not to a control, so Qt itself has to pass the key on to the focused
    // box.
    QTest::keyClick(kit.Win(), Qt::Key_P, Qt::NoModifier);
    QCOMPARE(kit.form->paritycount, 3);
  }

  void setupExchangeReplacesStatistics() {
    // The board finds the statistics block by its first four characters and writes its own
    // line instead; the exchange saves the starting position through the window.
    kit.form->fstoptim->setCurrentIndex(1);
    kit.Click(kit.form->ResetBtn);
    kit.Choose(kit.form->PlayModeGrp, 1);
    // Choosing setup mode emptied the memo, so the block has to be written again for the exchange
    // to have one to replace.
    kit.Click(kit.form->ResetBtn);  // statistics again
    TSliderBoard* b = kit.Board();
    // tiles is indexed by tile number: exchanging 1 and 2 puts 2,1 at the front of the list below.
    QWidget* t1 = b->tiles[1];
    QWidget* t2 = b->tiles[2];
    // The mouse events go to the window, so the tile centres are needed in the form's coordinates
    // and not the board's.
    const QPoint from = t1->mapTo(kit.form.get(), t1->rect().center());
    const QPoint to = t2->mapTo(kit.form.get(), t2->rect().center());
    QTest::mousePress(kit.Win(), Qt::LeftButton, {}, from);
    QTest::mouseMove(kit.Win(), to);
    QTest::mouseRelease(kit.Win(), Qt::LeftButton, {}, to);
    QCOMPARE(kit.Memo(), std::vector<std::string>{"Start: (2,1,3,4,5,6,7,8,9,10,11,12,13,14,15,0)"});
    // The saved start already contains the exchange, so it is taken after the tiles have changed
    // places.
    QCOMPARE(kit.form->startcells, b->cells);
    // The 2 before the 1 is the only inversion; with the blank in row 4 the sum is 5 and the
    // parity 1, while the target has 0, so this position cannot be solved.
    QCOMPARE(b->colour, clRed);
  }
};

// Supplies main() with the application object that widgets need. The include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FormTest)
#include "test_form.moc"
