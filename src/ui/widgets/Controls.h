// SPDX-License-Identifier: GPL-3.0-or-later
// Small controls of the main window that Qt does not have as such: a radio group (a captioned
// box of radio buttons with one item index), a clickable static text for the link line, and the
// font helpers that give every control its pixel height and keep its text inside its bounds.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <functional>
#include <vector>

// A captioned box of radio buttons laid out in one column, evenly spread over the box below
// its caption. OnClick runs when the user selects another item (mouse or arrow keys); setting
// ItemIndex from code runs nothing.
class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(QWidget* parent, const QString& caption, const QStringList& items);

  int ItemIndex() const;
  void SetItemIndex(int index);
  // No item chosen (the group's OnClick is not raised).
  void ClearSelection();
  int ItemCount() const { return static_cast<int>(buttons_.size()); }
  // The item's text as given, a doubled ampersand included (it shows as one).
  QString ItemText(int index) const;
  QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

  std::function<void()> OnClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();
  QButtonGroup group_;
  std::vector<QRadioButton*> buttons_;
  QStringList items_;
};

// A one-line text that runs OnClick when clicked with the left button.
class TStaticText : public QLabel {
 public:
  explicit TStaticText(QWidget* parent);
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A one-line edit box narrower than some of the texts it may hold ("0x1F"): whenever it does
// not have the focus it shows the start of its text, not the end where typing or setText left
// the cursor. When the focus comes back other than by a click or by Tab (the window made active
// again, setFocus), the cursor is back where the typing left it.
class TStartShownEdit : public QLineEdit {
 public:
  TStartShownEdit(const QString& text, QWidget* parent);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int resume_ = 0;
};

namespace tilora::ui {

// The window's sans font at a pixel height (8 pt = 11, 10 pt = 13, 12 pt = 16, 14 pt = 19).
QFont SansFont(int pixels, bool bold = false);

// The layout was drawn for a narrower font than the sans font that the system provides. A
// control whose text would not fit its width gets the same font drawn narrower, down to 80%,
// never smaller in height. room is the width left for the text inside the control.
void NarrowToFit(QWidget* control, const QString& text, int room);

}  // namespace tilora::ui
