// SPDX-License-Identifier: GPL-3.0-or-later
// How the window holds up during a long search, on the offscreen platform.
//
// (a) Speed: the same case is searched three ways in one run: by the tilora-solve program, by
//     the core search in this process with a pump that does nothing, and inside the real window
//     (Solve it clicked, the message pump and the statistics rewrites running as in the
//     program). The window's expansions per second are reported as a ratio to the other two.
// (b) Input: while the window searches, a second thread posts timestamped events to the window
//     at random gaps; each one clicks "Clear statistics display" when it is delivered. The delay
//     from posting to the end of the click's handler is reported as p50, p99 and max, beside the
//     gaps between two passes of the pump inside the search.
//
// (c) The live chart: the window's Solve it is charted (the Lab tab's chart follows it, as it
//     always does); the same search with the chart following nothing gives the chart's cost.
//
// (d) A sweep: the Lab tab's Sweep section in front, its fields filled in (the case's board, a
//     list of weights, all eight heuristic sets, a node budget) and Run sweep clicked; the runs
//     go on the sweep's workers, one per core, while the window's thread polls them. Clicks are
//     posted as in (b), and a timer on the window's thread is due every 10 ms; the delay of
//     both, from posting (or from the timer's due time) to the end of the handler, is reported
//     as p50, p99 and max, up to the end of the sweep (its rows going into the run log); the
//     largest delay of those that met the end is given apart.
//
// The default case is Korf's instance 1 on 4X4 Standard at weight 20, heuristics off (about 1.5
// million expansions). Exit code 1 when the window's figures differ from tilora-solve's. The
// window counts its moves to go meanwhile, as it always does; the 4X4 database it uses is got
// ready first, so no build of it falls inside a measurement.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/LayoutText.h"
#include "board/SliderCore.h"
#include "ClickRelay.h"
#include "lab/RunRecord.h"
#include "lab/Sweep.h"
#include "optimal/Optimal.h"
#include "platform/Platform.h"
#include "solver/Search.h"
#include "ui/app/Application.h"
#include "ui/app/QtPlatform.h"
#include "ui/features/Comforts.h"
#include "ui/lab/ChartWindow.h"
#include "ui/lab/Charts.h"
#include "ui/lab/LabTab.h"
#include "ui/lab/SweepPanel.h"
#include "ui/window/Form1.h"

#ifndef TILORA_SOLVE_PATH
#define TILORA_SOLVE_PATH "tilora-solve"
#endif

namespace {

using tilora::bench::Clock;
using tilora::bench::ClickRelay;
using tilora::bench::Ms;
using tilora::bench::PostedClick;
using tilora::bench::Quantile;

struct Options {
  std::string layout = "(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)";
  int weight = 20;
  int rounds = 2;
  int mingap = 3, maxgap = 17;  // ms between two posted clicks
  std::string sweepweights = "1,2,3,5,10,20,50,100";  // by all eight heuristic sets
  int sweepnodes = 1000000;                          // each sweep run's node budget
  std::string solve = TILORA_SOLVE_PATH;
};

void Usage() {
  std::fprintf(stderr,
               "usage: tilora-bench-window [--layout TEXT] [--weight N] [--rounds N] [--gap MIN MAX] [--solve PATH]\n"
               "                           [--sweep-weights LIST] [--sweep-nodes N]\n"
               "  runs a 4X4 Standard case with heuristics off in tilora-solve, in the core search and in\n"
               "  the window (offscreen), and clicks a control from another thread while the window searches;\n"
               "  then sweeps the case from the Lab tab (the weights by all eight heuristic sets, each run\n"
               "  within the node budget) and clicks the control meanwhile\n");
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](int& v) {
      if (i + 1 >= argc) return false;
      v = std::atoi(argv[++i]);
      return true;
    };
    if (a == "--layout" && i + 1 < argc) o.layout = argv[++i];
    else if (a == "--weight") { if (!next(o.weight)) return false; }
    else if (a == "--rounds") { if (!next(o.rounds) || o.rounds < 1) return false; }
    else if (a == "--gap") { if (!next(o.mingap) || !next(o.maxgap) || o.mingap < 1 || o.maxgap < o.mingap) return false; }
    else if (a == "--solve" && i + 1 < argc) o.solve = argv[++i];
    else if (a == "--sweep-weights" && i + 1 < argc) o.sweepweights = argv[++i];
    else if (a == "--sweep-nodes") { if (!next(o.sweepnodes) || o.sweepnodes < 1) return false; }
    else if (a == "-platform" && i + 1 < argc) ++i;  // Qt's own option
    else return false;
  }
  return true;
}

