// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tilora: what it takes out of argv and what it leaves for Qt, the faults it
// names, and the window it builds.
#include <QTest>

#include "play/Layouts.h"
#include "test_form_kit.h"
#include "ui/app/StartArguments.h"

using tilora::ui::StartArguments;

namespace {

// What one call leaves behind: the options it read, and the words after the program name that are
// still in argv. A test can then check that each word was either taken or passed on.
struct Parsed {
  StartArguments arguments;
  std::vector<std::string> left;  // what stays in argv for Qt
};

// Takes the words by value because argv needs writable char buffers, and these copies supply them.
// The program name goes in at index 0, as in a real command line, and the loop that collects the
// leftovers starts at 1 to skip it.
Parsed Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "tilora");
  std::vector<char*> argv;
  // These pointers lead into the strings held by words, so words must not grow, shrink or be
  // reassigned from here until the leftovers have been copied out.
  for (std::string& w : words) argv.push_back(w.data());
  // A real argv has a null pointer at argv[argc], so the array given to the parser needs one too.
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());
  // The call lowers argc as it takes words out, and the lines below depend on the new value. With
  // "--goal spiral" argc goes in as 3 and comes back as 1, so left stays empty.
  Parsed p{tilora::ui::TakeStartArguments(argc, argv.data()), {}};
  for (int i = 1; i < argc; ++i) p.left.emplace_back(argv[static_cast<std::size_t>(i)]);
  // After words are removed the null must sit at the new argc. If it does not, this extra entry
  // makes the comparison of left fail, with a text that tells why.
  if (argv[static_cast<std::size_t>(argc)] != nullptr) p.left.emplace_back("(argv not ended)");
  return p;
}

}  // namespace

class StartArgumentsTest : public QObject {
  Q_OBJECT
  FormKit kit;

 private Q_SLOTS:
  // Qt Test calls this slot after each test function, even one that a failed check ended early, so
  // no window is carried over into the next test.
  void cleanup() { kit.Drop(); }

  void reading() {
    const struct {
      std::vector<std::string> words;
      // Positions in the window's size and goal lists, with -1 where the option is missing or its
      // value was refused. 4X3 is 5 and spiral is 2, for example.
      int size, goal;
      const char* layout;  // nullptr: none given
      bool reset;
      std::vector<std::string> faults, left;
    } cases[] = {
        {{}, -1, -1, nullptr, false, {}, {}},
        {{"--size", "4X3", "--goal", "spiral"}, 5, 2, nullptr, false, {}, {}},
        {{"--size=5x5", "--goal=Zigzag", "--reset-settings"}, 3, 1, nullptr, true, {}, {}},
        {{"--layout", "(1,2,3,0)"}, -1, -1, "(1,2,3,0)", false, {}, {}},
        {{"--size", "3X3", "--layout=(1,2,3,4,5,6,7,0,8)"}, 1, -1, "(1,2,3,4,5,6,7,0,8)", false, {}, {}},
        // Qt's options and their values stay for Qt, in their order; a value that looks like an
        // option of Qt's is ours when it follows one of our options.
        {{"-platform", "xcb", "--size", "-reverse", "-style", "fusion"},
         -1, -1, nullptr, false,
         {"unknown size '-reverse' (columns X rows, each from 2 to 10, as 4X4 or 7X5)"},
         {"-platform", "xcb", "-style", "fusion"}},
        {{"--size", "1X7"}, -1, -1, nullptr, false, {"unknown size '1X7' (columns X rows, each from 2 to 10, as 4X4 or 7X5)"}, {}},
        {{"--goal", "round"}, -1, -1, nullptr, false, {"unknown goal 'round' (one of standard, zigzag, spiral)"}, {}},
        {{"--goal"}, -1, -1, nullptr, false, {"--goal needs a value"}, {}},
        {{"--reset-settings=yes"}, -1, -1, nullptr, true, {"--reset-settings takes no value"}, {}},
        {{"--size", "4X4", "--layout", "(1,2,3,0)"},
         2, -1, "(1,2,3,0)", false,
         {"--layout: not a layout: it has 4 numbers, and the 4X4 board has 16 cells"}, {}},
        {{"--layout", "(1,2,3,3)", "--size", "2x2"},
         0, -1, "(1,2,3,3)", false, {"--layout: not a layout: tile 3 appears twice"}, {}},
    };
    for (const auto& c : cases) {
      // The joined words serve as the failure message, since all cases share one loop and the line
      // number alone would not tell which of them failed.
      std::string words;
      for (const std::string& w : c.words) words += w + " ";
      const Parsed p = Parse(c.words);
      QVERIFY2(p.arguments.size == c.size, words.c_str());
      QVERIFY2(p.arguments.goal == c.goal, words.c_str());
      // QVERIFY2 returns from the test on failure, so the dereference on the next line is reached
      // only when a layout is present.
      QVERIFY2(p.arguments.layout.has_value() == (c.layout != nullptr), words.c_str());
      if (c.layout) QCOMPARE(*p.arguments.layout, std::string(c.layout));
      QVERIFY2(p.arguments.resetsettings == c.reset, words.c_str());
      QCOMPARE(p.arguments.faults, c.faults);
      QCOMPARE(p.left, c.left);
    }
  }

