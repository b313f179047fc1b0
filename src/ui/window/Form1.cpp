// SPDX-License-Identifier: GPL-3.0-or-later
// The window's construction: every control with its place, size, text and settings, the
// resizing rule, the link line, the guard around handlers and the closing of the window.
#include "ui/window/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QResizeEvent>
#include <QStyle>
#include <QUrl>
#include <exception>

#include "solver/SolveCase.h"
#include "ui/features/Comforts.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/widgets/PageArea.h"
#include "ui/widgets/PasteGuard.h"
#include "ui/widgets/ScrollBarStyle.h"
#include "ui/window/IntroText.h"

using tilora::ui::NarrowToFit;
using tilora::ui::SansFont;

#ifndef TILORA_GUIDE_DOCDIR
#define TILORA_GUIDE_DOCDIR "share/doc/Tilora"
#endif

TForm1* Form1 = nullptr;

namespace {

QPushButton* MakeButton(QWidget* parent, const QString& text, int left, int top, int width, int height) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(left, top, width, height);
  b->setAutoDefault(false);
  NarrowToFit(b, text, width - 10);
  return b;
}

// A label keeps its place; a single-line one grows to the right and a wrapping one downwards
// when the text needs more room than the layout gives it.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  bool wrap = false) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(wrap);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setGeometry(left, top, width, height);
  return l;
}

void FitLabel(QLabel* l) {
  if (l->wordWrap()) {
    const int h = l->heightForWidth(l->width());
    if (h > l->height()) l->resize(l->width(), h);
  } else {
    const int w = l->fontMetrics().horizontalAdvance(l->text()) + 2;
    if (w > l->width()) l->resize(w, l->height());
    const int h = l->fontMetrics().height();
    if (h > l->height()) l->resize(l->width(), h);
  }
}

}  // namespace

TForm1::MessageGate::MessageGate(TForm1& form) : form_(form), inner_(&tilora::CurrentPlatform()) {
  tilora::SetPlatform(this);
}

TForm1::MessageGate::~MessageGate() {
  if (&tilora::CurrentPlatform() == this) tilora::SetPlatform(inner_);
}

void TForm1::MessageGate::ShowMessage(const std::string& text) {
  if (form_.Closing()) return;
  form_.events.Message(text);
  inner_->ShowMessage(text);
}

bool TForm1::MessageGate::AskText(const std::string& prompt, std::string& text) {
  return !form_.Closing() && inner_->AskText(prompt, text);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent), gate_(*this) {
  setWindowTitle(QStringLiteral("Tilora - V 3.2"));
  setFont(SansFont(11));
  move(kLeft, kTop);
  resize(kClientWidth, kClientHeight);
  CreateControls();
  ConnectHandlers();
  LayOutWindow();
  defertimer_.SetSingleShot(true);
  defertimer_.SetInterval(1);
  defertimer_.OnTimeout([this] { RunDeferred(); });
  // Key preview: every character key typed anywhere in the window reaches FormKeyPress first.
  qApp->installEventFilter(this);
  comforts = std::make_unique<tilora::ui::Comforts>(*this);
  // After the features' own handlers: the board a new size makes takes the keyboard focus by now.
  QObject::connect(&events, &tilora::ui::PlayEvents::positionReplaced, this, [this](tilora::ui::PositionChange why) {
    if (why == tilora::ui::PositionChange::NewSize) ChainFocus();
  });
  FormCreate();
}

