// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lab/ChartWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/lab/Charts.h"
#include "ui/play/PlayTabPlaces.h"
#include "ui/play/PlayWindow.h"

namespace tilora::ui {

// Offers a button that opens a separate window with a live chart of the searches and two save
// buttons. The window is built at the first Open and announced through the made signal, so that
// whoever listens can feed the chart; later calls only bring the same window forward.
ChartWindow::ChartWindow(PlayWindow& window) : window_(window) {
  button = MakePlacedButton(window_.PlayPage(), "ChartBtn", QStringLiteral("Chart..."));
  button->setAccessibleName(QStringLiteral("Chart of the search"));
  button->setToolTip(QStringLiteral("A window with a live chart of the searches: open list, closed set and f"));
  QObject::connect(button, &QPushButton::clicked, this, [this] { window_.Guard([this] { Open(); }); });
}

ChartWindow::~ChartWindow() { delete window; }

void ChartWindow::Open() {
  // Closing the window only hides it, so the chart and its data live on, and `window` and `chart`
  // stay valid for the next opening.
  if (!window) {
    // It has the main window as its parent, and Qt::Window still makes it a window of its own
    // instead of a panel inside it.
    window = new QWidget(window_.Pages()->window(), Qt::Window);
    window->setObjectName(QStringLiteral("ChartWindow"));
    window->setWindowTitle(QStringLiteral("Tilora - chart of the search"));
    auto* outer = new QVBoxLayout(window);
    chart = new LiveChart(window);
    outer->addWidget(chart, 1);
    auto* row = new QHBoxLayout;
    auto* png = new QPushButton(QStringLiteral("Save PNG..."), window);
    auto* svg = new QPushButton(QStringLiteral("Save SVG..."), window);
    row->addStretch(1);
    row->addWidget(png);
    row->addWidget(svg);
    outer->addLayout(row);
    QObject::connect(png, &QPushButton::clicked, this,
                     [this] { window_.Guard([this] { AskAndSaveChart(*chart, false, "tilora-search"); }); });
    QObject::connect(svg, &QPushButton::clicked, this,
                     [this] { window_.Guard([this] { AskAndSaveChart(*chart, true, "tilora-search"); }); });
    window->resize(560, 380);
    // Sent once, when the chart is complete but before it is first shown.
    Q_EMIT made(chart);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace tilora::ui
