// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/SweepPanel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <charconv>

#include "platform/Platform.h"
#include "ui/lab/LabTab.h"
#include "ui/play/PlayWindow.h"
#include "ui/widgets/SliderBoard.h"

namespace tilora::ui {

namespace {

// The node budget a sweep starts with: enough for the weighted runs of a hard 4X4 board, few
// enough that the runs of weight 1 without heuristics end in seconds.
constexpr const char* kDefaultNodes = "1000000";

}  // namespace

SweepPanel::SweepPanel(PlayWindow& window, LabTab& lab) : window_(window), lab_(lab) {
  panel = new QWidget;
  panel->setObjectName(QStringLiteral("SweepPanel"));
  auto* outer = new QVBoxLayout(panel);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);

  grid->addWidget(new QLabel(QStringLiteral("Weights:")), 0, 0);
  weights = new QLineEdit(QStringLiteral("1,2,3,5,10,20,50,100"));
  weights->setObjectName(QStringLiteral("SweepWeights"));
  weights->setToolTip(QStringLiteral("Whole numbers separated by commas; 0 counts as 1"));
  grid->addWidget(weights, 0, 1, 1, 3);

  grid->addWidget(new QLabel(QStringLiteral("Heuristic sets:")), 1, 0);
  quick = new QComboBox;
  quick->setObjectName(QStringLiteral("SweepQuick"));
  quick->addItems({QStringLiteral("none / each alone / all"), QStringLiteral("all eight"), QStringLiteral("none only"),
                   QStringLiteral("all only")});
  grid->addWidget(quick, 1, 1, 1, 3);
  const std::vector<lab::HeuristicSet> all = lab::AllHeuristicSets();
  auto* boxes = new QGridLayout;
  // Box i stands for set i of AllHeuristicSets, and CheckSets and CheckedSets rely on the same
  // order. The object name carries the value of the set, not its place.
  for (std::size_t i = 0; i < all.size() && i < 8; ++i) {
    sets[i] = new QCheckBox(QString::fromStdString(lab::HeuristicSetWord(all[i])));
    sets[i]->setObjectName(QStringLiteral("SweepSet%1").arg(all[i]));
    // Four boxes to a row: box 5 goes to row 1, column 1.
    boxes->addWidget(sets[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
  }
  grid->addLayout(boxes, 2, 0, 1, 4);

  grid->addWidget(new QLabel(QStringLiteral("Memory per run (MB):")), 3, 0);
  memorymb = new QSpinBox;
  memorymb->setObjectName(QStringLiteral("SweepMemory"));
  // The spin box shows its special text at the lowest value, so 0 reads "shared default". The
  // upper end is 1048576 MB.
  memorymb->setRange(0, 1 << 20);
  memorymb->setSpecialValueText(QStringLiteral("shared default"));
  grid->addWidget(memorymb, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Node budget:")), 3, 2);
  nodes = new QLineEdit(QString::fromLatin1(kDefaultNodes));
  nodes->setObjectName(QStringLiteral("SweepNodes"));
  nodes->setToolTip(QStringLiteral("Expansions each run may make; empty or 0 for none"));
  grid->addWidget(nodes, 3, 3);

  auto* row = new QHBoxLayout;
  runbutton = new QPushButton(QStringLiteral("Run sweep"));
  cancelbutton = new QPushButton(QStringLiteral("Cancel"));
  copybutton = new QPushButton(QStringLiteral("Copy as batch"));
  progress = new QProgressBar;
  progress->setObjectName(QStringLiteral("SweepProgress"));
  progress->setFormat(QStringLiteral("%v of %m runs"));
  // A range of 0 to 0 would make Qt show a busy bar, so an idle panel has 0 of 1.
  progress->setRange(0, 1);
  progress->setValue(0);
  row->addWidget(runbutton);
  row->addWidget(cancelbutton);
  row->addWidget(copybutton);
  row->addWidget(progress, 1);
  outer->addLayout(row);
  status = new QLabel;
  status->setObjectName(QStringLiteral("SweepStatus"));
  status->setWordWrap(true);
  outer->addWidget(status);
  outer->addStretch(1);

  // activated comes only from a choice by the user, not from a change made in code, which is why
  // the constructor calls QuickChosen itself below.
  QObject::connect(quick, &QComboBox::activated, this, [this](int index) { QuickChosen(index); });
  QObject::connect(runbutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { Run(); }); });
  QObject::connect(cancelbutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { Cancel(); }); });
  QObject::connect(copybutton, &QPushButton::clicked, this, [this] { window_.Guard([this] { CopyAsBatch(); }); });
  poll_.OnTimeout([this] { window_.Guard([this] { Poll(); }); });
  QuickChosen(0);
  Refresh();
}

