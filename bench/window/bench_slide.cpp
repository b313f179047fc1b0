// SPDX-License-Identifier: GPL-3.0-or-later
// A tile's slide with picture tiles beside the same slide with numbered tiles, in the real
// window on the offscreen platform: the steps a slide takes (the tile's positions on its way)
// and the time of a slide, as the program runs it (one millisecond's sleep and the event pump
// at each step, the moved tile repainted). The two kinds of tiles are measured in turn, in
// rounds, on a 4X4 board and on a 10X10 one.
//
//   tilora-bench-slide [--slides N] [--rounds R]
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "ui/app/Application.h"
#include "ui/app/QtPlatform.h"
#include "ui/features/Comforts.h"
#include "ui/window/Form1.h"

namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Slides {
  std::vector<double> ms;  // each slide's time
  long steps = 0;          // the moved tile's positions on its ways
  long paints = 0;         // and its repaints
};

// Counts a widget's moves and paints.
class Counter : public QObject {
 public:
  long moves = 0, paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Move) ++moves;
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Slides the tile left of the blank there and back, `count` slides in all.
Slides Run(TForm1& form, int count) {
  Slides s;
  TSliderBoard* b = form.board;
  const int blank = b->blankpos;
  const int other = tilora::Neighbour(blank, tilora::kLeft, b->ncols, b->nrows);
  const int tile = b->cells[static_cast<std::size_t>(other)];
  Counter counter;
  b->tiles[static_cast<std::size_t>(tile)]->installEventFilter(&counter);
  for (int i = 0; i < count; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    b->MoveTile(i % 2 == 0 ? other : blank);
    const auto t1 = std::chrono::steady_clock::now();
    s.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  QCoreApplication::processEvents();
  b->tiles[static_cast<std::size_t>(tile)]->removeEventFilter(&counter);
  s.steps = counter.moves;
  s.paints = counter.paints;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int slides = 100, rounds = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--slides")) slides = std::max(2, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  TApplication app(argc, argv);
  QtPlatform platform;
  tilora::SetPlatform(&platform);
  {
    TForm1 form;
    Form1 = &form;
    form.show();
    form.fstoptim->setCurrentIndex(1);
    QCoreApplication::processEvents();
    for (const auto& [cols, rows] : {std::pair{4, 4}, std::pair{10, 10}}) {
      form.SelectBoardSize(cols, rows);
      Slides kinds[2];
      for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
          if (k == 0) form.comforts->pictures->UseNumbers();
          else form.comforts->pictures->UseBuiltIn();
          const Slides one = Run(form, slides);
          kinds[k].ms.insert(kinds[k].ms.end(), one.ms.begin(), one.ms.end());
          kinds[k].steps += one.steps;
          kinds[k].paints += one.paints;
        }
      for (int k = 0; k < 2; ++k) {
        const Slides& s = kinds[k];
        const double n = static_cast<double>(s.ms.size());
        std::printf("%dX%d, %s: %zu slides, %.1f steps and %.1f repaints a slide, min %.2f ms, median %.2f ms\n", cols,
                    rows, k == 0 ? "numbers" : "picture", s.ms.size(), static_cast<double>(s.steps) / n,
                    static_cast<double>(s.paints) / n, *std::min_element(s.ms.begin(), s.ms.end()), Median(s.ms));
      }
    }
    Form1 = nullptr;
  }
  tilora::SetPlatform(nullptr);
  return 0;
}
