// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the program's start sees it: its option controls, its records and the features'
// settings, and the one window the program makes.
#include <QSettings>

#include "ui/features/Comforts.h"
#include "ui/window/Form1.h"
#include "ui/window/MainWindow.h"

QWidget& TForm1::Widget() { return *this; }

tilora::ui::OptionControls TForm1::Options() {
  return {SizeGrp, TargetRgrp, PlayModeGrp, WeightEdt, HeuristicsBox, UpDown1};
}

void TForm1::BuildBoard() { SizeGrpClick(); }

void TForm1::SelectGoal(int index) {
  TargetRgrp->SetItemIndex(index);
  TargetRgrpClick();
}

bool TForm1::TakeLayout(const std::string& text) { return comforts->layouts->TakeNow(text); }

tilora::RecordBook& TForm1::Records() { return comforts->timer->Records(); }

void TForm1::OnRecord(std::function<void()> made) { comforts->timer->OnRecord = std::move(made); }

void TForm1::RestoreFeatures(QSettings& settings) { comforts->Restore(settings); }

void TForm1::StoreFeatures(QSettings& settings) { comforts->Store(settings); }

bool TForm1::ResumeGame() { return comforts->keeper->Restore(tilora::ui::GameKeeper::DefaultPath()); }

void TForm1::KeepGame() { comforts->keeper->Save(tilora::ui::GameKeeper::DefaultPath()); }

void TForm1::ForgetGame() { tilora::ui::GameKeeper::Forget(tilora::ui::GameKeeper::DefaultPath()); }

QSize TForm1::LeastSize() const { return comforts->scaling->LeastWindow(); }

bool TForm1::ScalesBoard() const { return comforts->scaling->On(); }

namespace tilora::ui {

std::unique_ptr<ProgramWindow> MakeMainWindow() {
  auto form = std::make_unique<TForm1>();
  Form1 = form.get();
  return form;
}

}  // namespace tilora::ui