  // --help and --version are the program's own words too, whatever else is given.
  void helpAndVersion() {
    const struct {
      std::vector<std::string> words;
      bool help, version;
      std::vector<std::string> faults, left;
    } cases[] = {
        {{"--help"}, true, false, {}, {}},
        {{"-h", "-platform", "xcb"}, true, false, {}, {"-platform", "xcb"}},
        {{"--version"}, false, true, {}, {}},
        {{"-v", "--size", "3X3"}, false, true, {}, {}},
        {{"--size", "11X11", "--help"}, true, false, {"unknown size '11X11' (columns X rows, each from 2 to 10, as 4X4 or 7X5)"}, {}},
        {{"--version=2"}, false, true, {"--version takes no value"}, {}},
        // A value is the option's, even when it reads as --help.
        {{"--goal", "--help"}, false, false, {"unknown goal '--help' (one of standard, zigzag, spiral)"}, {}},
        {{"-help", "--helpme"}, false, false, {}, {"-help", "--helpme"}},
    };
    for (const auto& c : cases) {
      std::string words;
      for (const std::string& w : c.words) words += w + " ";
      const Parsed p = Parse(c.words);
      QVERIFY2(p.arguments.help == c.help, words.c_str());
      QVERIFY2(p.arguments.version == c.version, words.c_str());
      QCOMPARE(p.arguments.faults, c.faults);
      QCOMPARE(p.left, c.left);
    }
  }

  void oneMessageForAllFaults() {
    // The goal starts with an escape character, which would reach a terminal as a colour command
    // if printed raw. The message expected below shows '?' in its place.
    Parsed p = Parse({"--size", "11X11", "--goal", "\x1b[31mred"});
    // Words still left over are added as faults behind those from parsing, one each and in the
    // order given.
    tilora::ui::RefuseLeftovers(p.arguments, {QStringLiteral("--verbose"), QStringLiteral("extra")});
    QCOMPARE(p.arguments.Message(),
             std::string("Tilora cannot use its command line:\n"
                         "unknown size '11X11' (columns X rows, each from 2 to 10, as 4X4 or 7X5)\n"
                         "unknown goal '?[31mred' (one of standard, zigzag, spiral)\n"
                         "unknown argument '--verbose'\n"
                         "unknown argument 'extra'\n"
                         "Usage: tilora [--size 4X4] [--goal standard|zigzag|spiral] [--layout \"(1,2,...,0)\"] "
                         "[--reset-settings]\n"
                         "The window opens as it would without them."));
  }

