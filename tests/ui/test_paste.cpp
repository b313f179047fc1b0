// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting into the window's two free-text boxes, the memo and the introduction: by Ctrl+V and by
// the context menu, with a clipboard that offers nothing at all (what an empty clipboard looks
// like on X11), text, an image, rich text and more text than the boxes can take at once. Each
// paste inserts the plain text or leaves the box as it was, and the box stays editable.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include "test_form_kit.h"
#include "ui/widgets/PasteGuard.h"

namespace {

enum class Way { CtrlV, ContextMenu };

// A clipboard made by the test; text is what a paste should insert (empty: nothing).
struct Clip {
  QMimeData* data;
  QString text;
};

Clip MakeClip(const QString& kind) {
  auto* m = new QMimeData;
  if (kind == QLatin1String("no format")) return {m, {}};
  if (kind == QLatin1String("text")) {
    m->setText(QStringLiteral("pasted line 1\r\npasted line 2"));
    return {m, QStringLiteral("pasted line 1\npasted line 2")};
  }
  if (kind == QLatin1String("image")) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    m->setImageData(image);
    return {m, {}};
  }
  if (kind == QLatin1String("markdown first")) {
    // Offered as markdown before plain text: the boxes take the plain text as it stands.
    m->setData(QStringLiteral("text/markdown"), "# Title **bold**");
    m->setText(QStringLiteral("# Title **bold**"));
    return {m, QStringLiteral("# Title **bold**")};
  }
  if (kind == QLatin1String("html only")) {
    m->setHtml(QStringLiteral("<b>bold</b>"));
    return {m, {}};
  }
  if (kind == QLatin1String("empty text")) {
    m->setText(QString());
    return {m, {}};
  }
  if (kind == QLatin1String("too many characters")) {
    // Short lines, one character more in all than a paste may insert.
    QString many;
    while (many.size() <= tilora::ui::kMaxPasteChars) many += QStringLiteral("a line of some forty characters or so.\n");
    many.truncate(tilora::ui::kMaxPasteChars + 1);
    m->setText(many);
    return {m, {}};
  }
  if (kind == QLatin1String("one very long line")) {
    m->setText(QString(tilora::ui::kMaxPastedLineChars + 1, QLatin1Char('x')));
    return {m, {}};
  }
  if (kind == QLatin1String("long line at the limit")) {
    const QString line(tilora::ui::kMaxPastedLineChars, QLatin1Char('y'));
    m->setText(QStringLiteral("\n") + line + QStringLiteral("\n"));
    return {m, QStringLiteral("\n") + line + QStringLiteral("\n")};
  }
  qFatal("unknown clipboard %s", qPrintable(kind));
}

}  // namespace

class PasteTest : public QObject {
  Q_OBJECT
  FormKit kit;

  QWidget* Box(int which) const {
    return which == 0 ? static_cast<QWidget*>(kit.form->Memo1) : static_cast<QWidget*>(kit.form->RichEdit1);
  }
  QString Text(int which) const {
    return which == 0 ? kit.form->Memo1->toPlainText() : kit.form->RichEdit1->toPlainText();
  }
  void ToEnd(int which) const {
    if (which == 0)
      kit.form->Memo1->moveCursor(QTextCursor::End);
    else
      kit.form->RichEdit1->moveCursor(QTextCursor::End);
  }

  // The box's context menu, opened as a right click opens it (it pops up without blocking), and
  // its Paste item chosen when it is offered.
  void PasteFromContextMenu(QWidget* box) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      seen = true;
      for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") && a->isEnabled()) a->trigger();
      menu->close();
    });
    poll.start();
    QWidget* viewport = box->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    QVERIFY(viewport);
    const QPoint at(20, 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QTRY_VERIFY(seen);
    QTRY_VERIFY(!QApplication::activePopupWidget());
  }

 private Q_SLOTS:
  void init() {
    QVERIFY(kit.Make());
    // Keys after the first would clear the memo only at the first one (diagnostic keys).
    kit.form->paritycount = 1;
  }
  void cleanup() {
    QGuiApplication::clipboard()->clear();
    kit.Drop();
  }

  void paste_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("clipboard");
    const char* kinds[] = {"no format",  "text",       "image",         "markdown first",
                           "html only",  "empty text", "too many characters", "one very long line",
                           "long line at the limit"};
    for (int box = 0; box < 2; ++box)
      for (const Way way : {Way::CtrlV, Way::ContextMenu})
        for (const char* kind : kinds)
          QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                       .arg(box == 0 ? "Memo1" : "RichEdit1",
                                            way == Way::CtrlV ? "Ctrl+V" : "context menu", kind)))
              << box << static_cast<int>(way) << QString::fromLatin1(kind);
  }

  void paste() {
    QFETCH(int, box);
    QFETCH(int, way);
    QFETCH(QString, clipboard);
    if (box == 1) kit.form->fstoptim->setCurrentIndex(0);
    QWidget* w = Box(box);
    w->setFocus();
    ToEnd(box);
    const QString before = Text(box);
    const Clip clip = MakeClip(clipboard);
    QGuiApplication::clipboard()->setMimeData(clip.data);
    if (static_cast<Way>(way) == Way::CtrlV)
      QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    else
      PasteFromContextMenu(w);
    QCOMPARE(Text(box), before + clip.text);
    // Still editable: a typed character lands at the cursor.
    ToEnd(box);
    QTest::keyClick(w, Qt::Key_Z);
    QCOMPARE(Text(box), before + clip.text + QLatin1Char('z'));
  }
};

QTEST_MAIN(PasteTest)
#include "test_paste.moc"
