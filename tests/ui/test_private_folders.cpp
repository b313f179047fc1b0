// SPDX-License-Identifier: GPL-3.0-or-later
// The folders a window test sees: its settings file, Qt's config, cache, data and runtime
// folders and the optimal solver's cache are all in the program's private folder, none where
// the user's own would be; and the window's optimal solver uses its one-tile tables. Run by hand
// with a home of its own too (tests/common/run_by_hand.sh).
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "optimal/DatabaseFile.h"
#include "TestFolders.h"
#include "ui/app/ProgramSettings.h"

class PrivateFoldersTest : public QObject {
  Q_OBJECT

  // Inside the private folder, and in none of the folders the user's home gives by default.
  static void Private(const QString& path) {
    const QDir private_(QString::fromLocal8Bit(tilora::test::PrivateRoot()));
    QVERIFY2(private_.exists() && !private_.isRoot(), tilora::test::PrivateRoot());
    const QString root = private_.canonicalPath() + "/";
    const QString home = QString::fromLocal8Bit(tilora::test::UserHome());
    QVERIFY2(!path.isEmpty(), "no folder");
    // The folder need not exist yet; the longest part of it that does is compared.
    QString existing = QDir(path).absolutePath();
    while (!QDir(existing).exists()) existing = QFileInfo(existing).absolutePath();
    const QString at = QDir(path).absolutePath() + "/";
    QVERIFY2((QDir(existing).canonicalPath() + "/").startsWith(root), qPrintable(path));
    if (home.isEmpty()) return;
    for (const char* below : {"/.config/", "/.cache/", "/.local/share/", "/.local/state/"})
      QVERIFY2(!at.startsWith(QDir(home).absolutePath() + below), qPrintable(path));
  }

 private Q_SLOTS:
  void qtsFoldersArePrivate() {
    for (const auto location : {QStandardPaths::ConfigLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation,
                                QStandardPaths::GenericCacheLocation, QStandardPaths::AppDataLocation,
                                QStandardPaths::GenericDataLocation, QStandardPaths::RuntimeLocation, QStandardPaths::HomeLocation,
                                QStandardPaths::TempLocation})
      Private(QStandardPaths::writableLocation(location));
  }
  void theSettingsFileAndTheDatabaseCacheArePrivate() {
    Private(QFileInfo(tilora::ui::ProgramSettings().FileName()).absolutePath());
    Private(QString::fromStdString(tilora::optimal::DefaultCacheDir()));
  }
  void theWindowUsesItsSmallestOptimalTables() { QCOMPARE(qgetenv("TILORA_DATABASE_MB"), QByteArray("1")); }
};

QTEST_MAIN(PrivateFoldersTest)
#include "test_private_folders.moc"
