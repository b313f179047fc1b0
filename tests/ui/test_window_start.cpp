// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it starts, each run a process of its own: --help and --version without any
// window or display; bad arguments that still open the window; the window on small and large
// screens, scaled by QT_SCALE_FACTOR or not, with the scaling switch on and off; and settings
// files that are no settings file. The test program runs itself with --run-tilora ARGUMENTS...
// as tilora would run, and that run writes what it shows on stdout, one line per fact.
#include <sys/stat.h>

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "OffscreenScreens.h"
#include "platform/Platform.h"
#include "test_form_kit.h"
#include "ui/app/Program.h"
#include "ui/app/SettingsFile.h"
#include "ui/features/Comforts.h"
#include "ui/widgets/PageArea.h"

namespace {

// --- the run of tilora in the child process

// Messages are written out instead of shown, so the run never waits on a dialog.
class WritingPlatform : public tilora::Platform {
 public:
  void ShowMessage(const std::string& text) override {
    std::string line = "message ";
    for (const char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
  void Sleep(int ms) override {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
  }
};

void Say(const char* what, const QRect& r) {
  std::printf("%s %d %d %d %d\n", what, r.x(), r.y(), r.width(), r.height());
}

// What the window shows once it is on the screen; then it is closed as a user closes it.
void Report(TForm1& form) {
  if (!QTest::qWaitForWindowExposed(&form)) std::printf("not exposed\n");
  QCoreApplication::processEvents();
  Say("window", form.geometry());
  Say("frame", form.frameGeometry());
  Say("minimum", QRect(QPoint(0, 0), form.minimumSize()));
  Say("screen", form.screen()->availableGeometry());
  Say("pages", form.fstoptim->geometry());
  const auto* area = form.findChild<tilora::ui::PageScroller*>();
  Say("view", QRect(QPoint(0, 0), area->viewport()->size()));
  Say("scroll", QRect(0, 0, area->horizontalScrollBar()->maximum(), area->verticalScrollBar()->maximum()));
  Say("least", QRect(QPoint(0, 0), form.comforts->scaling->LeastWindow()));
  Say("board", QRect(form.board->ncols, form.board->nrows, form.board->movecount, form.fstoptim->currentIndex()));
  // Every control lies whole on its page, each page shown in turn.
  int cut = 0;
  for (const int tab : {1, 0}) {
    form.fstoptim->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    const QWidget* page = form.fstoptim->currentWidget();
    for (const QObject* o : page->children())
      if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isWindow() && w != form.Panel1)
        cut += page->rect().contains(w->geometry()) ? 0 : 1;
  }
  std::printf("cut %d\nscaling %d\n", cut, form.comforts->scaling->On() ? 1 : 0);
  std::fflush(stdout);
  QTimer::singleShot(0, &form, [&form] { form.close(); });
}

int RunTilora(int argc, char** argv) {
  static char name[] = "tilora";
  std::vector<char*> args{name};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  WritingPlatform platform;
  return RunProgram(
      static_cast<int>(args.size()) - 1, args.data(),
      [](tilora::ui::ProgramWindow& window) { Report(dynamic_cast<TForm1&>(window)); }, &platform);
}

// --- the test, in the parent process

struct Run {
  int code = -1;
  QString out;
  // The value of the first line that starts with the name, as a rectangle.
  QRect Fact(const QString& name) const {
    for (const QString& line : out.split(QLatin1Char('\n')))
      if (line.startsWith(name + QLatin1Char(' '))) {
        const QStringList n = line.mid(name.size() + 1).split(QLatin1Char(' '));
        if (n.size() == 4) return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        return QRect(n.value(0).toInt(), 0, 0, 0);
      }
    return QRect(-1, -1, -1, -1);
  }
  QStringList Messages() const {
    QStringList m;
    for (const QString& line : out.split(QLatin1Char('\n')))
      if (line.startsWith(QStringLiteral("message "))) m << line.mid(8);
    return m;
  }
};

}  // namespace

class WindowStartTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> dir;

