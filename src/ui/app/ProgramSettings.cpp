// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/ProgramSettings.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStandardPaths>
#include <QWidget>

#include "play/Layouts.h"
#include "play/Records.h"
#include "ui/app/ProgramWindow.h"
#include "ui/app/SettingsFile.h"
#include "ui/app/WindowPlacement.h"
#include "ui/widgets/Controls.h"

namespace tilora::ui {

namespace {

const QString kSize = QStringLiteral("board/size");
const QString kGoal = QStringLiteral("board/goal");
const QString kMode = QStringLiteral("board/mode");
const QString kWeight = QStringLiteral("search/weight");
const QString kHeuristics = QStringLiteral("search/heuristics");
const QString kScramble = QStringLiteral("scramble/moves");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kRecords = QStringLiteral("records");
const QString kModes[] = {QStringLiteral("Play"), QStringLiteral("Setup")};

// A weight as the user may have typed it: short and printable.
bool PlausibleWeight(const QString& w) {
  if (w.size() > 40) return false;
  for (const QChar c : w)
    if (!c.isPrint()) return false;
  return true;
}

// Opens the window on a screen: at its kept geometry where that is sane, else where and as
// large as it opens; grown to its least size, shrunk to the screen and moved onto it.
void PlaceOnScreen(ProgramWindow& window, const std::optional<KeptGeometry>& kept) {
  QWidget& form = window.Widget();
  PlacementCase c;
  c.screens = ScreenAreas();
  if (kept) c.kept = kept->client;
  c.frame = FrameOf(form);
  c.standard = kWindowClient;
  c.standardframe = kWindowCorner;
  c.least = window.LeastSize();
  c.scaling = window.ScalesBoard();
  const Placement p = PlaceWindow(c);
  form.setMinimumSize(p.minimum);
  if (kept) {
    form.setGeometry(p.client);
    Qt::WindowStates state = form.windowState();
    if (kept->maximized) state |= Qt::WindowMaximized;
    if (kept->fullscreen) state |= Qt::WindowFullScreen;
    form.setWindowState(state);
  } else {
    // As the window opens without settings: its frame's corner placed, the client sized.
    form.move(p.client.topLeft() - QPoint(c.frame.left(), c.frame.top()));
    form.resize(p.client.size());
  }
}

}  // namespace

QString ProgramSettings::UserFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tilora/tilora.ini");
}

ProgramSettings::ProgramSettings() : ProgramSettings(UserFile()) {}

ProgramSettings::ProgramSettings(const QString& file) : file_(file) { Open(); }

void ProgramSettings::Open() {
  const std::string path = QFile::encodeName(file_).toStdString();
  SettingsFileCheck check = CheckSettingsFile(path);
  if (check.state != SettingsFileCheck::State::Unusable) {
    settings_ = std::make_unique<QSettings>(file_, QSettings::IniFormat);
    // Text that Qt still cannot read as settings is set aside as well, so writing starts afresh.
    if (settings_->status() == QSettings::FormatError) {
      settings_.reset();
      check = SetAsideSettingsFile(path, "does not read as settings");
      if (check.state != SettingsFileCheck::State::Unusable)
        settings_ = std::make_unique<QSettings>(file_, QSettings::IniFormat);
    }
  }
  notice_ = check.Message(path);
}

void ProgramSettings::Clear() {
  if (!settings_) return;
  settings_->clear();
  settings_->sync();
}

void ProgramSettings::Restore(ProgramWindow& window) {
  if (!settings_) {
    PlaceOnScreen(window, std::nullopt);
    return;
  }
  const OptionControls controls = window.Options();
  QSettings& s = *settings_;
  const std::optional<KeptGeometry> kept = ReadKeptGeometry(s.value(kGeometry).toByteArray());

  const int size = SizeIndexOf(FindBoardSize(s.value(kSize).toString().toStdString()));
  if (size >= 0) controls.size->SetItemIndex(size);
  const int goal = FindGoal(s.value(kGoal).toString().toStdString());
  if (goal >= 0) controls.goal->SetItemIndex(goal);
  const QString mode = s.value(kMode).toString();
  for (int m = 0; m < 2; ++m)
    if (mode == kModes[m]) controls.mode->SetItemIndex(m);
  if (s.contains(kWeight)) {
    const QString w = s.value(kWeight).toString();
    if (PlausibleWeight(w)) controls.weight->setText(w);
  }
  if (s.contains(kHeuristics)) {
    // Written as one text; a hand-edited file may hold an unquoted list, which reads as several.
    const QStringList names =
        s.value(kHeuristics).toStringList().join(QLatin1Char(',')).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < controls.heuristics->count(); ++i) {
      QListWidgetItem* item = controls.heuristics->item(i);
      item->setCheckState(names.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
  }
  bool ok = false;
  const int moves = s.value(kScramble).toInt(&ok);
  if (ok && moves >= controls.scramble->minimum() && moves <= controls.scramble->maximum()) controls.scramble->setValue(moves);

  RecordBook& records = window.Records();
  s.beginGroup(kRecords);
  for (const QString& key : s.childKeys())
    records.RestoreText(key.toStdString(), s.value(key).toStringList().join(QLatin1Char(',')).toStdString());
  s.endGroup();

  window.RestoreFeatures(s);
  PlaceOnScreen(window, kept);
  // The board the controls now ask for, as a change of size builds it.
  for (const QString& key : {kSize, kGoal, kMode, kHeuristics})
    if (s.contains(key)) {
      window.BuildBoard();
      break;
    }
}

void ProgramSettings::Store(ProgramWindow& window) {
  if (!settings_) return;
  QSettings& s = *settings_;
  const OptionControls controls = window.Options();
  s.setValue(kGeometry, window.Widget().saveGeometry());
  const int size = controls.size->ItemIndex();
  if (size >= 0 && size < static_cast<int>(std::size(kBoardSizes)))
    s.setValue(kSize, QString::fromLatin1(kBoardSizes[size].name));
  const int goal = controls.goal->ItemIndex();
  if (goal >= 0 && goal < static_cast<int>(std::size(kGoalNames)))
    s.setValue(kGoal, QString::fromLatin1(kGoalNames[goal]));
  const int mode = controls.mode->ItemIndex();
  if (mode == 0 || mode == 1) s.setValue(kMode, kModes[mode]);
  s.setValue(kWeight, controls.weight->text());
  QStringList checked;
  for (int i = 0; i < controls.heuristics->count(); ++i)
    if (controls.heuristics->item(i)->checkState() == Qt::Checked) checked << controls.heuristics->item(i)->text();
  s.setValue(kHeuristics, checked.join(QLatin1Char(',')));
  s.setValue(kScramble, controls.scramble->value());
  window.StoreFeatures(s);
  StoreRecords(window.Records());
}

void ProgramSettings::StoreRecords(const RecordBook& records) {
  if (!settings_) return;
  QSettings& s = *settings_;
  s.remove(kRecords);
  s.beginGroup(kRecords);
  for (const auto& [key, best] : records.Entries())
    if (best.Has()) s.setValue(QString::fromStdString(key), QString::fromStdString(RecordBook::EntryText(best)));
  s.endGroup();
  s.sync();
}

}  // namespace tilora::ui
