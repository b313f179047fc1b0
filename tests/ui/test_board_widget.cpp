// SPDX-License-Identifier: GPL-3.0-or-later
// The board widget alone: geometry, the slide as the tile widgets show it, clicks and drags
// delivered through the window system, as a user makes them.
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>

#include "ui/widgets/SliderBoard.h"
#include "UiTestPlatform.h"

using tilora::clGreen;
using tilora::clRed;

namespace {

// The window's memo and SaveStart, recorded in the order the board uses them.
struct RecordingHost : tilora::BoardHost {
  std::vector<std::string> memo;
  std::vector<std::string> events;
  int saves = 0;
  tilora::SliderCore* board = nullptr;
  std::uint32_t colouratsave = 0;

  int MemoLineCount() override { return static_cast<int>(memo.size()); }
  std::string MemoLine(int i) override { return memo.at(static_cast<std::size_t>(i)); }
  void MemoClear() override {
    memo.clear();
    events.push_back("clear");
  }
  void MemoAdd(const std::string& line) override {
    memo.push_back(line);
    events.push_back("add");
  }
  void SaveStart() override {
    ++saves;
    events.push_back("save");
    if (board) colouratsave = board->colour;
  }
};

}  // namespace

class BoardWidgetTest : public QObject {
  Q_OBJECT

  std::unique_ptr<UiTestPlatform> platform;
  std::unique_ptr<QWidget> window;
  QWidget* panel1 = nullptr;
  TSliderBoard* board = nullptr;
  RecordingHost host;

  void Make(int cols, int rows) {
    delete board;
    board = new TSliderBoard(panel1, cols, rows);
    host = RecordingHost{};
    host.board = board;
    board->host = &host;
    QCoreApplication::processEvents();
  }

  QPoint CellCentre(int cell) const {
    const QPoint local((cell % board->ncols) * board->tilesize + board->tilesize / 2,
                       (cell / board->ncols) * board->tilesize + board->tilesize / 2);
    return board->mapTo(window.get(), local);
  }
  int CellOf(int tile) const {
    for (int i = 0; i < board->Cells(); ++i)
      if (board->cells[i] == tile) return i;
    return -1;
  }
  QWindow* Win() const { return window->windowHandle(); }

  // Every tile widget, and the core's record of it, rests on the cell that holds its number.
  bool TilesOnCells() const {
    for (int i = 0; i < board->Cells(); ++i) {
      const int t = board->cells[i];
      if (t == 0) continue;
      const QPoint want(board->colof[i] * board->tilesize, board->rowof[i] * board->tilesize);
      if (board->tiles[t]->pos() != want || board->tileleft[t] != want.x() || board->tiletop[t] != want.y()) {
        qWarning("tile %d at %d,%d, its cell %d is at %d,%d", t, board->tiles[t]->x(), board->tiles[t]->y(), i,
                 want.x(), want.y());
        return false;
      }
    }
    return board->cells[board->blankpos] == 0;
  }

  void Drag(Qt::MouseButton button, QPoint from, QPoint to) {
    QTest::mousePress(Win(), button, {}, from);
    const QPoint mid = (from + to) / 2;
    QTest::mouseMove(Win(), mid);
    QTest::mouseMove(Win(), to);
    QTest::mouseRelease(Win(), button, {}, to);
    QCoreApplication::processEvents();
  }