  void theWindowTakesThem() {
    QVERIFY(kit.Make());
    // No size is given here: the layout's 12 numbers alone bring the window to item 5, which is
    // 4X3.
    const Parsed p = Parse({"--goal", "spiral", "--layout", "(1,2,3,4,10,11,5,0,9,8,7,6)"});
    tilora::ui::ApplyStartArguments(*kit.form, p.arguments);
    TForm1* f = kit.form.get();
    QCOMPARE(f->SizeGrp->ItemIndex(), 5);
    QCOMPARE(f->TargetRgrp->ItemIndex(), 2);
    QCOMPARE(kit.Board()->targettype, 2);
    QCOMPARE(tilora::SliderCore::CellsToText(kit.Board()->cells), std::string("(1,2,3,4,10,11,5,0,9,8,7,6)"));
    QCOMPARE(f->startcells, kit.Board()->cells);
    QCOMPARE(kit.Memo(), (std::vector<std::string>{"Parity for current boardsize and target is 0",
                                                   "Start: (1,2,3,4,10,11,5,0,9,8,7,6)"}));
    QVERIFY(kit.platform->messages.empty());
  }

  // A size the size list does not hold: read by its columns and rows, with a layout of its own
  // count; the window builds it with no item of the list chosen.
  void sizesBeyondTheList() {
    const Parsed p = Parse({"--size", "7x5", "--goal", "zigzag"});
    QVERIFY(p.arguments.Ok());
    // The size is valid but has no place in the list, so the index stays -1 as if none were given,
    // and only cols and rows tell the difference.
    QCOMPARE(p.arguments.size, -1);
    QCOMPARE(p.arguments.cols, 7);
    QCOMPARE(p.arguments.rows, 5);
    // A layout is read for that size: 12 numbers are no 2X6 layout even though 4X3 has 12 cells.
    QCOMPARE(Parse({"--size", "2X6", "--layout", "(1,2,3,4,5,6,7,8,9,10,11,0)"}).arguments.faults,
             std::vector<std::string>{});
    QCOMPARE(Parse({"--size", "2X5", "--layout", "(1,2,3,4,5,6,7,8,9,10,11,0)"}).arguments.faults,
             std::vector<std::string>{"--layout: not a layout: it has 12 numbers, and the 2X5 board has 10 cells"});

    QVERIFY(kit.Make());
    // Twelve numbers would also fill 4X3, so this shows that a stated size wins over the one the
    // count suggests.
    const Parsed q = Parse({"--size", "2X6", "--layout", "(1,2,3,4,5,6,7,8,9,10,0,11)"});
    tilora::ui::ApplyStartArguments(*kit.form, q.arguments);
    TForm1* f = kit.form.get();
    QCOMPARE(f->SizeGrp->ItemIndex(), -1);
    QCOMPARE(kit.Board()->ncols, 2);
    QCOMPARE(kit.Board()->nrows, 6);
    QCOMPARE(tilora::SliderCore::CellsToText(kit.Board()->cells), std::string("(1,2,3,4,5,6,7,8,9,10,0,11)"));
    QCOMPARE(f->startcells, kit.Board()->cells);
    QVERIFY(kit.platform->messages.empty());
  }

  void faultsLeaveTheWindowAsItWas() {
    QVERIFY(kit.Make());
    // One bad option holds back the good ones as well: 3X3 would be item 1, yet the list stays at
    // item 2, the board stays solved and the memo gets no "Start:" line.
    const Parsed p = Parse({"--size", "3X3", "--goal", "nope"});
    tilora::ui::ApplyStartArguments(*kit.form, p.arguments);
    QCOMPARE(kit.form->SizeGrp->ItemIndex(), 2);
    QCOMPARE(kit.Board()->cells, kit.Board()->target);
    QCOMPARE(kit.Memo(), std::vector<std::string>{"Parity for current boardsize and target is 0"});
  }
};

// Supplies main(), which creates the application object the widgets need and runs the test slots.
// The .moc file is included below because the Q_OBJECT class is defined in a .cpp file rather than
// a header.
QTEST_MAIN(StartArgumentsTest)
#include "test_start_arguments.moc"