// The workers' callbacks use this object, so a sweep under way must be over before the members go.
// Finish still adds rows to the lab and emits finished, so the lab has to be alive at this point.
SweepPanel::~SweepPanel() {
  poll_.Stop();
  // The runs made so far are kept.
  if (sweep_) {
    // Asked for first, so that the wait inside Finish need not last for the whole sweep.
    sweep_->Cancel();
    Finish();
  }
}

// A quick choice only sets the boxes. Plan reads the boxes and not this list, so they can be
// changed by hand afterwards.
void SweepPanel::QuickChosen(int index) {
  switch (index) {
    case 0: CheckSets(lab::QuickHeuristicSets()); break;
    case 1: CheckSets(lab::AllHeuristicSets()); break;
    case 2: CheckSets({0}); break;
    case 3: CheckSets({lab::kAllHeuristics}); break;
    default: break;
  }
}

// Sets every box, checked or not, so nothing of the previous choice remains.
void SweepPanel::CheckSets(const std::vector<lab::HeuristicSet>& chosen) {
  const std::vector<lab::HeuristicSet> all = lab::AllHeuristicSets();
  for (std::size_t i = 0; i < all.size() && i < 8; ++i)
    sets[i]->setChecked(std::find(chosen.begin(), chosen.end(), all[i]) != chosen.end());
}

// The sets come out in the order of AllHeuristicSets, whatever order the boxes were checked in.
std::vector<lab::HeuristicSet> SweepPanel::CheckedSets() const {
  std::vector<lab::HeuristicSet> chosen;
  const std::vector<lab::HeuristicSet> all = lab::AllHeuristicSets();
  for (std::size_t i = 0; i < all.size() && i < 8; ++i)
    if (sets[i]->isChecked()) chosen.push_back(all[i]);
  return chosen;
}

// An empty error is the sign that the plan can be used. The first check to fail sets it and
// returns the plan partly filled, so callers must look at the error before the plan.
lab::SweepPlan SweepPanel::Plan(std::string& error) const {
  lab::SweepPlan plan;
  error.clear();
  const TSliderBoard* b = window_.Board();
  if (!b) {
    error = "there is no board";
    return plan;
  }
  plan.ncols = b->ncols;
  plan.nrows = b->nrows;
  plan.targettype = b->targettype;
  plan.layout = b->cells;
  const lab::WeightList list = lab::ParseWeightList(weights->text().toStdString());
  if (!list.Ok()) {
    error = list.error;
    return plan;
  }
  plan.weights = list.weights;
  plan.sets = CheckedSets();
  if (plan.sets.empty()) {
    error = "no heuristic set is checked";
    return plan;
  }
  // Has the last word on the plan as a whole, once each part has been read; its answer becomes the
  // error, empty when the plan passes.
  error = lab::CheckPlan(plan);
  return plan;
}

// A node budget that cannot be read comes back as -1, which Run and CopyAsBatch turn into a
// message; an empty box gives 0.
lab::SweepOptions SweepPanel::Options() const {
  lab::SweepOptions o;
  o.jobs = jobs;
  o.memorymb = memorymb->value();
  const std::string text = nodes->text().trimmed().toStdString();
  std::int64_t n = 0;
  if (!text.empty()) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The number must use up all of the trimmed text: " 5000 " gives 5000, while "12x" stops at
    // the x and gives -1. So do "-5" and a number too large for 64 bits.
    if (ec != std::errc{} || end != text.data() + text.size() || n < 0) n = -1;
  }
  o.maxexpansions = n;
  return o;
}