TForm1::~TForm1() {
  qApp->removeEventFilter(this);
  comforts.reset();
  if (busy_) QApplication::restoreOverrideCursor();
  defertimer_.Stop();
  pending_.clear();
  delete board;
  board = nullptr;
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateControls() {
  // The page control stands in an area that scrolls only when the window is smaller than the
  // pages need; it fills the area otherwise.
  pagearea_ = new tilora::ui::PageScroller(this);
  pagearea_->setGeometry(0, 0, kClientWidth, kClientHeight - kLinkHeight);
  fstoptim = new tilora::ui::PageControl(pagearea_);
  fstoptim->setGeometry(0, 0, kClientWidth, kClientHeight - kLinkHeight);
  CreateIntroTab();
  CreatePlayTab();
  fstoptim->setCurrentIndex(0);
  pagearea_->setWidget(fstoptim);
  fstoptim->setAutoFillBackground(false);  // painted as it was, by the window behind it

  StaticText1 = new TStaticText(this);
  StaticText1->setText(QStringLiteral("Tilora - sliding-tile puzzle and solver - user guide"));
  StaticText1->setAlignment(Qt::AlignCenter);
  QFont f = SansFont(13);
  f.setUnderline(true);
  StaticText1->setFont(f);
  QPalette pal = StaticText1->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
  StaticText1->setPalette(pal);
  StaticText1->setCursor(Qt::PointingHandCursor);
}

void TForm1::CreateIntroTab() {
  TabSheet1 = new QWidget;
  TabSheet1->setFont(SansFont(13));
  fstoptim->addTab(TabSheet1, QStringLiteral("Introduction"));

  RichEdit1 = new TPlainRichEdit(TabSheet1);
  RichEdit1->setGeometry(32, 16, 713, 553);
  RichEdit1->setAcceptRichText(false);
  RichEdit1->setPlainText(QString::fromUtf8(tilora::ui::IntroText()));
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tilora::ui::UseClearScrollBars(RichEdit1);
}

void TForm1::CreatePlayTab() {
  TabSheet2 = new QWidget;
  fstoptim->addTab(TabSheet2, QStringLiteral("Play"));

  // The board's template: never shown; the board takes its parent, place, width, colour and
  // font (the font of the tile numbers).
  Panel1 = new QLabel(QStringLiteral("Panel1"), TabSheet2);
  Panel1->setGeometry(336, 8, 289, 289);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameShape(QFrame::NoFrame);
  Panel1->setAutoFillBackground(true);
  QPalette lime = Panel1->palette();
  lime.setColor(QPalette::Window, QColor(0, 255, 0));
  Panel1->setPalette(lime);
  Panel1->setFont(SansFont(16, true));
  Panel1->hide();

  Memo1 = new TPlainMemo(TabSheet2);
  Memo1->setObjectName(QStringLiteral("Memo1"));  // it follows a board that grows (PlayTabPlaces.h)
  Memo1->setGeometry(336, 312, 441, 225);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Long lines (a long solution's steps) wrap at the memo's edge; it has no horizontal bar.
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab and Shift+Tab move the focus on, as everywhere else in the window; the box stays
  // editable.
  Memo1->setTabChangesFocus(true);
  tilora::ui::UseClearScrollBars(Memo1);

  MoveEdt = new QLineEdit(QStringLiteral("0"), TabSheet2);
  MoveEdt->setGeometry(280, 504, 41, 32);
  MoveEdt->setReadOnly(true);
  MoveEdt->setFont(SansFont(19));

  SolveBtn = MakeButton(TabSheet2, QStringLiteral("Solve it "), 16, 456, 137, 25);
  CancelBtn = MakeButton(TabSheet2, QStringLiteral("Cancel"), 168, 456, 137, 25);
  CancelBtn->hide();

  CreateButtonGroup();

  ClearStatsBtn = MakeButton(TabSheet2, QStringLiteral("Clear statistics display"), 656, 272, 121, 25);
  ClearStatsBtn->setObjectName(QStringLiteral("ClearStatsBtn"));

  SolvedPanel = new QFrame(TabSheet2);
  SolvedPanel->setGeometry(16, 488, 209, 57);
  SolvedPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ReplayBtn = MakeButton(SolvedPanel, QStringLiteral("Replay (1 move per click)"), 16, 16, 177, 25);
  SolvedPanel->hide();

  Label1 = MakeLabel(TabSheet2, QStringLiteral("Moves"), 280, 480, 41, 16);
  Label1->setFont(SansFont(13));
  FitLabel(Label1);
}

void TForm1::CreateButtonGroup() {
  BtnGroup = new QGroupBox(TabSheet2);
  BtnGroup->setGeometry(8, 8, 313, 441);

  QStringList sizes, goals;
  for (const tilora::TBoardSize& size : tilora::kBoardSizes) sizes << QString::fromLatin1(size.name);
  for (const char* goal : tilora::kGoalNames) goals << QString::fromLatin1(goal);
  SizeGrp = new TRadioGroup(BtnGroup, QStringLiteral("Board size"), sizes);
  SizeGrp->setGeometry(16, 16, 113, 129);
  SizeGrp->SetItemIndex(2);

  ResetBtn = MakeButton(BtnGroup, QStringLiteral("Reset"), 16, 224, 113, 25);
  ScrambleBtn = MakeButton(BtnGroup, QStringLiteral("Scramble"), 16, 256, 113, 25);

  HeuristicsBox = new QListWidget(BtnGroup);
  HeuristicsBox->setGeometry(16, 312, 121, 57);
  HeuristicsBox->setUniformItemSizes(true);
  for (const char* text : tilora::kHeuristicNames) {
    auto* item = new QListWidgetItem(QString::fromLatin1(text), HeuristicsBox);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(100, 13));
  }

  // One spin box is both the count's edit box and its up-down spinner: it holds whatever is
  // typed to 1 to 100, steps by 1 with the arrows and stops at the ends.
  ScrambleEdt = new QSpinBox(BtnGroup);
  ScrambleEdt->setGeometry(136, 258, 25 + 16, 21);
  ScrambleEdt->setRange(1, 100);
  ScrambleEdt->setSingleStep(1);
  ScrambleEdt->setWrapping(false);
  ScrambleEdt->setValue(20);
  NarrowToFit(ScrambleEdt, QStringLiteral("100"), 25 - 6);
  UpDown1 = ScrambleEdt;

  WeightEdt = new TStartShownEdit(QStringLiteral("10"), BtnGroup);
  WeightEdt->setGeometry(261, 320, 28, 21);
  WeightEdt->setToolTip(QStringLiteral("Higher=Quicker but more moves"));

  TargetRgrp = new TRadioGroup(BtnGroup, QStringLiteral("Goal pattern"), goals);
  TargetRgrp->setGeometry(152, 16, 129, 129);
  TargetRgrp->SetItemIndex(0);

  PlayModeGrp = new TRadioGroup(BtnGroup, QStringLiteral("Manual play mode"),
                                {QStringLiteral("Play (click tile to be moved)"),
                                 QStringLiteral("Setup (click && drag tile to exchange with another)")});
  PlayModeGrp->setGeometry(16, 152, 265, 57);
  PlayModeGrp->SetItemIndex(0);

  StartOverBtn = MakeButton(BtnGroup, QStringLiteral("Back to starting position"), 16, 392, 177, 25);

  Label2 = MakeLabel(BtnGroup, QStringLiteral("Additional Heuristics"), 16, 296, 95, 13);
  FitLabel(Label2);
  Label3 = MakeLabel(BtnGroup,
                     QStringLiteral("Weight for distance to solution (Higher value = faster, but likely more moves)"),
                     160, 304, 95, 52, true);
  Label3->setToolTip(QStringLiteral("High Wieght= Quicker but more moves"));
  FitLabel(Label3);
  Label4 = MakeLabel(BtnGroup, QStringLiteral("random moves"), 184, 260, 90, 16);
  Label4->setFont(SansFont(13));
  FitLabel(Label4);
}

void TForm1::ConnectHandlers() {
  // A choice that waits in the command queue is the item clicked, not whatever the group shows
  // when its turn comes (a pasted layout selects its own size meanwhile, say).
  const auto choice = [this](TRadioGroup* group, void (TForm1::*handler)()) {
    group->OnClick = [this, group, handler] {
      const int item = group->ItemIndex();
      Command([this, group, handler, item] {
        group->SetItemIndex(item);
        (this->*handler)();
      });
    };
  };
  choice(SizeGrp, &TForm1::SizeGrpClick);
  choice(TargetRgrp, &TForm1::TargetRgrpClick);
  choice(PlayModeGrp, &TForm1::PlayModeGrpClick);
  // The features hear of every item PlayModeGrp comes to show, chosen or set from code.
  for (int i = 0; i < PlayModeGrp->ItemCount(); ++i)
    QObject::connect(PlayModeGrp->Button(i), &QRadioButton::toggled, this, [this](bool on) {
      if (on) events.PlayModeChosen();
    });
  QObject::connect(HeuristicsBox, &QListWidget::itemChanged, this,
                   [this](QListWidgetItem*) { Guard([this] { HeuristicsBoxClick(); }); });
  QObject::connect(ScrambleBtn, &QPushButton::clicked, this, [this] { Command([this] { ScrambleBtnClick(); }); });
  QObject::connect(ResetBtn, &QPushButton::clicked, this, [this] { Command([this] { ResetBtnClick(); }); });
  QObject::connect(StartOverBtn, &QPushButton::clicked, this,
                   [this] { Command([this] { StartOverBtnClick(); }); });
  QObject::connect(SolveBtn, &QPushButton::clicked, this, [this] { Command([this] { SolveBtnClick(); }); });
  QObject::connect(ReplayBtn, &QPushButton::clicked, this, [this] { Command([this] { ReplayBtnClick(); }); });
  QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { Guard([this] { CancelBtnClick(); }); });
  QObject::connect(ClearStatsBtn, &QPushButton::clicked, this,
                   [this] { Guard([this] { ClearStatsBtnClick(); }); });
  StaticText1->OnClick = [this] { Guard([this] { StaticText1Click(); }); };
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutWindow();
}