// The pauses between two passes of the pump inside a search, and which of them ended or began
// inside a growth of the configuration table (its refile is the search's longest step).
struct PumpGaps {
  std::vector<double> gaps;
  std::vector<double> growthgaps;  // the gaps next to a pass made while the table grew
  void Pass() {
    const Clock::time_point now = Clock::now();
    const bool growing = tilora::TSearch::Running() && tilora::TSearch::Running()->Growing();
    if (last != Clock::time_point{}) {
      gaps.push_back(Ms(now - last));
      if (growing || lastgrowing) growthgaps.push_back(gaps.back());
    }
    last = now;
    lastgrowing = growing;
  }
  Clock::time_point last{};
  bool lastgrowing = false;
};

// The window's platform: Qt's pump; messages are printed instead of shown (nothing may wait for
// a user here) and the slide's pauses are skipped, so playing the solution after the measured
// search is quick. Every pass of the pump during a search is timed.
class BenchPlatform : public QtPlatform {
 public:
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
  void ProcessMessages() override {
    if (!(watch && watch->searching)) {
      QtPlatform::ProcessMessages();
      return;
    }
    gaps.Pass();
    const Clock::time_point t0 = Clock::now();
    QtPlatform::ProcessMessages();
    pumpms += Ms(Clock::now() - t0);
  }
  void Sleep(int) override {}
  double pumpms = 0;  // time inside the pump during searches

  std::vector<std::string> messages;
  PumpGaps gaps;
  const tilora::SliderCore* watch = nullptr;
};

// Where no window is: the pump does nothing, as in tilora-solve.
class QuietPlatform : public tilora::Platform {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
};

// Share of the gaps over a limit that spanned a growth.
std::string LongGaps(const PumpGaps& g, double limit) {
  const auto over = [&](const std::vector<double>& v) {
    return std::count_if(v.begin(), v.end(), [&](double x) { return x > limit; });
  };
  return std::to_string(over(g.gaps)) + " over " + std::to_string(static_cast<int>(limit)) + " ms, " +
         std::to_string(over(g.growthgaps)) + " of them with a table growth";
}

// The core's pump, timed: nothing else happens in it.
class TimedQuietPlatform : public QuietPlatform {
 public:
  void ProcessMessages() override {
    if (watch && watch->searching) gaps.Pass();
  }
  PumpGaps gaps;
  const tilora::SliderCore* watch = nullptr;
};

struct Figures {
  std::int64_t loops = -1;
  std::int64_t maxchecked = -1;
  double seconds = 0;  // from the start of the search to the first move of its solution
  bool solved = false;
};

// The search's own run in tilora-solve; its JSON line gives the figures and its time.
Figures RunCli(const Options& o) {
  Figures f;
  const std::string cmd = "'" + o.solve + "' --json --size 4X4 --goal standard --heuristics none --weight " +
                          std::to_string(o.weight) + " '" + o.layout + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return f;
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  auto number = [&](const char* key) -> double {
    const std::string k = std::string("\"") + key + "\":";
    const std::size_t at = out.find(k);
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + k.size());
  };
  f.loops = static_cast<std::int64_t>(number("loops"));
  f.maxchecked = static_cast<std::int64_t>(number("maxchecked"));
  f.seconds = number("seconds");
  f.solved = out.find("\"solved\":true") != std::string::npos;
  return f;
}

