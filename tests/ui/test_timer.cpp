// SPDX-License-Identifier: GPL-3.0-or-later
// The window's timers on a test's own clock, and a held worker that answers only when told: the
// seams that make a storm the same however busy the machine is.
#include <QTest>
#include <atomic>
#include <vector>

#include "ManualClock.h"
#include "ui/app/Timer.h"
#include "ui/optimal/OptimalWorker.h"

using tilora::ui::Timer;

class TimerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void timersFireOnTheClocksTime() {
    ManualClock clock;
    std::vector<int> fired;
    Timer once([&] { fired.push_back(1); });
    once.SetSingleShot(true);
    once.Start(10);
    Timer every([&] { fired.push_back(2); });
    every.SetInterval(4);
    every.Start();
    QVERIFY(once.IsActive() && every.IsActive());
    for (int step = 0; step < 3; ++step) {  // 4, 8, 12: the single shot at 10 in between
      clock.Pass(4);
      clock.FireDue();
    }
    QCOMPARE(fired, (std::vector<int>{2, 2, 1, 2}));
    // As with a QTimer, intervals missed meanwhile are not caught up: one firing, then the next
    // interval from there.
    clock.Pass(9);
    clock.FireDue();
    QCOMPARE(fired, (std::vector<int>{2, 2, 1, 2, 2}));
    QVERIFY(!once.IsActive());
    QVERIFY(every.IsActive());
    every.Stop();
    clock.Pass(100);
    clock.FireDue();
    QCOMPARE(fired.size(), std::size_t{5});
  }

  void aRestartedOrDestroyedTimerDoesNotFireLate() {
    ManualClock clock;
    int fired = 0;
    Timer t([&] { ++fired; });
    t.SetSingleShot(true);
    t.Start(5);
    clock.Pass(4);
    t.Start(5);  // due at 9 now, not 5
    clock.Pass(2);
    clock.FireDue();
    QCOMPARE(fired, 0);
    {
      Timer gone([&] { fired += 100; });
      gone.Start(1);
    }
    auto* context = new QObject;
    Timer::SingleShot(1, context, [&] { fired += 1000; });
    delete context;
    clock.Pass(10);
    clock.FireDue();
    QCOMPARE(fired, 1);
  }

  void aHeldWorkerAnswersOnlyWhenRun() {
    std::atomic<int> answers{0};
    tilora::ui::OptimalWorker::Callbacks callbacks;
    callbacks.answer = [&](const tilora::ui::OptimalAnswer&) { ++answers; };
    tilora::ui::OptimalWorker worker(std::move(callbacks), true);
    tilora::ui::OptimalRequest r;
    r.problem = tilora::optimal::Problem{2, 2, 0, {1, 2, 0, 3}};
    r.id = 1;
    worker.Submit(r);
    QTest::qWait(50);
    QCOMPARE(answers.load(), 0);
    r.id = 2;
    worker.Submit(r);  // replaces the one that never ran
    worker.RunHeld();
    QCOMPARE(answers.load(), 1);
    worker.RunHeld();  // nothing waiting: returns at once
    QCOMPARE(answers.load(), 1);
  }
};

QTEST_MAIN(TimerTest)
#include "test_timer.moc"