 private Q_SLOTS:
  void init() {
    platform = std::make_unique<UiTestPlatform>();
    window = std::make_unique<QWidget>();
    window->resize(820, 638);
    panel1 = new QWidget(window.get());
    panel1->setGeometry(336, 8, 289, 289);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(16);
    f.setBold(true);
    panel1->setFont(f);
    QPalette pal = panel1->palette();
    pal.setColor(QPalette::Window, QColor(0, 255, 0));
    panel1->setPalette(pal);
    panel1->hide();
    board = nullptr;
    Make(4, 4);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  void cleanup() {
    delete board;
    board = nullptr;
    window.reset();
    platform.reset();
  }

  void geometry_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("tile");
    QTest::addColumn<QSize>("size");
    QTest::newRow("2X2") << 2 << 2 << 144 << QSize(288, 288);
    QTest::newRow("3X3") << 3 << 3 << 96 << QSize(288, 288);
    QTest::newRow("4X4") << 4 << 4 << 72 << QSize(288, 288);
    QTest::newRow("5X5") << 5 << 5 << 57 << QSize(285, 285);
    QTest::newRow("4X2") << 4 << 2 << 72 << QSize(288, 144);
    QTest::newRow("4X3") << 4 << 3 << 72 << QSize(288, 216);
  }
  void geometry() {
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, tile);
    QFETCH(QSize, size);
    Make(cols, rows);
    QCOMPARE(board->geometry(), QRect(QPoint(336, 8), size));
    QCOMPARE(board->parentWidget(), window.get());
    QVERIFY(board->isVisible());
    QVERIFY(!panel1->isVisible());
    QCOMPARE(board->font(), panel1->font());
    QCOMPARE(static_cast<int>(board->tiles.size()), cols * rows);
    QVERIFY(board->tiles[0] == nullptr);
    for (int t = 1; t < cols * rows; ++t) QCOMPARE(board->tiles[t]->size(), QSize(tile, tile));
    QVERIFY(TilesOnCells());
    // Green shows through the blank cell.
    const QImage img = board->grab().toImage();
    const int b = board->blankpos;
    const QPoint inblank(board->colof[b] * tile + tile / 2, board->rowof[b] * tile + tile / 2);
    QCOMPARE(img.pixelColor(inblank), QColor(0, 128, 0));
  }

  void freeingLeavesNoTiles() {
    const int before = window->findChildren<TTilePanel*>().size();
    QCOMPARE(before, 15);
    Make(5, 5);
    QCOMPARE(window->findChildren<TTilePanel*>().size(), 24);
    Make(2, 2);
    QCOMPARE(window->findChildren<TTilePanel*>().size(), 3);
  }

  // The widget moves by the truncated twentieth each step, then jumps what is left.
  void slideSteps_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("tilecell");  // cell of the tile to click, with the blank moved first
    QTest::addColumn<int>("blankcell");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("last");
    QTest::newRow("4X4 right") << 4 << 14 << 15 << 3 << 12;
    QTest::newRow("4X4 left") << 4 << 15 << 14 << -3 << -12;
    QTest::newRow("5X5 right") << 5 << 23 << 24 << 2 << 17;
  }
  void slideSteps() {
    QFETCH(int, cols);
    QFETCH(int, tilecell);
    QFETCH(int, blankcell);
    QFETCH(int, step);
    QFETCH(int, last);
    Make(cols, cols);
    if (board->blankpos != blankcell) {  // put the blank where the case needs it
      board->BeginFast();
      board->MoveTile(blankcell);
      board->EndFast();
    }
    QCOMPARE(static_cast<int>(board->blankpos), blankcell);
    const int t = board->cells[tilecell];
    const int x0 = board->tiles[t]->x();
    const int moves = board->movecount;
    std::vector<int> xs;
    platform->onpump = [&] { xs.push_back(board->tiles[t]->x()); };
    QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(tilecell));
    platform->onpump = nullptr;
    QCOMPARE(static_cast<int>(xs.size()), 20);
    for (int k = 0; k < 20; ++k) QCOMPARE(xs[k], x0 + (k + 1) * step);
    QCOMPARE(board->tiles[t]->x(), x0 + 20 * step + last);
    QCOMPARE(board->movecount, moves + 1);
    QVERIFY(TilesOnCells());
  }

  void clickMovesOnlyNeighbours() {
    QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(0));  // tile 1, far from the blank
    QCOMPARE(board->movecount, 0);
    QVERIFY(platform->messages.empty());
    QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(14));  // tile 15, next to it
    QCOMPARE(board->movecount, 1);
    QCOMPARE(static_cast<int>(board->blankpos), 14);
    QCOMPARE(static_cast<int>(board->cells[15]), 15);
    QVERIFY(TilesOnCells());
    QVERIFY(platform->messages.empty());
    // Back to the goal: congratulated, and again on a click that moves nothing.
    QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(15));
    QCOMPARE(platform->messages, std::vector<std::string>{"You did it!"});
    QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(0));
    QCOMPARE(board->movecount, 2);
    QCOMPARE(platform->messages.size(), std::size_t{2});
    // The mouse-up after every click saves the starting position.
    QCOMPARE(host.saves, 4);
  }

  void clicksIgnored_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("searching");
    QTest::newRow("setup") << 1 << false;
    QTest::newRow("replay") << 2 << false;
    QTest::newRow("search") << 0 << true;
  }
  void clicksIgnored() {
    QFETCH(int, mode);
    QFETCH(bool, searching);
    board->playmode = mode;
    board->searching = searching;
    const auto before = board->cells;
    QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(14));
    QCOMPARE(board->cells, before);
    QCOMPARE(board->movecount, 0);
    QVERIFY(TilesOnCells());
    board->searching = false;
  }

  // A second click that arrives while a tile slides starts no second move into the same blank.
  void secondClickDuringSlideIgnored() {
    bool fired = false;
    platform->onpump = [&] {
      if (fired) return;
      fired = true;
      QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(11));  // tile 12, also next to the blank
      QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(14));  // the sliding tile itself
    };
    QTest::mouseClick(Win(), Qt::LeftButton, {}, CellCentre(14));
    platform->onpump = nullptr;
    QVERIFY(fired);
    QCOMPARE(board->movecount, 1);
    QCOMPARE(static_cast<int>(board->blankpos), 14);
    QCOMPARE(static_cast<int>(board->cells[11]), 12);
    QVERIFY(TilesOnCells());
  }

  // Setup-mode drags with the left button held: the tile follows and the drop exchanges.
  void dragExchanges_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QPoint>("offset");  // from the centre of the drop cell
    QTest::addColumn<int>("to");        // cell expected to receive the tile
    QTest::addColumn<bool>("flips");
    QTest::newRow("onto a tile") << 0 << QPoint(0, 0) << 5 << true;
    QTest::newRow("onto the blank") << 11 << QPoint(0, 0) << 15 << false;
    QTest::newRow("own cell") << 5 << QPoint(20, -20) << 5 << false;
    QTest::newRow("past the right edge") << 5 << QPoint(150, 0) << 7 << true;
    QTest::newRow("past the bottom edge") << 5 << QPoint(0, 150) << 13 << true;
    QTest::newRow("past the left edge") << 6 << QPoint(-150, 0) << 4 << true;
    QTest::newRow("past the top edge") << 9 << QPoint(0, -150) << 1 << true;
    QTest::newRow("far outside the board") << 5 << QPoint(-900, -900) << 0 << true;
  }
  void dragExchanges() {
    QFETCH(int, from);
    QFETCH(QPoint, offset);
    QFETCH(int, to);
    QFETCH(bool, flips);
    board->playmode = 1;
    host.memo = {"Statistics:", "Board Size:4X4"};
    const auto before = board->cells;
    const int f = before[from], g = before[to];
    // For the drops past an edge aim at the cell next to the origin, then go on past the edge.
    const int aim = (offset.manhattanLength() > 100) ? from : to;
    Drag(Qt::LeftButton, CellCentre(from), CellCentre(aim) + offset);
    QCOMPARE(static_cast<int>(board->cells[to]), f);
    QCOMPARE(static_cast<int>(board->cells[from]), g);
    if (g == 0) QCOMPARE(static_cast<int>(board->blankpos), from);
    QVERIFY(TilesOnCells());
    QCOMPARE(board->colour, flips ? clRed : clGreen);
    QCOMPARE(host.memo, std::vector<std::string>{"Start: " + tilora::SliderCore::CellsToText(board->cells)});
    QCOMPARE(host.events, (std::vector<std::string>{"clear", "add", "save"}));
    QCOMPARE(host.colouratsave, board->colour);
    QVERIFY(!board->dragging);
  }

  void tileFollowsHeldLeftButton() {
    board->playmode = 1;
    const QPoint start = board->tiles[6]->pos();
    QTest::mousePress(Win(), Qt::LeftButton, {}, CellCentre(5));
    QTest::mouseMove(Win(), CellCentre(5) + QPoint(10, 7));
    QCOMPARE(board->tiles[6]->pos(), start + QPoint(10, 7));
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, CellCentre(5) + QPoint(10, 7));
    QVERIFY(TilesOnCells());
  }

  void parityFlipsOnEveryExchange() {
    board->playmode = 1;
    std::uint32_t want = clGreen;
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {2, 7}, {4, 9}, {1, 0}}) {
      Drag(Qt::LeftButton, CellCentre(a), CellCentre(b));
      want = (want == clGreen) ? clRed : clGreen;
      QCOMPARE(board->colour, want);
      QVERIFY(TilesOnCells());
    }
    QCOMPARE(host.memo.size(), std::size_t{4});
  }

  // With the right button the tile does not follow; the release still completes an exchange.
  // The release moves the tile by the pointer's offset and then looks under the release point
  // in the moved tile, so 30 pixels to the right of the press lands on the next cell.
  void rightButtonDrag() {
    board->playmode = 1;
    const QPoint start = board->tiles[1]->pos();
    QTest::mousePress(Win(), Qt::RightButton, {}, CellCentre(0));
    QTest::mouseMove(Win(), CellCentre(0) + QPoint(30, 0));
    QCOMPARE(board->tiles[1]->pos(), start);
    QTest::mouseRelease(Win(), Qt::RightButton, {}, CellCentre(0) + QPoint(30, 0));
    QCOMPARE(static_cast<int>(board->cells[1]), 1);
    QCOMPARE(static_cast<int>(board->cells[0]), 2);
    QVERIFY(TilesOnCells());
    QCOMPARE(board->colour, clRed);
    // Released far outside the board, it counts as a drop on its own cell.
    const auto before = board->cells;
    Drag(Qt::RightButton, CellCentre(6), QPoint(-2000, 3000));
    QCOMPARE(board->cells, before);
    QVERIFY(TilesOnCells());
  }

  // A second button pressed and released while the left button drags a tile (the window system
  // sends both to the dragged tile) leaves the drag as it was; the left release completes it.
  void secondButtonDuringDrag_data() {
    QTest::addColumn<QPoint>("offset");  // where the tile of cell 0 is dragged, from its centre
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("to");  // cell expected to receive tile 1
    QTest::newRow("right, 80 px right") << QPoint(80, 0) << int(Qt::RightButton) << 1;
    QTest::newRow("middle, 80 px right") << QPoint(80, 0) << int(Qt::MiddleButton) << 1;
    QTest::newRow("right, off the right edge") << QPoint(400, 10) << int(Qt::RightButton) << 3;
    QTest::newRow("right, off the left edge") << QPoint(-150, 0) << int(Qt::RightButton) << 0;
    QTest::newRow("right, off the bottom edge") << QPoint(0, 500) << int(Qt::RightButton) << 12;
  }
  void secondButtonDuringDrag() {
    QFETCH(QPoint, offset);
    QFETCH(int, second);
    QFETCH(int, to);
    board->playmode = 1;
    const auto before = board->cells;
    const QPoint at = CellCentre(0) + offset;
    QTest::mousePress(Win(), Qt::LeftButton, {}, CellCentre(0));
    QTest::mouseMove(Win(), at);
    QCOMPARE(board->tiles[1]->pos(), offset);
    const auto button = static_cast<Qt::MouseButton>(second);
    QTest::mousePress(Win(), button, {}, at);
    QTest::mouseRelease(Win(), button, {}, at);
    QVERIFY(board->dragging);
    QCOMPARE(board->tiles[1]->pos(), offset);
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QCOMPARE(static_cast<int>(board->cells[to]), 1);
    QCOMPARE(static_cast<int>(board->cells[0]), static_cast<int>(before[to]));
    QVERIFY(TilesOnCells());
    QVERIFY(!board->dragging);
    QCOMPARE(host.memo, std::vector<std::string>{"Start: " + tilora::SliderCore::CellsToText(board->cells)});
  }

  void dragsIgnoredOutsideSetup() {
    const auto before = board->cells;
    Drag(Qt::LeftButton, CellCentre(0), CellCentre(5));
    QCOMPARE(board->cells, before);
    QVERIFY(TilesOnCells());
    QVERIFY(host.memo.empty());
    QCOMPARE(host.saves, 1);  // the mouse-up still saves the starting position
  }
};

QTEST_MAIN(BoardWidgetTest)
#include "test_board_widget.moc"