// The core search in this process, set up as tilora-solve sets it up.
Figures RunCore(const Options& o, const tilora::TBoardRecs& layout, PumpGaps* gaps = nullptr) {
  TimedQuietPlatform quiet;
  tilora::Platform* previous = tilora::SetPlatform(&quiet);
  Figures f;
  {
    tilora::SliderCore b(tilora::TemplatePanel{}, 4, 4);
    b.SetLayout(layout);
    b.weight = o.weight;
    b.BeginFast();
    if (gaps) quiet.watch = &b;
    b.OnStats = [](tilora::SliderCore&) {};
    Clock::time_point firstmove{};
    b.OnMove = [&](tilora::SliderCore&) {
      if (firstmove == Clock::time_point{}) firstmove = Clock::now();
    };
    std::uint8_t blank = 0;
    tilora::TBoardRecs goal;
    b.MakeTarget(blank, goal);
    const Clock::time_point t0 = Clock::now();
    f.solved = b.Solve(goal);
    if (firstmove == Clock::time_point{}) firstmove = Clock::now();
    f.seconds = std::chrono::duration<double>(firstmove - t0).count();
    f.loops = b.stats.loops;
    f.maxchecked = b.stats.maxchecked;
  }
  if (gaps) *gaps = quiet.gaps;
  tilora::SetPlatform(previous);
  return f;
}

struct WindowRun {
  Figures figures;
  std::vector<double> delays;
  PumpGaps pumpgaps;
  int posts = 0;
  int missed = 0;
  int statsrewrites = 0;
  double statsms = 0;  // time in the statistics rewrites during the search
  double pumpms = 0;   // time in the pump during the search, the clicks' handlers included
};

WindowRun RunWindow(const Options& o, TForm1& form, BenchPlatform& platform, const tilora::TBoardRecs& layout,
                    bool clicks) {
  WindowRun r;
  TSliderBoard* b = form.board;
  // The case on the board through the window's own Back to starting position.
  form.startcells = layout;
  form.StartOverBtnClick();
  form.WeightEdt->setText(QString::number(o.weight));
  QCoreApplication::processEvents();

  platform.messages.clear();
  platform.gaps = PumpGaps{};
  platform.pumpms = 0;
  platform.watch = b;
  ClickRelay relay(form.ClearStatsBtn);

  // ShowStats is the board's OnStats; count its calls during the search.
  const tilora::TNotifyEvent stats = b->OnStats;
  b->OnStats = [&](tilora::SliderCore& s) {
    if (!s.searching) return stats(s);
    ++r.statsrewrites;
    const Clock::time_point at = Clock::now();
    stats(s);
    r.statsms += Ms(Clock::now() - at);
  };
  std::atomic<bool> searching{false};
  std::atomic<bool> done{false};
  Clock::time_point t0{}, firstmove{};
  const tilora::TNotifyEvent moved = b->OnMove;
  b->OnMove = [&](tilora::SliderCore& s) {
    if (firstmove == Clock::time_point{}) {
      firstmove = Clock::now();
      searching = false;
    }
    moved(s);
  };

  std::atomic<int> posts{0};
  std::thread feeder([&] {
    std::mt19937 rng(12345u);
    std::uniform_int_distribution<int> gap(o.mingap * 1000, o.maxgap * 1000);
    while (!done && !searching) std::this_thread::sleep_for(std::chrono::microseconds(200));
    while (clicks && searching) {
      std::this_thread::sleep_for(std::chrono::microseconds(gap(rng)));
      if (!searching) break;
      QCoreApplication::postEvent(&relay, new PostedClick(Clock::now()));
      ++posts;
    }
  });

  // Solve it, clicked from inside the event loop as the program runs it.
  QTimer::singleShot(0, &form, [&] {
    t0 = Clock::now();
    searching = true;
    form.SolveBtn->click();
    if (firstmove == Clock::time_point{}) {
      firstmove = Clock::now();
      searching = false;
    }
    done = true;
    QCoreApplication::exit(0);
  });
  QApplication::exec();
  searching = false;
  done = true;
  feeder.join();
  QCoreApplication::processEvents();  // clicks posted at the very end

  r.figures.seconds = std::chrono::duration<double>(firstmove - t0).count();
  r.figures.loops = b->stats.loops;
  r.figures.maxchecked = b->stats.maxchecked;
  r.figures.solved = b->cells == b->target && platform.messages.empty();
  r.delays = relay.delays;
  r.missed = posts - static_cast<int>(relay.delays.size());
  r.posts = posts;
  r.pumpgaps = platform.gaps;
  r.pumpms = platform.pumpms;
  platform.watch = nullptr;
  b->OnStats = stats;
  b->OnMove = moved;
  return r;
}