// One sweep at a time: sweep_ is set from here until Finish resets it. False means that nothing
// was started.
bool SweepPanel::Run() {
  if (sweep_) return false;
  std::string error;
  lab::SweepPlan plan = Plan(error);
  lab::SweepOptions options = Options();
  // The budget is complained of only when the plan is in order, so the user sees one error at a
  // time.
  if (error.empty() && options.maxexpansions < 0)
    error = "the node budget \"" + nodes->text().toStdString() + "\" is not a whole number of 0 or more";
  if (!error.empty()) {
    ShowMessage("No sweep: " + error + ".");
    return false;
  }
  // Counted now because the plan is moved into the sweep further down.
  total_ = plan.Runs();
  done_ = 0;
  lab::SweepCallbacks callbacks;
  // On the workers: only the count is handed over; the window's thread reads it when it polls.
  callbacks.progress = [this](std::size_t done, std::size_t) { done_.store(done, std::memory_order_relaxed); };
  // Only the first run of the plan feeds the live chart, since samples of several runs at once
  // would mix in it. The sample is made before the lock is taken, which keeps the lock short.
  callbacks.report = [this](std::size_t index, const TSearch& search) {
    if (index != 0) return;
    const lab::ChartSample s = lab::SampleOf(search);
    const std::lock_guard<std::mutex> g(samplelock_);
    samples_.push_back(s);
  };
  {
    // Anything left from an earlier sweep is removed before this one can add its own samples.
    const std::lock_guard<std::mutex> g(samplelock_);
    samples_.clear();
  }
  // The chart is made ready before the sweep exists and can report; Finish closes it again with
  // EndLive.
  lab_.BeginLive();
  sweep_ = std::make_unique<lab::Sweep>(std::move(plan), options, std::move(callbacks));
  progress->setRange(0, static_cast<int>(total_));
  progress->setValue(0);
  status->setText(QStringLiteral("Sweeping %1 runs on %2 workers...")
                      .arg(total_)
                      .arg(lab::SweepWorkers(options, total_)));
  poll_.Start(pollms);
  Refresh();
  return true;
}

// Only asks the sweep to stop. sweep_ stays set, and the Run button disabled, until a later Poll
// finds the workers finished and calls Finish.
void SweepPanel::Cancel() {
  if (sweep_) sweep_->Cancel();
}

void SweepPanel::Poll() {
  if (!sweep_) {
    poll_.Stop();
    return;
  }
  // On a test's clock that holds the workers, the rows come only when the test says (Finish), and
  // the chart takes none of the workers' samples, whose number depends on their timing.
  if (const Clock* clock = CurrentClock(); clock && clock->HoldsWorkers()) return;
  // Relaxed order is enough because the count only moves the bar; the samples have their own lock,
  // and the results come through Wait.
  progress->setValue(static_cast<int>(done_.load(std::memory_order_relaxed)));
  TakeSamples();
  if (sweep_->Finished()) Finish();
}

// Reached from Poll once the workers are done, and from the destructor while they may still be
// running; in that case Wait blocks until they end.
void SweepPanel::Finish() {
  if (!sweep_) return;
  poll_.Stop();
  const lab::SweepResult result = sweep_->Wait();
  // Cleared before finished is emitted, so a listener can start the next sweep from its handler
  // without Run refusing it.
  sweep_.reset();
  if (const Clock* clock = CurrentClock(); clock && clock->HoldsWorkers()) {
    const std::lock_guard<std::mutex> g(samplelock_);
    // Thrown away here so that the TakeSamples below has nothing to feed to the chart.
    samples_.clear();
  }
  // Takes what the workers reported after the last poll, and must come before EndLive closes the
  // chart.
  TakeSamples();
  lab_.EndLive();
  const std::vector<lab::RunRecord> rows = result.Rows();
  // Uses the result's own count, not the one last polled: a sweep cancelled after 5 of 24 runs
  // leaves the bar at 5. Its rows are logged like those of a full sweep.
  progress->setValue(static_cast<int>(result.done));
  status->setText(result.cancelled ? QStringLiteral("Cancelled after %1 of %2 runs.").arg(result.done).arg(total_)
                                   : QStringLiteral("Done: %1 runs.").arg(result.done));
  lab_.AddRows(rows);
  Refresh();
  Q_EMIT finished(rows);
}

void SweepPanel::TakeSamples() {
  std::vector<lab::ChartSample> taken;
  {
    const std::lock_guard<std::mutex> g(samplelock_);
    // Swapping empties the shared list in one short step, so workers are not held up while the
    // chart takes the samples, which keep the order they were reported in.
    taken.swap(samples_);
  }
  for (const lab::ChartSample& s : taken) lab_.FeedLive(s);
}

// Makes the same checks with the same messages as Run but starts nothing and changes no state of
// the panel, so it also works while a sweep is under way.
bool SweepPanel::CopyAsBatch() {
  std::string error;
  const lab::SweepPlan plan = Plan(error);
  const lab::SweepOptions options = Options();
  if (error.empty() && options.maxexpansions < 0)
    error = "the node budget \"" + nodes->text().toStdString() + "\" is not a whole number of 0 or more";
  if (!error.empty()) {
    ShowMessage("No sweep: " + error + ".");
    return false;
  }
  QGuiApplication::clipboard()->setText(QString::fromStdString(lab::SweepBatchText(plan, options)));
  return true;
}

// The sweep pointer is the panel's only record of whether a sweep is under way, so this must be
// called after each change to it.
void SweepPanel::Refresh() {
  const bool running = sweep_ != nullptr;
  runbutton->setEnabled(!running);
  cancelbutton->setEnabled(running);
}

}  // namespace tilora::ui
