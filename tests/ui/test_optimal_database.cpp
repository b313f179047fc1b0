// SPDX-License-Identifier: GPL-3.0-or-later
// The window's optimal solver with a board's real pattern database (4X3 Standard, 1.6 MB, about
// a second to build on two cores): the progress bar while it is built the first time, none when
// it is read from its file, and a cache folder that cannot be written, which costs one line in
// the memo and nothing else; a FIFO in place of the file, which is never waited for; and the
// strong table button, which builds 4X3's strong database (10 MB, some seconds on two cores). A build per test: the sanitizer pass leaves this program out.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <chrono>

#include "optimal/Databases.h"
#include "optimal/Optimal.h"
#include "test_form_kit.h"
#include "ui/features/Comforts.h"
#include "ui/optimal/OptimalPlay.h"

class OptimalDatabaseTest : public QObject {
  Q_OBJECT
  FormKit kit;
  QTemporaryDir cache;
  // What the bar showed while it was watched.
  bool barshown = false;
  int barvalues = 0;

  tilora::ui::OptimalPlay& Opt() const { return *kit.form->comforts->optimal; }
  bool WaitAnswered() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!Opt().Answered()) {
      if (std::chrono::steady_clock::now() > until) return false;
      QTest::qWait(5);
    }
    QCoreApplication::processEvents();
    return true;
  }
  // The moves to go as the one-tile tables count them (slower, the same answer).
  QString Expected() const {
    const TSliderBoard* b = kit.Board();
    tilora::optimal::Options o;
    o.partition = "manhattan";
    o.cachedir = "";
    const auto s = tilora::optimal::SolveOptimal({b->ncols, b->nrows, b->targettype, b->cells}, o);
    return QStringLiteral("Moves to go: %1").arg(s.path.size());
  }
  void Scrambled4x3() {
    kit.Choose(kit.form->SizeGrp, 5);
    barshown = false;
    barvalues = 0;
    kit.Scramble(40);
  }

 private Q_SLOTS:
  void init() {
    QVERIFY(cache.isValid());
    tilora::optimal::ForgetDatabases();
    QVERIFY(kit.Make());
    Opt().tuning.databasememory = 0;  // the board's own database, not the tests' one-tile tables
    Opt().tuning.cachedir = cache.path().toStdString();
    QObject::connect(Opt().databasebar, &QProgressBar::valueChanged, this, [this] {
      ++barvalues;
      if (!Opt().databasebar->isHidden()) barshown = true;
    });
  }
  void cleanup() { kit.Drop(); }

  void theBarShowsWhileTheDatabaseIsBuiltTheFirstTime() {
    Scrambled4x3();
    QVERIFY(WaitAnswered());
    QVERIFY(barshown);
    QVERIFY(barvalues > 1);
    QVERIFY(Opt().databasebar->isHidden());
    QCOMPARE(Opt().movestogo->text(), Expected());
    QVERIFY(QFile::exists(cache.filePath(QStringLiteral("4x3-standard-6-5.tpdb"))));
    // Next time (the process forgets what it holds, as a new run would) it is read from its
    // file: no bar.
    tilora::optimal::ForgetDatabases();
    Scrambled4x3();
    QVERIFY(WaitAnswered());
    QVERIFY(!barshown);
    QCOMPARE(Opt().movestogo->text(), Expected());
    QVERIFY(kit.platform->messages.empty());
  }

  void aCacheFolderThatCannotBeWrittenStillAnswers() {
    // A folder below a plain file can be made by nobody, root included.
    QFile plain(cache.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    Opt().tuning.cachedir = cache.filePath(QStringLiteral("plain/tilora")).toStdString();
    Scrambled4x3();
    QVERIFY(WaitAnswered());
    QCOMPARE(Opt().movestogo->text(), Expected());
    const std::vector<std::string> memo = kit.Memo();
    QCOMPARE(std::count_if(memo.begin(), memo.end(),
                           [](const std::string& l) { return l.starts_with("Cannot save the 4X3 standard 6-5 pattern database ("); }),
             std::ptrdiff_t{1});
    QVERIFY(kit.platform->messages.empty());
  }

  void aFifoInPlaceOfTheFileIsReplacedNotWaitedFor() {
    const QString file = cache.filePath(QStringLiteral("4x3-standard-6-5.tpdb"));
    QFile::remove(file);
    QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    Scrambled4x3();
    QVERIFY(WaitAnswered());
    QCOMPARE(Opt().movestogo->text(), Expected());
    const std::vector<std::string> memo = kit.Memo();
    const std::string says = file.toStdString() + " was not used (not a regular file); building the 4X3 standard 6-5 pattern database again";
    QCOMPARE(std::count(memo.begin(), memo.end(), says), std::ptrdiff_t{1});
    QVERIFY(QFileInfo(file).isFile());
  }

  // The strong table button on 4X3 (its 8-3 database builds in a second or so on all cores):
  // what it costs, then how far the build has got, then "ready", a line in the memo, the file;
  // the board may change meanwhile, and the answers go on. Moves to go uses it from then on.
  void theStrongTableIsBuiltWhenAskedForAndShowsHowFar() {
    tilora::optimal::Options at;
    at.cachedir = cache.path().toStdString();
    kit.Choose(kit.form->SizeGrp, 5);
    QPushButton* b = Opt().strongbutton;
    QVERIFY(!b->isHidden());
    QVERIFY(b->isEnabled());
    QVERIFY(b->text().startsWith(QStringLiteral("Strong table: 9.5 MiB, ")));
    QVERIFY(!tilora::optimal::StrongTableFor(4, 3, 0, at).ready);
    kit.Click(b);
    QVERIFY(!b->isEnabled());
    // A move meanwhile is answered as ever, from the default database.
    kit.Scramble(20);
    QStringList texts;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (b->text() != QStringLiteral("Strong table: ready") && std::chrono::steady_clock::now() < until) {
      if (texts.isEmpty() || texts.back() != b->text()) texts.append(b->text());
      QTest::qWait(2);
    }
    QCOMPARE(b->text(), QStringLiteral("Strong table: ready"));
    QVERIFY(!b->isEnabled());
    QVERIFY2(texts.contains(QStringLiteral("Strong table: 0%")) && texts.size() >= 2, qPrintable(texts.join(QStringLiteral("; "))));
    for (const QString& t : texts) QVERIFY2(t.contains(QLatin1Char('%')), qPrintable(t));
    QVERIFY(WaitAnswered());
    const std::vector<std::string> memo = kit.Memo();
    QCOMPARE(std::count_if(memo.begin(), memo.end(),
                           [](const std::string& l) { return l.starts_with("Strong table: 4X3 standard 8-3 built in "); }),
             std::ptrdiff_t{1});
    QVERIFY(QFile::exists(cache.filePath(QStringLiteral("4x3-standard-8-3.tpdb"))));
    QVERIFY(tilora::optimal::StrongTableFor(4, 3, 0, at).ready);
    QVERIFY(kit.platform->messages.empty());
    // The other goals still offer theirs; back on Standard, it is ready.
    kit.Choose(kit.form->TargetRgrp, 1);
    QVERIFY(b->isEnabled());
    QVERIFY(b->text().startsWith(QStringLiteral("Strong table: 9.5 MiB, ")));
    kit.Choose(kit.form->TargetRgrp, 0);
    QCOMPARE(b->text(), QStringLiteral("Strong table: ready"));
    Scrambled4x3();
    QVERIFY(WaitAnswered());
    QCOMPARE(Opt().movestogo->text(), Expected());
  }
};

QTEST_MAIN(OptimalDatabaseTest)
#include "test_optimal_database.moc"