// The page control fills the window above the link line; the link line keeps the full width at
// the bottom; everything on the pages keeps its place.
void TForm1::LayOutWindow() {
  if (!fstoptim || !StaticText1) return;
  const int w = width();
  const int h = height();
  const int linktop = std::max(0, h - kLinkHeight);
  pagearea_->setGeometry(0, 0, w, linktop);
  pagearea_->Fit();
  StaticText1->setGeometry(0, linktop, w, std::min(h, kLinkHeight));
}

QWidget* TForm1::AddPage(const QString& caption) {
  auto* page = new QWidget;
  fstoptim->addTab(page, caption);
  return page;
}

void TForm1::ChainFocus() {
  QWidget* previous = ReplayBtn;
  auto chain = [&previous](QWidget* w) {
    if (!w || w->focusPolicy() == Qt::NoFocus) return;
    QWidget::setTabOrder(previous, w);
    previous = w;
  };
  chain(board);
  for (const tilora::ui::PlayTabPlace& p : tilora::ui::kPlayTabPlaces)
    chain(tilora::ui::PlacedControl(TabSheet2, p.name));
}

void TForm1::SetLeastPages(const QSize& least) {
  if (fstoptim->minimumSize() == least) return;
  fstoptim->setMinimumSize(least);
  LayOutWindow();
}