  QString Config() const { return dir->filePath(QStringLiteral("config")); }
  QString SettingsFile() const { return Config() + QStringLiteral("/Tilora/tilora.ini"); }

  // tilora with these arguments on these screens (device pixels) at that scale.
  Run Start(const QStringList& arguments, const QList<QRect>& screens = {QRect(0, 0, 1920, 1080)},
            const QString& scale = {}, const QString& output = {}) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir->filePath(QStringLiteral("cache")));
    // The history and the game kept over a restart belong to the test's own runs.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir->filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("TILORA_DATABASE_MB"), QStringLiteral("1"));
    if (screens.isEmpty()) {
      // No display at all: a window could not open.
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
      env.remove(QStringLiteral("DISPLAY"));
      env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    } else {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), OffscreenPlatform(dir->path(), screens));
    }
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scale.isEmpty()) env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    QProcess p;
    p.setProcessEnvironment(env);
    if (!output.isEmpty()) p.setStandardOutputFile(output);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--run-tilora")} + arguments);
    Run r;
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
  }

 private Q_SLOTS:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir().mkpath(Config() + QStringLiteral("/Tilora")));
    QVERIFY(QDir().mkdir(dir->filePath(QStringLiteral("runtime"))));
    QVERIFY(QFile::setPermissions(dir->filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  void cleanup() { dir.reset(); }

  // The game of one run comes back at the next, on its tab, and --reset-settings starts afresh.
  void theGameComesBack() {
    QCOMPARE(Start({QStringLiteral("--size"), QStringLiteral("7X5")}).Fact(QStringLiteral("board")), QRect(7, 5, 0, 0));
    QCOMPARE(Start({}).Fact(QStringLiteral("board")), QRect(7, 5, 0, 0));
    QCOMPARE(Start({QStringLiteral("--reset-settings")}).Fact(QStringLiteral("board")), QRect(4, 4, 0, 0));
    QCOMPARE(Start({}).Fact(QStringLiteral("board")), QRect(4, 4, 0, 0));
    // A damaged file: one message, a fresh game.
    QFile f(dir->filePath(QStringLiteral("data/Tilora/game.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("tilora-saved-game 1\nsize 99X99\n");
    f.close();
    const Run r = Start({});
    QCOMPARE(r.Fact(QStringLiteral("board")), QRect(4, 4, 0, 0));
    QCOMPARE(r.Messages().size(), 1);
  }

  // Answered on stdout with 0, before any window: no display is needed.
  void helpAndVersion_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start");  // what the answer begins with
    const QString usage = QStringLiteral("Usage: tilora [options]\n");
    const QString version = QStringLiteral("tilora " TILORA_VERSION "\n");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << usage;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << usage;
    QTest::newRow("--help among faults") << QStringList{QStringLiteral("--size"), QStringLiteral("11X11"),
                                                        QStringLiteral("--help"), QStringLiteral("--nonsense")}
                                         << usage;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << version;
  }

  void helpAndVersion() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    const Run r = Start(arguments, {});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.startsWith(start), qPrintable(r.out));
    QCOMPARE(r.Fact(QStringLiteral("window")).x(), -1);  // no window
    if (start.startsWith(QStringLiteral("tilora "))) {
      QCOMPARE(r.out, start);
      return;
    }
    for (const char* option : {"--size <SIZE>", "--goal <GOAL>", "--layout <LAYOUT>", "--reset-settings",
                               "-h, --help", "-v, --version", "-platform NAME"})
      QVERIFY2(r.out.contains(QLatin1String(option)), option);
  }

  // An answer that cannot be written is not a success.
  void helpThatCannotBeWritten() {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full");
    QCOMPARE(Start({QStringLiteral("--help")}, {}, {}, QStringLiteral("/dev/full")).code, 1);
  }

  // Bad arguments: the message as before, then the window as without them.
  void badArgumentsStillOpenTheWindow() {
    const Run r = Start({QStringLiteral("--size"), QStringLiteral("11X11"), QStringLiteral("--verbose")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.Messages(),
             QStringList{QStringLiteral(
                 "Tilora cannot use its command line:\\nunknown size '11X11' (columns X rows, each from 2 to 10, as 4X4 or 7X5)\\n"
                 "unknown argument '--verbose'\\nUsage: tilora [--size 4X4] [--goal standard|zigzag|spiral] "
                 "[--layout \"(1,2,...,0)\"] [--reset-settings]\\nThe window opens as it would without them.")});
    QCOMPARE(r.Fact(QStringLiteral("window")), QRect(131, 82, 820, 638));
    // Qt's own options are still Qt's.
    const Run qt = Start({QStringLiteral("-reverse"), QStringLiteral("--size"), QStringLiteral("3X3")});
    QCOMPARE(qt.code, 0);
    QCOMPARE(qt.Messages(), QStringList());
  }

  // The window on a screen: the frame on it, no control cut off, and where the window is
  // smaller than its pages, every part of them within reach of the scroll bars, which appear
  // only in the direction that needs them.
  void screens_data() {
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("scaling");
    QTest::addColumn<QRect>("kept");  // none when empty
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QSize>("minimum");  // empty: the least size
    QTest::addColumn<QString>("scrolls");
    const QList<QRect> hd{QRect(0, 0, 1920, 1080)};
    const QRect none;
    QTest::newRow("1920x1080") << hd << QString() << false << none << QRect(131, 82, 820, 638) << QSize(820, 638)
                               << "";
    QTest::newRow("1920x1080, switch on") << hd << QString() << true << none << QRect(131, 82, 820, 638) << QSize()
                                          << "";
    QTest::newRow("1920x1080 at 1.5") << hd << QStringLiteral("1.5") << false << none << QRect(131, 58, 820, 638)
                                      << QSize(820, 638) << "";
    // The default size does not fit; the scaling layout's least size does.
    QTest::newRow("1280x660") << QList<QRect>{QRect(0, 0, 1280, 660)} << QString() << false << none
                              << QRect(131, 0, 820, 636) << QSize() << "";
    // Neither fits: the largest window the screen holds (room left for a title bar).
    QTest::newRow("1600x1000 at 2") << QList<QRect>{QRect(0, 0, 1600, 1000)} << QStringLiteral("2") << false << none
                                    << QRect(0, 0, 800, 476) << QSize(800, 476) << "both";
    QTest::newRow("1600x1000 at 2, switch on") << QList<QRect>{QRect(0, 0, 1600, 1000)} << QStringLiteral("2")
                                               << true << none << QRect(0, 0, 800, 476) << QSize(800, 476) << "both";
    QTest::newRow("800x600") << QList<QRect>{QRect(0, 0, 800, 600)} << QString() << false << none
                             << QRect(0, 0, 800, 576) << QSize(800, 576) << "both";
    QTest::newRow("wide and low, kept wide") << QList<QRect>{QRect(0, 0, 1920, 600)} << QString() << false
                                             << QRect(100, 24, 1200, 576) << QRect(100, 24, 1200, 576)
                                             << QSize(814, 576) << "down";
  }

  void screens() {
    QFETCH(QList<QRect>, screens);
    QFETCH(QString, scale);
    QFETCH(bool, scaling);
    QFETCH(QRect, kept);
    QFETCH(QRect, window);
    QFETCH(QSize, minimum);
    QFETCH(QString, scrolls);
    {
      QSettings settings(SettingsFile(), QSettings::IniFormat);
      settings.setValue(QStringLiteral("window/scaleboard"), scaling);
      if (!kept.isEmpty()) {
        QWidget shape;  // the bytes saveGeometry writes for that client area
        shape.setGeometry(kept);
        settings.setValue(QStringLiteral("window/geometry"), shape.saveGeometry());
      }
    }
    const Run r = Start({}, screens, scale);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.Messages(), QStringList());
    QCOMPARE(r.Fact(QStringLiteral("scaling")).x(), scaling ? 1 : 0);
    QCOMPARE(r.Fact(QStringLiteral("window")), window);
    QVERIFY(r.Fact(QStringLiteral("screen")).contains(r.Fact(QStringLiteral("frame"))));
    const QRect pages = r.Fact(QStringLiteral("pages"));
    const QSize least = r.Fact(QStringLiteral("least")).size();
    QCOMPARE(r.Fact(QStringLiteral("minimum")).size(), minimum.isEmpty() ? least : minimum);
    QCOMPARE(r.Fact(QStringLiteral("cut")).x(), 0);
    const QRect view = r.Fact(QStringLiteral("view"));
    const QRect scroll = r.Fact(QStringLiteral("scroll"));
    QCOMPARE(QSize(view.width() + scroll.width(), view.height() + scroll.height()), pages.size());
    QVERIFY(pages.width() >= least.width() && pages.height() >= least.height() - TForm1::kLinkHeight);
    const QString bars = scroll.width() > 0 && scroll.height() > 0 ? QStringLiteral("both")
                         : scroll.height() > 0                    ? QStringLiteral("down")
                         : scroll.width() > 0                     ? QStringLiteral("across")
                                                                  : QString();
    QCOMPARE(bars, scrolls);
    // Without scroll bars the page control fills the window above the link line.
    if (scrolls.isEmpty()) QCOMPARE(pages.size(), QSize(window.width(), window.height() - TForm1::kLinkHeight));
  }

  // Settings that would break the window: it opens where it should, says once what was set
  // aside, closes and writes a good file, and the file set aside stays as it was.
  void settingsThatBreakTheWindow_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative size") << "negative" << QString();
    QTest::newRow("2,000,000,000 square") << "huge" << QString();
    QTest::newRow("FIFO") << "fifo" << "is not a regular file";
    QTest::newRow("99 MB") << "99 MB" << "is larger than 1 MB";
    QTest::newRow("binary garbage") << "garbage" << "is not a text file";
  }

  void settingsThatBreakTheWindow() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString file = SettingsFile();
    const QString aside = file + QStringLiteral(".damaged");
    QByteArray bytes;
    if (kind == "negative" || kind == "huge") {
      QByteArray saved;
      QDataStream out(&saved, QIODevice::WriteOnly);
      out.setVersion(QDataStream::Qt_4_0);
      const qint32 r[4] = {500, 500, kind == "huge" ? 2000000499 : 100, kind == "huge" ? 2000000499 : 100};
      out << quint32(0x1D9D0CB) << quint16(3) << quint16(0);
      for (int i = 0; i < 2; ++i) out << r[0] << r[1] << r[2] << r[3];
      out << qint32(0) << quint8(0) << quint8(0) << qint32(1920) << r[0] << r[1] << r[2] << r[3];
      QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("window/geometry"), saved);
    } else if (kind == "fifo") {
      QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      if (kind == "99 MB") QVERIFY(f.resize(99LL * 1024 * 1024));
      for (int i = 0; kind == "garbage" && i < 4096; ++i) bytes.append(static_cast<char>((i * 37 + 11) % 256));
      QCOMPARE(f.write(bytes), bytes.size());
    }
    const qint64 size = QFileInfo(file).size();
    const Run r = Start({});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.Fact(QStringLiteral("window")), QRect(131, 82, 820, 638));
    if (message.isEmpty()) {
      QCOMPARE(r.Messages(), QStringList());
    } else {
      QCOMPARE(r.Messages(),
               QStringList{QStringLiteral("The settings file %1 %2; it has been set aside as %3, and Tilora starts "
                                          "with its default settings.")
                               .arg(file, message, aside)});
      QCOMPARE(QFileInfo(aside).size(), size);
      if (!bytes.isEmpty()) {
        QFile f(aside);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
      }
    }
    // Closed: the new file is a good one, and the next start has nothing to say.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(tilora::ui::IsSettingsText(f.readAll().toStdString()));
    const Run again = Start({});
    QCOMPARE(again.code, 0);
    QCOMPARE(again.Messages(), QStringList());
    QCOMPARE(again.Fact(QStringLiteral("window")), QRect(131, 82, 820, 638));
  }
};

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--run-tilora") return RunTilora(argc, argv);
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  WindowStartTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "test_window_start.moc"
