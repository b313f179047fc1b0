// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the window's scroll bars. The style Qt picks without a desktop (Fusion) paints the
// thumb lighter than its groove, so a thumb that fills most of the groove reads as a small dark
// thumb at the other end: the introduction's bar looked inverted and tiny. This style paints the
// groove and the arrows as the base style does and the thumb in a clearly darker tone.
#pragma once

#include <QProxyStyle>

class QAbstractScrollArea;

class TScrollBarStyle : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

namespace tilora::ui {

// Gives both scroll bars of a scroll area the clear thumb (one style object for the program).
void UseClearScrollBars(QAbstractScrollArea* area);

}  // namespace tilora::ui
