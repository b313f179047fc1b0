// SPDX-License-Identifier: GPL-3.0-or-later
// The window's "Moves to go" on the offscreen platform: 4X4 Standard boards scrambled by 100
// moves through the window's own Scramble button, one after the other. For each, the time from
// the scramble to the line showing its exact count; meanwhile a second thread posts timestamped
// clicks on "Clear statistics display" at random gaps, and the delay from posting to the end of
// the click's handler is the window's input delay while the count is computed on the worker.
//
//   tilora-bench-moves-to-go [--boards N] [--scramble MOVES] [--gap MIN MAX] [--fresh]
//
// The database is got ready before anything is measured (read from the user's cache, or built
// into it). With --fresh it is built anew in a private folder instead, the first board waits for
// that build, and the clicks posted during it are reported apart. The scrambles are the same on
// every run (the random generator keeps its fixed seed).
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ClickRelay.h"
#include "optimal/Databases.h"
#include "optimal/Optimal.h"
#include "ui/app/Application.h"
#include "ui/app/QtPlatform.h"
#include "ui/features/Comforts.h"
#include "ui/optimal/OptimalPlay.h"
#include "ui/window/Form1.h"

namespace {

using tilora::bench::ClickRelay;
using tilora::bench::Clock;
using tilora::bench::Ms;
using tilora::bench::PostedClick;
using tilora::bench::Quantile;

struct Options {
  int boards = 40;
  int scramble = 100;
  int mingap = 3, maxgap = 17;  // ms between two posted clicks
  bool fresh = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](int& v) {
      if (i + 1 >= argc) return false;
      v = std::atoi(argv[++i]);
      return true;
    };
    if (a == "--boards") { if (!next(o.boards) || o.boards < 1) return false; }
    else if (a == "--scramble") { if (!next(o.scramble) || o.scramble < 1 || o.scramble > 100) return false; }
    else if (a == "--gap") { if (!next(o.mingap) || !next(o.maxgap) || o.mingap < 1 || o.maxgap < o.mingap) return false; }
    else if (a == "--fresh") o.fresh = true;
    else if (a == "-platform" && i + 1 < argc) ++i;  // Qt's own option
    else return false;
  }
  return true;
}

// Qt's platform with the messages printed (nothing may wait for a user) and the generator kept
// at its fixed seed.
class BenchPlatform : public QtPlatform {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
  void Randomize() override {}
};

struct Run {
  std::vector<double> shown;       // ms from each scramble to its count on the line
  std::vector<int> moves;          // the counts
  std::vector<double> delays;      // clicks while a count was computed
  std::vector<double> builddelays; // clicks while the first board waited for a database build
  double firstshown = 0;           // --fresh: the first board's time, the build included
};

Run Measure(TForm1& form, const Options& o) {
  Run r;
  tilora::ui::OptimalPlay& optimal = *form.comforts->optimal;
  ClickRelay relay(form.ClearStatsBtn);
  const QRegularExpression exact(QStringLiteral("^Moves to go: (\\d+)$"));
  std::atomic<bool> computing{false}, done{false};
  std::thread feeder([&] {
    std::mt19937 rng(12345u);
    std::uniform_int_distribution<int> gap(o.mingap * 1000, o.maxgap * 1000);
    while (!done) {
      std::this_thread::sleep_for(std::chrono::microseconds(gap(rng)));
      if (computing) QCoreApplication::postEvent(&relay, new PostedClick(Clock::now()));
    }
  });

  const int total = o.boards + (o.fresh ? 1 : 0);
  int board = 0;
  Clock::time_point t0{};
  QTimer poll;
  poll.setInterval(1);
  auto next = [&] {
    form.UpDown1->setValue(o.scramble);
    form.ScrambleBtn->click();
    t0 = Clock::now();
    computing = true;
    poll.start();
  };
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const QRegularExpressionMatch m = exact.match(optimal.movestogo->text());
    if (!optimal.Answered() || !m.hasMatch()) return;
    const double ms = Ms(Clock::now() - t0);
    computing = false;
    poll.stop();
    if (o.fresh && board == 0) {
      r.firstshown = ms;
      r.builddelays = relay.delays;
    } else {
      r.shown.push_back(ms);
      r.moves.push_back(m.captured(1).toInt());
      r.delays.insert(r.delays.end(), relay.delays.begin(), relay.delays.end());
    }
    relay.delays.clear();
    if (++board == total) QCoreApplication::exit(0);
    else QTimer::singleShot(20, &form, next);
  });
  QTimer::singleShot(0, &form, next);
  QApplication::exec();
  done = true;
  feeder.join();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: tilora-bench-moves-to-go [--boards N] [--scramble MOVES] [--gap MIN MAX] [--fresh]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window's run log goes into a folder of its own, not the user's.
  QTemporaryDir data;
  if (data.isValid()) qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  TApplication app(argc, argv);
  BenchPlatform platform;
  tilora::SetPlatform(&platform);
  QTemporaryDir fresh;
  if (o.fresh) {
    std::printf("database: built anew in %s while the first board waits\n", qPrintable(fresh.path()));
  } else {
    const tilora::optimal::DatabaseReport db = tilora::optimal::PrepareDatabase(4, 4, 0);
    std::printf("database: %s, %.1f MB, %.2f s to get ready (%s)\n", db.database.c_str(), db.bytes / 1e6, db.seconds,
                db.how == tilora::optimal::DatabaseReport::How::kBuilt ? "built" : "read from its file");
  }
  Run r;
  {
    TForm1 form;
    Form1 = &form;
    if (o.fresh) form.comforts->optimal->tuning.cachedir = fresh.path().toStdString();
    form.show();
    form.fstoptim->setCurrentIndex(1);
    QCoreApplication::processEvents();
    r = Measure(form, o);
    Form1 = nullptr;
  }
  tilora::SetPlatform(nullptr);

  double moves = 0;
  for (const int m : r.moves) moves += m;
  std::printf("boards: %zu, 4X4 Standard scrambled by %d moves, %.1f moves to go on average (%d to %d)\n",
              r.shown.size(), o.scramble, r.shown.empty() ? 0.0 : moves / static_cast<double>(r.moves.size()),
              r.moves.empty() ? 0 : *std::min_element(r.moves.begin(), r.moves.end()),
              r.moves.empty() ? 0 : *std::max_element(r.moves.begin(), r.moves.end()));
  if (o.fresh)
    std::printf("first board, the database build included: %.0f ms; %zu clicks meanwhile, delay p50 %.2f ms, "
                "p99 %.2f ms, max %.2f ms\n",
                r.firstshown, r.builddelays.size(), Quantile(r.builddelays, 0.5), Quantile(r.builddelays, 0.99),
                Quantile(r.builddelays, 1.0));
  std::printf("summary: time to a shown \"Moves to go\" median %.0f ms, p90 %.0f ms, max %.0f ms (target: median "
              "under 500 ms)\n",
              Quantile(r.shown, 0.5), Quantile(r.shown, 0.9), Quantile(r.shown, 1.0));
  std::printf("summary: %zu clicks while counting, delay p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 20 ms)\n",
              r.delays.size(), Quantile(r.delays, 0.5), Quantile(r.delays, 0.99), Quantile(r.delays, 1.0));
  return 0;
}
