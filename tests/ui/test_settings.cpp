// SPDX-License-Identifier: GPL-3.0-or-later
// The settings kept between runs: a round trip through the file, damaged and hand-edited files,
// files that are no settings file at all and are set aside, kept geometries that no window
// should take, the first start without settings, and clearing them.
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "OffscreenScreens.h"
#include "test_form_kit.h"
#include "ui/app/ProgramSettings.h"
#include "ui/app/SettingsFile.h"
#include "ui/app/WindowPlacement.h"
#include "ui/features/Comforts.h"

using tilora::ui::ProgramSettings;

namespace {

// What QWidget::saveGeometry writes for a window whose client area has these corners.
QByteArray SavedGeometry(qint32 left, qint32 top, qint32 right, qint32 bottom) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_4_0);
  out << quint32(0x1D9D0CB) << quint16(3) << quint16(0);
  for (int i = 0; i < 2; ++i) out << left << top << right << bottom;  // frame, normal geometry
  out << qint32(0) << quint8(0) << quint8(0) << qint32(1600) << left << top << right << bottom;
  return bytes;
}

QByteArray Contents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// The kind of thing at a path, as lstat sees it.
QString Kind(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("none");
  if (S_ISFIFO(st.st_mode)) return QStringLiteral("fifo");
  if (S_ISDIR(st.st_mode)) return QStringLiteral("folder");
  if (S_ISLNK(st.st_mode)) return QStringLiteral("link");
  return S_ISREG(st.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
}

QByteArray Junk() {
  QByteArray junk;
  for (int i = 0; i < 4096; ++i) junk.append(static_cast<char>((i * 37 + 11) % 256));
  return junk;
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT
  FormKit kit;
  std::unique_ptr<QTemporaryDir> dir;

  QString File() const { return dir->filePath(QStringLiteral("tilora.ini")); }
  void Write(const QByteArray& bytes) const {
    QFile f(File());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  // What a user sees of the window's settings, in one text.
  QString State() const {
    const TForm1* f = kit.form.get();
    QStringList checked;
    for (int i = 0; i < f->HeuristicsBox->count(); ++i)
      checked << (f->HeuristicsBox->item(i)->checkState() == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"));
    return QStringLiteral("size %1 goal %2 mode %3 weight %4 heuristics %5 scramble %6 board %7X%8/%9")
        .arg(f->SizeGrp->ItemIndex())
        .arg(f->TargetRgrp->ItemIndex())
        .arg(f->PlayModeGrp->ItemIndex())
        .arg(f->WeightEdt->text(), checked.join(QString()))
        .arg(f->UpDown1->value())
        .arg(kit.Board()->ncols)
        .arg(kit.Board()->nrows)
        .arg(kit.Board()->targettype);
  }

  // A new window with the file's settings, as the program starts one; `settings` stays open.
  std::unique_ptr<ProgramSettings> settings;
  void Restart() {
    settings.reset();
    QVERIFY(kit.Make());
    settings = std::make_unique<ProgramSettings>(File());
    settings->Restore(*kit.form);
    QCoreApplication::processEvents();
  }
  void SetGeometry(const QByteArray& saved, bool scaling = false) const {
    QSettings s(File(), QSettings::IniFormat);
    s.setValue(QStringLiteral("window/geometry"), saved);
    s.setValue(QStringLiteral("window/scaleboard"), scaling);
  }
  std::optional<QRect> StoredGeometry() const {
    const auto kept = tilora::ui::ReadKeptGeometry(
        QSettings(File(), QSettings::IniFormat).value(QStringLiteral("window/geometry")).toByteArray());
    return kept ? std::optional(kept->client) : std::nullopt;
  }

 private Q_SLOTS:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
  }
  void cleanup() {
    settings.reset();
    kit.Drop();
    dir.reset();
  }

  void roundTrip() {
    QVERIFY(kit.Make());
    TForm1* f = kit.form.get();
    kit.Choose(f->SizeGrp, 3);
    kit.Choose(f->TargetRgrp, 2);
    kit.Choose(f->PlayModeGrp, 1);
    f->WeightEdt->setText(QStringLiteral("$1F"));
    f->HeuristicsBox->item(0)->setCheckState(Qt::Checked);
    f->HeuristicsBox->item(2)->setCheckState(Qt::Checked);
    f->UpDown1->setValue(55);
    f->comforts->timer->Records().Offer("3X3 Spiral", 83000, 45, tilora::StartDistance{41, true});
    f->comforts->timer->Records().Offer("3X3 Zigzag", 83000, 45);  // a scramble, nothing counted
    f->comforts->scaling->SetOn(true);
    f->resize(900, 700);
    const QRect geometry = f->geometry();
    ProgramSettings(File()).Store(*f);
    const QString before = State();

    Restart();
    QCOMPARE(State(), before);
    QCOMPARE(kit.form->geometry(), geometry);
    QCOMPARE(kit.Board()->uselinear, true);
    QCOMPARE(kit.Board()->usecorner, true);
    QCOMPARE(kit.Board()->playmode, 1);
    QCOMPARE(kit.form->comforts->timer->Records().Find("3X3 Spiral").moves, 45);
    QCOMPARE(tilora::RecordBook::Line(kit.form->comforts->timer->Records().Find("3X3 Spiral")),
             std::string("Best 1:23, 45 moves (optimal 41)"));
    QCOMPARE(tilora::RecordBook::Line(kit.form->comforts->timer->Records().Find("3X3 Zigzag")),
             std::string("Best 1:23, 45 moves"));
    QVERIFY(kit.form->comforts->scaling->On());
    QCOMPARE(kit.Board()->tilesize, (289 + 62) / 5);  // the board grown with the window
    // The memo as a change of size leaves it, in setup mode too: the parity line.
    QCOMPARE(kit.Memo(), std::vector<std::string>{"Parity for current boardsize and target is 1"});
    // What Qt writes passes the check of the file, binary geometry and all.
    QVERIFY(tilora::ui::IsSettingsText(Contents(File()).toStdString()));
    QCOMPARE(settings->Notice(), std::string());
  }

  void firstStartIsUnchanged() {
    QVERIFY(kit.Make());
    const QString fresh = State();
    const std::vector<std::string> memo = kit.Memo();
    const QImage look = kit.form->grab().toImage();
    Restart();  // no file at all
    QCOMPARE(State(), fresh);
    QCOMPARE(kit.Memo(), memo);
    QVERIFY(kit.form->grab().toImage() == look);
    QVERIFY(!QFile::exists(File()));  // reading writes nothing
  }

  void damagedValuesFallBackOneByOne() {
    Write("[board]\nsize=9X9\ngoal=spiral\nmode=Fly\n"
          "[search]\nweight=" + QByteArray(500, '7') + "\nheuristics=Corner Tiles,Telepathy\n"
          "[scramble]\nmoves=abc\n"
          "[window]\ngeometry=@ByteArray(garbage)\n"
          "[records]\n4X4%20Standard=\"83000,45\"\n3X3%20Standard=\"-5,3\"\n2X2%20Standard=\"x,y\"\n"
          "5X5%20Standard=\"1,2,3\"\n3X3%20Zigzag=\"60000,30,31,1\"\n");
    Restart();
    const TForm1* f = kit.form.get();
    QCOMPARE(f->SizeGrp->ItemIndex(), 2);    // unreadable: the default
    QCOMPARE(f->TargetRgrp->ItemIndex(), 2);  // readable: kept
    QCOMPARE(kit.Board()->targettype, 2);
    QCOMPARE(f->PlayModeGrp->ItemIndex(), 0);
    QCOMPARE(f->WeightEdt->text(), QStringLiteral("10"));
    QCOMPARE(f->HeuristicsBox->item(2)->checkState(), Qt::Checked);
    QCOMPARE(f->HeuristicsBox->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(f->UpDown1->value(), 20);
    QCOMPARE(f->size(), QSize(820, 638));
    QVERIFY(!f->comforts->scaling->On());
    const auto& records = f->comforts->timer->Records().Entries();
    QCOMPARE(records.size(), std::size_t{1});
    QCOMPARE(records.begin()->first, std::string("4X4 Standard"));
    // Kept before the start's optimal length was: shown without it.
    QCOMPARE(tilora::RecordBook::Line(records.begin()->second), std::string("Best 1:23, 45 moves"));
    QVERIFY(kit.platform->messages.empty());
  }

  void aFileThatIsNoSettingsIsSetAside() {
    QByteArray junk;
    for (int i = 0; i < 4096; ++i) junk.append(static_cast<char>((i * 37 + 11) % 256));
    junk.prepend("[board\nsize=\"5X5\n\x00\x01");
    Write(junk);
    Restart();
    QCOMPARE(kit.form->SizeGrp->ItemIndex(), 2);
    QVERIFY(kit.TilesOnCells());
    QCOMPARE(Contents(File() + QStringLiteral(".damaged")), junk);  // the user's bytes, kept
    // Storing writes a good file again.
    kit.Choose(kit.form->SizeGrp, 1);
    ProgramSettings(File()).Store(*kit.form);
    Restart();
    QCOMPARE(kit.form->SizeGrp->ItemIndex(), 1);
  }

  // Files that are no settings file: set aside before Qt reads them, said once; the window starts
  // with its defaults, and what it stores on closing never touches the file set aside.
  void filesThatAreNoSettings_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");
    QTest::newRow("FIFO") << "fifo" << "is not a regular file";
    QTest::newRow("folder") << "folder" << "is not a regular file";
    QTest::newRow("link to a FIFO") << "link to fifo" << "is not a regular file";
    QTest::newRow("99 MB") << "99 MB" << "is larger than 1 MB";
    QTest::newRow("1 MB and a byte of text") << "1 MB + 1" << "is larger than 1 MB";
    QTest::newRow("binary garbage") << "garbage" << "is not a text file";
    QTest::newRow("a NUL in settings") << "nul" << "is not a text file";
    QTest::newRow("Latin-1 text") << "latin1" << "is not a text file";
    QTest::newRow("unreadable") << "unreadable" << "could not be read (Permission denied)";
  }

  void filesThatAreNoSettings() {
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    if (kind == "unreadable" && ::geteuid() == 0) QSKIP("root reads every file");
    const QString file = File();
    const QString aside = file + QStringLiteral(".damaged");
    const QByteArray path = QFile::encodeName(file);
    QByteArray bytes;
    if (kind == "fifo") {
      QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (kind == "folder") {
      QVERIFY(QDir().mkdir(file));
    } else if (kind == "link to fifo") {
      const QByteArray fifo = QFile::encodeName(dir->filePath(QStringLiteral("pipe")));
      QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
      QCOMPARE(::symlink(fifo.constData(), path.constData()), 0);
    } else if (kind == "99 MB") {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(99LL * 1024 * 1024));
    } else {
      if (kind == "1 MB + 1") bytes = "[board]\nsize=3X3\n" + QByteArray(1024 * 1024, ';');
      if (kind == "garbage") bytes = Junk();
      if (kind == "nul") bytes = QByteArray("[board]\nsize=3X3\0\n", 18);
      if (kind == "latin1") bytes = "[search]\nweight=\xe9t\xe9\n";
      if (kind == "unreadable") bytes = "[board]\nsize=3X3\n";
      Write(bytes);
      if (kind == "unreadable") QVERIFY(QFile::setPermissions(file, {}));
    }
    const QString before = Kind(file);
    const qint64 size = QFileInfo(file).size();
    Restart();
    QCOMPARE(QString::fromStdString(settings->Notice()),
             QStringLiteral("The settings file %1 %2; it has been set aside as %3, and Tilora starts with its "
                            "default settings.")
                 .arg(file, fault, aside));
    QCOMPARE(Kind(file), QStringLiteral("none"));
    QCOMPARE(Kind(aside), before);
    QCOMPARE(kit.form->SizeGrp->ItemIndex(), 2);
    QCOMPARE(kit.form->geometry(), QRect(131, 82, 820, 638));
    // The window closes: a good file is written anew; the one set aside stays as it was.
    kit.Choose(kit.form->SizeGrp, 1);
    settings->Store(*kit.form);
    QVERIFY(tilora::ui::IsSettingsText(Contents(file).toStdString()));
    QCOMPARE(Kind(aside), before);
    QCOMPARE(QFileInfo(aside).size(), size);
    if (kind == "unreadable") QVERIFY(QFile::setPermissions(aside, QFile::ReadOwner | QFile::WriteOwner));
    if (!bytes.isEmpty()) QCOMPARE(Contents(aside), bytes);
    // Said once: the next start reads the new file.
    Restart();
    QCOMPARE(settings->Notice(), std::string());
    QCOMPARE(kit.form->SizeGrp->ItemIndex(), 1);
  }

  void earlierSetAsideFilesAreKept() {
    const QString aside = File() + QStringLiteral(".damaged");
    const auto put = [](const QString& name, const QByteArray& bytes) {
      QFile f(name);
      return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QVERIFY(put(aside, "first"));
    Write(Junk());
    Restart();
    QCOMPARE(Contents(aside), QByteArray("first"));
    QCOMPARE(Contents(aside + QStringLiteral(".2")), Junk());
    QVERIFY(settings->Notice().find("set aside as " + aside.toStdString() + ".2,") != std::string::npos);
    // Every name taken: the file stays as it is, and nothing is read from it or written over it.
    for (int n = 3; n <= 9; ++n) QVERIFY(put(aside + QStringLiteral(".%1").arg(n), QByteArray::number(n)));
    const QByteArray last = Junk() + "last";
    Write(last);
    Restart();
    QCOMPARE(QString::fromStdString(settings->Notice()),
             QStringLiteral("The settings file %1 is not a text file and could not be set aside (tilora.ini.damaged "
                            "to tilora.ini.damaged.9 are all taken); Tilora starts with its default settings and "
                            "leaves the file as it is.")
                 .arg(File()));
    QCOMPARE(kit.form->SizeGrp->ItemIndex(), 2);
    kit.Choose(kit.form->SizeGrp, 1);
    kit.form->comforts->timer->Records().Offer("3X3 Standard", 1000, 5);
    settings->Store(*kit.form);
    settings->StoreRecords(kit.form->comforts->timer->Records());
    settings->Clear();
    QCOMPARE(Contents(File()), last);
    QCOMPARE(Contents(aside), QByteArray("first"));
    QCOMPARE(Contents(aside + QStringLiteral(".2")), Junk());
    for (int n = 3; n <= 9; ++n) QCOMPARE(Contents(aside + QStringLiteral(".%1").arg(n)), QByteArray::number(n));
  }

  void settingsText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ini with CR LF and tab") << QByteArray("[board]\r\nsize=\t4X4\n") << true;
    QTest::newRow("UTF-8") << QByteArray("weight=\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80") << true;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[board]") << true;
    // Qt writes these as they are when a value holds them.
    QTest::newRow("DEL and a C1 control") << QByteArray("weight=\x7f\xc2\x85") << true;
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << false;
    QTest::newRow("C0 control") << QByteArray("a\x01") << false;
    QTest::newRow("escape") << QByteArray("\x1b[31m") << false;
    QTest::newRow("form feed") << QByteArray("\f") << false;
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << false;
    QTest::newRow("lone continuation byte") << QByteArray("\x80") << false;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("beyond Unicode") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("cut short at the end") << QByteArray("a\xe2\x82") << false;
    QTest::newRow("five-byte form") << QByteArray("\xf8\x88\x80\x80\x80") << false;
  }

  void settingsText() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    QCOMPARE(tilora::ui::IsSettingsText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))),
             text);
  }

  // A kept geometry is used only as the rules of the window's size and the screen allow; what is
  // stored next is the geometry the window took.
  void keptGeometries_data() {
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("scaling");
    QTest::addColumn<QRect>("geometry");  // an empty size: the window's least size
    QTest::newRow("as kept") << SavedGeometry(200, 150, 1099, 849) << false << QRect(200, 150, 900, 700);
    QTest::newRow("2,000,000,000 square") << SavedGeometry(0, 0, 1999999999, 1999999999) << false
                                          << QRect(131, 82, 820, 638);
    QTest::newRow("negative size") << SavedGeometry(500, 500, 100, 100) << false << QRect(131, 82, 820, 638);
    QTest::newRow("1x1") << SavedGeometry(300, 200, 300, 200) << false << QRect(300, 200, 820, 638);
    QTest::newRow("1x1, switch on") << SavedGeometry(300, 200, 300, 200) << true << QRect(300, 200, 0, 0);
    QTest::newRow("off every screen") << SavedGeometry(5000, 4000, 5899, 4699) << false << QRect(700, 500, 900, 700);
    QTest::newRow("larger than the screen") << SavedGeometry(0, 0, 2999, 1999) << false << QRect(0, 24, 1600, 1176);
  }

  void keptGeometries() {
    QFETCH(QByteArray, saved);
    QFETCH(bool, scaling);
    QFETCH(QRect, geometry);
    SetGeometry(saved, scaling);
    Restart();
    TForm1* f = kit.form.get();
    if (geometry.isEmpty()) geometry.setSize(f->comforts->scaling->LeastWindow());
    QCOMPARE(f->geometry(), geometry);
    QVERIFY(f->screen()->availableGeometry().contains(f->frameGeometry()));
    QVERIFY(f->windowHandle()->isExposed());
    QVERIFY(f->width() >= f->minimumWidth() && f->height() >= f->minimumHeight());
    settings->Store(*f);
    QCOMPARE(StoredGeometry(), std::optional(f->geometry()));
  }

  void clearForgetsEverything() {
    QVERIFY(kit.Make());
    kit.Choose(kit.form->SizeGrp, 0);
    kit.form->comforts->timer->Records().Offer("2X2 Standard", 1000, 1);
    ProgramSettings(File()).Store(*kit.form);
    ProgramSettings(File()).Clear();
    Restart();
    QCOMPARE(kit.form->SizeGrp->ItemIndex(), 2);
    QVERIFY(kit.form->comforts->timer->Records().Entries().empty());
  }

  // The tests' own config folder stands in for the user's (set for every test program).
  void testsNeverTouchTheUsersSettings() {
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    if (home.isEmpty()) QSKIP("run through ctest, which gives every test program a config folder of its own");
    QVERIFY(ProgramSettings().FileName().startsWith(QDir(QString::fromLocal8Bit(home)).absolutePath()));
  }
};

// A screen large enough for every window these tests keep (the offscreen platform's own is 800
// pixels wide, less than the window's default size).
int main(int argc, char** argv) {
  QTemporaryDir screens;
  UseOffscreenScreens(screens.path(), {QRect(0, 0, 1600, 1200)});
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  SettingsTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "test_settings.moc"
