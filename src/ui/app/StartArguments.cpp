// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/StartArguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>
#include <string_view>

#include "play/Layouts.h"
#include "ui/app/ProgramWindow.h"

namespace tilora::ui {

namespace {

// A piece of the command line quoted in a message: on one line, not endless.
std::string Quoted(std::string_view s) {
  // At most 40 bytes are copied and each control character becomes '?', so a line break in an
  // argument cannot break the message. A word of 41 bytes shows its first 40 and then "...".
  std::string q;
  for (const char c : s.substr(0, 40)) q += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return "'" + q + (s.size() > 40 ? "...'" : "'");
}

// Built on the first call and kept until the program ends, so the pointers that Options() hands
// out stay valid. The last argument, the value's name, is what marks an option as taking a value;
// TakeStartArguments tests for it.
const QCommandLineOption& SizeOption() {
  static const QCommandLineOption o(QStringLiteral("size"),
                                    QStringLiteral("Starts with a board of that size, columns X rows, each from 2 to 10: 4X4, 7X5, 10X10..."),
                                    QStringLiteral("SIZE"));
  return o;
}
const QCommandLineOption& GoalOption() {
  static const QCommandLineOption o(QStringLiteral("goal"),
                                    QStringLiteral("Starts with that goal pattern: standard, zigzag or spiral."),
                                    QStringLiteral("GOAL"));
  return o;
}
const QCommandLineOption& LayoutOption() {
  static const QCommandLineOption o(
      QStringLiteral("layout"),
      QStringLiteral("Starts with that layout: the tile numbers row by row, 0 for the empty cell, as "
                     "\"(1,2,3,4,5,6,7,0,8)\"; without --size its count of numbers gives the size."),
      QStringLiteral("LAYOUT"));
  return o;
}
const QCommandLineOption& ResetOption() {
  static const QCommandLineOption o(QStringLiteral("reset-settings"),
                                    QStringLiteral("Forgets the settings and records kept from earlier runs."));
  return o;
}
const QCommandLineOption& HelpOption() {
  static const QCommandLineOption o(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Displays this help and exits."));
  return o;
}
const QCommandLineOption& VersionOption() {
  static const QCommandLineOption o(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                    QStringLiteral("Displays the version and exits."));
  return o;
}

// Every option of the program, in the order the help lists them.
std::array<const QCommandLineOption*, 6> Options() {
  return {&SizeOption(), &GoalOption(), &LayoutOption(), &ResetOption(), &HelpOption(), &VersionOption()};
}

void AddOptions(QCommandLineParser& parser) {
  for (const QCommandLineOption* o : Options()) parser.addOption(*o);
}

// The option a word of the command line names: --name, --name=value or -x.
const QCommandLineOption* OptionNamed(std::string_view name) {
  // A one-letter name matches with one dash and a longer one with two, and only in full: "-h" and
  // "--help" are found, while "-size" and "--siz" are not and stay in argv for Qt.
  for (const QCommandLineOption* o : Options())
    for (const QString& n : o->names())
      if (name == (n.size() == 1 ? "-" : "--") + n.toStdString()) return o;
  return nullptr;
}

}  // namespace

// The faults stand in the order they were found: words without their value or with one too many,
// then size, goal and layout, then the leftovers that RefuseLeftovers adds.
std::string StartArguments::Message() const {
  std::string m = "Tilora cannot use its command line:";
  for (const std::string& f : faults) m += "\n" + f;
  m += "\nUsage: tilora [--size 4X4] [--goal standard|zigzag|spiral] [--layout \"(1,2,...,0)\"] [--reset-settings]";
  m += "\nThe window opens as it would without them.";
  return m;
}

// Works in two passes: the loop sorts the words into those for the parser and those left in argv,
// then the parsed options are checked and turned into indexes and sizes.
StartArguments TakeStartArguments(int& argc, char** argv) {
  StartArguments a;
  // The program's own words, each option with its value after '=', for the parser.
  QStringList ours{QStringLiteral("tilora")};
  // The next free place in argv. It never runs ahead of i, so the words can be moved down in
  // place: from "tilora --size 4X4 -style fusion" remain "tilora -style fusion" and an argc of 3.
  int kept = argc > 0 ? 1 : 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Only words with two dashes are split, at the first '=', so any later '=' belongs to the
    // value.
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const QCommandLineOption* option = OptionNamed(name);
    if (!option) {
      argv[kept++] = argv[i];  // for Qt
      continue;
    }
    const QString qname = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (option->valueName().isEmpty()) {
      // The option is still passed on, without the value, so the parser does not report the same
      // mistake again.
      if (value) a.faults.push_back(std::string(name) + " takes no value");
      ours << qname;
      continue;
    }
    // A value is the next word, whatever it looks like.
    if (!value) {
      if (i + 1 >= argc) {
        a.faults.push_back(std::string(name) + " needs a value");
        // Left out of the parser's list, which would otherwise add a second fault for the same
        // word.
        continue;
      }
      // In "--size --goal spiral" the size is "--goal", which is then refused as unknown, and
      // "spiral" stays in argv.
      value = argv[++i];
    }
    ours << qname + QLatin1Char('=') + QString::fromUtf8(value->data(), static_cast<qsizetype>(value->size()));
  }
  argc = kept;
  // By the C convention argv[argc] is null, and the shortened list keeps to that.
  if (argv) argv[kept] = nullptr;