// Closing during a search, a slide or a replay: the search is cancelled as Cancel would do, no
// further solution move is played, no message is shown and nothing held back runs. The window
// is only hidden here; the handlers still on the stack unwind and the event loop then ends.
void TForm1::closeEvent(QCloseEvent* event) {
  closing_ = true;
  pending_.clear();
  defertimer_.Stop();
  if (board) {
    board->Tag = 1;
    board->stopplaying = true;
  }
  events.Closed();
  event->accept();
}

void TForm1::Guard(const std::function<void()>& handler) {
  if (closing_) return;
  try {
    handler();
  } catch (const std::exception& e) {
    tilora::ShowMessage(e.what());
  } catch (...) {
    tilora::ShowMessage("Unexpected error");
  }
}

QStringList TForm1::GuideCandidates() {
  QStringList where;
  // Installed: the guide sits in the documentation folder beside the program's prefix.
  where << QDir(QCoreApplication::applicationDirPath())
               .absoluteFilePath(QStringLiteral("../" TILORA_GUIDE_DOCDIR "/guide.html"));
#ifdef TILORA_GUIDE_SOURCE
  // Run from a build tree: the guide of the source tree it was built from.
  where << QStringLiteral(TILORA_GUIDE_SOURCE);
#endif
  return where;
}

void TForm1::StaticText1Click() {
  const QStringList candidates = GuideCandidates();
  QString path;
  for (const QString& c : candidates)
    if (QFileInfo::exists(c)) {
      path = QFileInfo(c).absoluteFilePath();
      break;
    }
  if (path.isEmpty()) {
    tilora::ShowMessage("The user guide was not found; it belongs at " +
                        QFileInfo(candidates.value(0)).absoluteFilePath().toStdString());
    return;
  }
  // The desktop's URL launcher (xdg-open) opens the page, on a process of its own, so the window
  // never waits for it. Qt's own launcher reports success once xdg-open has started, also when
  // it then finds no browser; the launcher's exit status tells. Without one that works, the user
  // is told where the guide is, to open it by hand.
  const std::string failed =
      "The user guide could not be opened: no program to open web pages was found. Open it in a web browser: " +
      path.toStdString();
  auto* opener = new QProcess(this);
  opener->setProgram(guideopener);
  opener->setArguments({QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
  opener->setStandardInputFile(QProcess::nullDevice());
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // A program that cannot be started ends with FailedToStart and no finished signal; every other
  // ending comes through finished.
  QObject::connect(opener, &QProcess::errorOccurred, this, [this, opener, failed](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    opener->deleteLater();
    Guard([&failed] { tilora::ShowMessage(failed); });
  });
  QObject::connect(opener, &QProcess::finished, this,
                   [this, opener, failed](int code, QProcess::ExitStatus status) {
                     opener->deleteLater();
                     if (status != QProcess::NormalExit || code != 0) Guard([&failed] { tilora::ShowMessage(failed); });
                   });
  opener->start();
}
