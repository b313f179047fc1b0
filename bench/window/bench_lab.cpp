// SPDX-License-Identifier: GPL-3.0-or-later
// The Lab tab's stepped search in the real window, on the offscreen platform:
// (a) Step clicks: N clicks on Step delivered through the event loop as a user's, one after the
//     other; reported as clicks absorbed a second (the view follows once the clicks pause).
// (b) Next f-value: one "Run to the next f-value" that runs the whole search (the weight 1 makes
//     the f-values climb slowly), beside the same case searched straight through by the core.
// No test: the figures are printed.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/Rules.h"
#include "solver/Search.h"
#include "ui/app/Application.h"
#include "ui/app/QtPlatform.h"
#include "ui/features/Comforts.h"
#include "ui/lab/StepPanel.h"
#include "ui/window/Form1.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The run log of the bench's searches goes into a folder of its own, not the user's.
  QTemporaryDir data;
  if (data.isValid()) qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  const int clicks = argc > 1 ? std::atoi(argv[1]) : 20000;
  TApplication app(argc, argv);
  QtPlatform platform;
  tilora::SetPlatform(&platform);
  TForm1 form;
  Form1 = &form;
  form.show();
  form.fstoptim->setCurrentIndex(2);
  QCoreApplication::processEvents();
  tilora::ui::StepPanel& p = *form.comforts->lab->steps;
  // Korf's instance 1 at weight 20, as the window bench searches it.
  const char* layout = "(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)";
  form.comforts->layouts->TakeNow(layout);
  form.WeightEdt->setText(QStringLiteral("20"));
  if (!p.StartOver()) return 1;

  const auto t0 = Clock::now();
  for (int i = 0; i < clicks; ++i) QTest::mouseClick(p.step, Qt::LeftButton);
  const auto t1 = Clock::now();
  QCoreApplication::processEvents();
  const auto t2 = Clock::now();
  std::printf("step clicks: %d in %.3f s, %.0f a second absorbed; the view followed in %.1f ms; loops %lld\n", clicks,
              Seconds(t0, t1), clicks / Seconds(t0, t1), Seconds(t1, t2) * 1000,
              static_cast<long long>(p.Search()->Figures().loops));

  // The whole search at weight 1 on a 3X3 board: f climbs in steps of 2, so a run to the next
  // f-value is short; the board's weight 1 on the hardest 3X3 board runs 47,448 expansions.
  form.comforts->layouts->TakeNow("(8,6,7,2,5,4,3,0,1)");
  form.WeightEdt->setText(QStringLiteral("1"));
  if (!p.StartOver()) return 1;
  const auto s0 = Clock::now();
  long calls = 0;
  while (p.Search()->Status() == tilora::TSearchStatus::kRunning) {
    p.NextFval();
    ++calls;
  }
  const auto s1 = Clock::now();
  tilora::TSearchCase c = p.Case();
  int cancel = 0;
  c.cancel = &cancel;
  const auto h0 = Clock::now();
  const tilora::TSearchResult plain = tilora::RunSearch(c, [](const tilora::TSearch&) {});
  const auto h1 = Clock::now();
  std::printf("next f-value to the end: %ld runs, %lld loops in %.3f s; straight through %lld loops in %.3f s; "
              "ratio %.3f\n",
              calls, static_cast<long long>(p.Search()->Result().figures.loops), Seconds(s0, s1),
              static_cast<long long>(plain.figures.loops), Seconds(h0, h1), Seconds(h0, h1) / Seconds(s0, s1));
  return 0;
}