  QCommandLineParser parser;
  AddOptions(parser);
  // Unlike process(), parse() neither prints nor ends the program, so its error joins the other
  // faults.
  if (!parser.parse(ours)) a.faults.push_back(parser.errorText().toStdString());
  a.help = parser.isSet(HelpOption());
  a.version = parser.isSet(VersionOption());
  a.resetsettings = parser.isSet(ResetOption());
  if (parser.isSet(SizeOption())) {
    // For an option given twice, value() returns the last one.
    const std::string v = parser.value(SizeOption()).toStdString();
    if (const std::optional<TBoardDims> d = ReadBoardSize(v)) {
      a.cols = d->cols;
      a.rows = d->rows;
      // A playable size that is not in the size list leaves this at -1 while cols and rows are
      // set; ApplyStartArguments tells the two cases apart by that.
      a.size = SizeIndexOf(BoardSizeOf(d->cols, d->rows));
    } else {
      a.faults.push_back("unknown size " + Quoted(v) + " (columns X rows, each from 2 to 10, as 4X4 or 7X5)");
    }
  }
  if (parser.isSet(GoalOption())) {
    const std::string v = parser.value(GoalOption()).toStdString();
    a.goal = FindGoal(v);
    if (a.goal < 0) a.faults.push_back("unknown goal " + Quoted(v) + " (one of standard, zigzag, spiral)");
  }
  // The layout is read once its size is known from --size, or from its own count.
  if (parser.isSet(LayoutOption())) {
    a.layout = parser.value(LayoutOption()).toStdString();
    // A size outside the list has no index, so its dimensions are passed instead. Otherwise the
    // index goes in, and -1 lets the count of numbers decide.
    const LayoutReading r =
        a.cols > 0 && a.size < 0 ? ReadLayout(*a.layout, TBoardDims{a.cols, a.rows}) : ReadLayout(*a.layout, a.size);
    if (!r.Ok()) a.faults.push_back("--layout: not a layout: " + r.error);
  }
  return a;
}

// Meant for what remains once Qt has taken its own options, and before ApplyStartArguments, since
// a fault added here must still stop the others from being applied.
void RefuseLeftovers(StartArguments& arguments, const QStringList& leftovers) {
  for (const QString& l : leftovers) arguments.faults.push_back("unknown argument " + Quoted(l.toStdString()));
}

void ApplyStartArguments(ProgramWindow& window, const StartArguments& a) {
  // One fault holds back every argument, the correct ones too.
  if (!a.Ok()) return;
  if (a.size >= 0) window.SelectSize(a.size);
  else if (a.cols > 0) window.SelectBoardSize(a.cols, a.rows);
  if (a.goal >= 0) window.SelectGoal(a.goal);
  // Comes last because choosing a size makes a new board, which would replace the layout.
  if (a.layout) window.TakeLayout(*a.layout);
}

std::string HelpText() {
  // This parser is never given a command line; it only formats the same options that
  // TakeStartArguments accepts, as both fill theirs through AddOptions.
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Tilora, the sliding-tile puzzle with a built-in solver."));
  AddOptions(parser);
  return parser.helpText().toStdString() +
         "\nEach option also takes its value after '=' (--size=4X4). Arguments that are wrong give one\n"
         "message, and the window then opens as it would without any. Qt's own options, such as\n"
         "-platform NAME, -style NAME and -reverse, are accepted too.\n";
}

std::string VersionText() { return std::string("tilora ") + TILORA_VERSION + "\n"; }

}  // namespace tilora::ui