struct SweepRun {
  std::vector<double> delays;    // the clicks'
  std::vector<double> lateness;  // the timer's, past its due time
  double endclick = 0, endtick = 0;
  double endms = 0;  // from the poll that found the last run done to the rows in the run log  // the largest delays of those posted or due from the end on
  int posts = 0;
  int missed = 0;
  double seconds = 0;  // from Run sweep to the rows in the run log
  std::size_t runs = 0, planned = 0;
  int workers = 0;
  int budgeted = 0;        // runs ended by the node budget
  double runseconds = 0;   // the runs' own times, summed
  double longest = 0;      // the longest run's time
  bool whole = false;      // every run made and none cancelled
};

// The sweep from the Lab tab's controls on the case's board, with clicks posted meanwhile and a
// timer due every 10 ms on the window's thread.
SweepRun RunSweep(const Options& o, TForm1& form, const tilora::TBoardRecs& layout) {
  SweepRun r;
  form.startcells = layout;
  form.StartOverBtnClick();
  tilora::ui::LabTab& lab = *form.comforts->lab;
  tilora::ui::SweepPanel& panel = *lab.sweep;
  const int page = form.fstoptim->currentIndex();
  form.fstoptim->setCurrentIndex(2);
  lab.sections->setCurrentWidget(panel.panel);
  panel.weights->setText(QString::fromStdString(o.sweepweights));
  for (QCheckBox* box : panel.sets) box->setChecked(true);
  panel.nodes->setText(QString::number(o.sweepnodes));
  QCoreApplication::processEvents();
  ClickRelay relay(form.ClearStatsBtn);

  std::atomic<bool> sweeping{false};
  std::atomic<bool> done{false};
  bool listening = false;  // the timer's delays are taken
  Clock::time_point t0{}, t1{};
  // The end: the poll that finds every run made, then hands the rows to the run log.
  Clock::time_point tend = Clock::time_point::max();
  std::vector<tilora::lab::RunRecord> rows;
  const QMetaObject::Connection last = QObject::connect(panel.progress, &QProgressBar::valueChanged, &form, [&](int v) {
    if (sweeping && v == panel.progress->maximum() && tend == Clock::time_point::max()) tend = Clock::now();
  });
  // The clicks stop; those posted and the timer's next firing are still taken, in the loop.
  const QMetaObject::Connection ended = QObject::connect(
      &panel, &tilora::ui::SweepPanel::finished, &form, [&](const std::vector<tilora::lab::RunRecord>& got) {
        t1 = Clock::now();
        if (tend == Clock::time_point::max()) tend = t1;
        sweeping = false;
        rows = got;
        QTimer::singleShot(o.maxgap + 10, &form, [&] {
          listening = false;
          QCoreApplication::exit(0);
        });
      });

  // Due every 10 ms from its last firing; each firing's delay past its due time is taken.
  constexpr int kTickMs = 10;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setSingleShot(true);
  Clock::time_point due{};
  QObject::connect(&tick, &QTimer::timeout, &form, [&] {
    if (!listening) return;
    r.lateness.push_back(std::max(0.0, Ms(Clock::now() - due)));
    if (due >= tend || Clock::now() > tend) r.endtick = std::max(r.endtick, r.lateness.back());
    due = Clock::now() + std::chrono::milliseconds(kTickMs);
    tick.start(kTickMs);
  });

  std::atomic<int> posts{0};
  std::thread feeder([&] {
    std::mt19937 rng(54321u);
    std::uniform_int_distribution<int> gap(o.mingap * 1000, o.maxgap * 1000);
    while (!done && !sweeping) std::this_thread::sleep_for(std::chrono::microseconds(200));
    while (sweeping) {
      std::this_thread::sleep_for(std::chrono::microseconds(gap(rng)));
      if (!sweeping) break;
      QCoreApplication::postEvent(&relay, new PostedClick(Clock::now()));
      ++posts;
    }
  });

  // Run sweep, clicked from inside the event loop; the sweep's poll ends the loop.
  QTimer::singleShot(0, &form, [&] {
    t0 = Clock::now();
    sweeping = true;
    listening = true;
    due = Clock::now() + std::chrono::milliseconds(kTickMs);
    tick.start(kTickMs);
    panel.runbutton->click();
    if (!panel.Running()) {
      t1 = Clock::now();
      sweeping = false;
      listening = false;
      QCoreApplication::exit(0);
    }
  });
  QApplication::exec();
  sweeping = false;
  done = true;
  feeder.join();
  tick.stop();
  QCoreApplication::processEvents();  // clicks posted at the very end
  QObject::disconnect(ended);
  QObject::disconnect(last);

  r.seconds = std::chrono::duration<double>(t1 - t0).count();
  r.endms = tend <= t1 ? Ms(t1 - tend) : 0;
  r.delays = relay.delays;
  for (std::size_t i = 0; i < relay.delays.size(); ++i)
    if (relay.posted[i] >= tend || relay.posted[i] + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double, std::milli>(relay.delays[i])) > tend)
      r.endclick = std::max(r.endclick, relay.delays[i]);
  r.posts = posts;
  r.missed = posts - static_cast<int>(relay.delays.size());
  std::string error;
  const tilora::lab::SweepPlan plan = panel.Plan(error);
  r.planned = plan.Runs();
  r.workers = tilora::lab::SweepWorkers(panel.Options(), r.planned);
  r.runs = rows.size();
  bool cancelled = false;
  for (const tilora::lab::RunRecord& x : rows) {
    r.runseconds += x.seconds;
    r.longest = std::max(r.longest, x.seconds);
    if (x.outcome == tilora::lab::Outcome::kNodeBudget) ++r.budgeted;
    if (x.outcome == tilora::lab::Outcome::kCancelled) cancelled = true;
  }
  r.whole = error.empty() && r.runs == r.planned && !cancelled;
  form.fstoptim->setCurrentIndex(page);
  QCoreApplication::processEvents();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    Usage();
    return 2;
  }
  const tilora::TLayoutText reading = tilora::ReadLayoutText(o.layout, tilora::SizeIndexOf(tilora::BoardSizeOf(4, 4)));
  if (!reading.Ok()) {
    std::fprintf(stderr, "the layout must be a 4X4 layout, (1,2,...,0)\n");
    return 2;
  }
  const tilora::TBoardRecs layout = reading.cells;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The run log of the window's searches goes into a folder of its own, not the user's.
  QTemporaryDir data;
  if (data.isValid()) qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  TApplication app(argc, argv);
  const tilora::optimal::DatabaseReport db = tilora::optimal::PrepareDatabase(4, 4, 0);
  std::printf("database: %s, %.2f s to get ready\n", db.database.c_str(), db.seconds);
  BenchPlatform platform;
  tilora::SetPlatform(&platform);
  int rc = 0;
  {
    TForm1 form;
    Form1 = &form;
    form.show();
    form.fstoptim->setCurrentIndex(1);
    QCoreApplication::processEvents();

    std::printf("case: 4X4 Standard, weight %d, heuristics none, %s; %d round(s)\n", o.weight, o.layout.c_str(),
                o.rounds);
    std::vector<double> ratiocore, ratiocli, chartratio, shownratio;
    std::vector<double> delays, gaps, sweepdelays, sweeplateness;
    int posts = 0, missed = 0, sweepposts = 0, sweepmissed = 0;
    for (int round = 1; round <= o.rounds; ++round) {
      const Figures c = RunCli(o);
      PumpGaps hgaps;
      const Figures h = RunCore(o, layout, &hgaps);
      // The speed as a user meets it (no input), then the same search under a stream of clicks.
      const WindowRun w = RunWindow(o, form, platform, layout, false);
      const WindowRun k = RunWindow(o, form, platform, layout, true);
      form.comforts->lab->follow = false;
      const WindowRun u = RunWindow(o, form, platform, layout, false);
      form.comforts->lab->follow = true;
      // The chart's window open beside the window: the chart redraws as the search goes.
      form.comforts->lab->chartwindow->Open();
      const WindowRun v = RunWindow(o, form, platform, layout, false);
      form.comforts->lab->chartwindow->window->hide();
      const SweepRun sw = RunSweep(o, form, layout);
      const double vrate = static_cast<double>(v.figures.loops) / v.figures.seconds;
      const double urate = static_cast<double>(u.figures.loops) / u.figures.seconds;
      const double rate = static_cast<double>(w.figures.loops) / w.figures.seconds;
      const double krate = static_cast<double>(k.figures.loops) / k.figures.seconds;
      const double hrate = static_cast<double>(h.loops) / h.seconds;
      const double crate = static_cast<double>(c.loops) / c.seconds;
      std::printf("round %d: loops %lld, maxchecked %lld\n", round, static_cast<long long>(w.figures.loops),
                  static_cast<long long>(w.figures.maxchecked));
      std::printf("  tilora-solve  %8.3f s  %9.0f exp/s\n", c.seconds, crate);
      std::printf("  core search   %8.3f s  %9.0f exp/s\n", h.seconds, hrate);
      std::printf("  window        %8.3f s  %9.0f exp/s  ratio %.3f to core, %.3f to tilora-solve\n",
                  w.figures.seconds, rate, rate / hrate, rate / crate);
      std::printf("  window+clicks %8.3f s  %9.0f exp/s  ratio %.3f to core\n", k.figures.seconds, krate,
                  krate / hrate);
      std::printf("  uncharted     %8.3f s  %9.0f exp/s  charted window's speed %.3f of it (target 0.95)\n",
                  u.figures.seconds, urate, rate / urate);
      std::printf("  chart shown   %8.3f s  %9.0f exp/s  %.3f of the uncharted speed, %lld redraws\n",
                  v.figures.seconds, vrate, vrate / urate,
                  static_cast<long long>(form.comforts->lab->chartwindow->chart->Redraws()));
      chartratio.push_back(rate / urate);
      shownratio.push_back(vrate / urate);
      for (const WindowRun* x : {&w, &k}) {
        const std::vector<double>& g = x->pumpgaps.gaps;
        std::printf("  %s: statistics rewrites %d taking %.0f ms; pumps %zu taking %.0f ms; gap p50 %.2f ms, "
                    "p99 %.2f ms, max %.2f ms; %s\n",
                    x == &w ? "window" : "window+clicks", x->statsrewrites, x->statsms, g.size() + 1, x->pumpms,
                    Quantile(g, 0.5), Quantile(g, 0.99), Quantile(g, 1.0), LongGaps(x->pumpgaps, 20).c_str());
      }
      std::printf("  core search: pumps %zu, gap p50 %.2f ms, p99 %.2f ms, max %.2f ms; %s\n", hgaps.gaps.size() + 1,
                  Quantile(hgaps.gaps, 0.5), Quantile(hgaps.gaps, 0.99), Quantile(hgaps.gaps, 1.0),
                  LongGaps(hgaps, 20).c_str());
      std::printf("  clicks posted %d, delay p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", k.posts, Quantile(k.delays, 0.5),
                  Quantile(k.delays, 0.99), Quantile(k.delays, 1.0));
      std::printf("  sweep %zu of %zu runs (%d by the node budget of %d) on %d workers in %.3f s; the runs' times sum "
                  "%.3f s, the longest %.3f s\n",
                  sw.runs, sw.planned, sw.budgeted, o.sweepnodes, sw.workers, sw.seconds, sw.runseconds, sw.longest);
      std::printf("  sweep: clicks posted %d, delay p50 %.2f ms, p99 %.2f ms, max %.2f ms; timer firings %zu, delay "
                  "p50 %.2f ms, p99 %.2f ms, max %.2f ms; at the end (%.0f ms from the last run's end to the rows in "
                  "the log) the largest delay %.2f ms of a click, %.2f ms of the timer\n",
                  sw.posts, Quantile(sw.delays, 0.5), Quantile(sw.delays, 0.99), Quantile(sw.delays, 1.0),
                  sw.lateness.size(), Quantile(sw.lateness, 0.5), Quantile(sw.lateness, 0.99),
                  Quantile(sw.lateness, 1.0), sw.endms, sw.endclick, sw.endtick);
      if (!sw.whole) {
        std::printf("  SWEEP NOT WHOLE: %zu of %zu runs\n", sw.runs, sw.planned);
        rc = 1;
      }
      std::fflush(stdout);
      for (const Figures* f : {&c, &h, &k.figures}) {
        if (f->solved && f->loops == w.figures.loops && f->maxchecked == w.figures.maxchecked && w.figures.solved)
          continue;
        std::printf("  MISMATCH: %s loops %lld maxchecked %lld%s\n",
                    f == &c ? "tilora-solve" : f == &h ? "core search" : "window+clicks",
                    static_cast<long long>(f->loops), static_cast<long long>(f->maxchecked),
                    f->solved ? "" : ", not solved");
        rc = 1;
      }
      ratiocore.push_back(rate / hrate);
      ratiocli.push_back(rate / crate);
      delays.insert(delays.end(), k.delays.begin(), k.delays.end());
      gaps.insert(gaps.end(), k.pumpgaps.gaps.begin(), k.pumpgaps.gaps.end());
      posts += k.posts;
      missed += k.missed;
      sweepdelays.insert(sweepdelays.end(), sw.delays.begin(), sw.delays.end());
      sweeplateness.insert(sweeplateness.end(), sw.lateness.begin(), sw.lateness.end());
      sweepposts += sw.posts;
      sweepmissed += sw.missed;
    }
    std::printf("summary: window speed ratio (median of rounds) %.3f to core, %.3f to tilora-solve (target 0.9 to tilora-solve)\n",
                Quantile(ratiocore, 0.5), Quantile(ratiocli, 0.5));
    std::printf("summary: charted Solve it at %.3f of the uncharted speed, %.3f with the chart shown (median of "
                "rounds; target 0.95)\n",
                Quantile(chartratio, 0.5), Quantile(shownratio, 0.5));
    std::printf("summary: %d clicks during searches, delay p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 20 ms)",
                posts, Quantile(delays, 0.5), Quantile(delays, 0.99), Quantile(delays, 1.0));
    if (missed) std::printf(", %d not handled", missed);
    std::printf("\nsummary: pump gap during searches p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", Quantile(gaps, 0.5),
                Quantile(gaps, 0.99), Quantile(gaps, 1.0));
    std::printf("summary: %d clicks during sweeps, delay p50 %.2f ms, p99 %.2f ms, max %.2f ms; %zu timer firings, "
                "delay p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 20 ms)",
                sweepposts, Quantile(sweepdelays, 0.5), Quantile(sweepdelays, 0.99), Quantile(sweepdelays, 1.0),
                sweeplateness.size(), Quantile(sweeplateness, 0.5), Quantile(sweeplateness, 0.99),
                Quantile(sweeplateness, 1.0));
    if (sweepmissed) std::printf(", %d clicks not handled", sweepmissed);
    std::printf("\n");
    if (missed || sweepmissed) rc = 1;
    Form1 = nullptr;
  }
  tilora::SetPlatform(nullptr);
  return rc;
}
