// Esc in every registered window that is a dialog with a way out (a Cancel,
// Exit or Close, a button or a command drawn as a label): typed into the
// control the dialog opens with (or its first box), it closes the dialog, or
// asks first as its way out does. The few the station's design keeps open on
// Esc are listed with the reason. (The windows register under windows/, fits.h.)

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "fits/fits.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"

namespace esc_test {
namespace {

// Chosen before main() as the text-fits test chooses it: the windows open on the screen of the run.
[[maybe_unused]] const bool kScreenChosen = [] {
  fits::UseScreen();
  return true;
}();

bool isBox(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

// The window's way out, found by its caption: a button, or a command drawn
// as a label, "Cancel", "Exit" or "Close".
QWidget* wayOut(QWidget& window) {
  for (QWidget* w : window.findChildren<QWidget*>()) {
    QString caption;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      caption = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
      caption = l->text();
    else
      continue;
    caption = caption.remove(QLatin1Char('&')).trimmed().toLower();
    if ((caption == QLatin1String("cancel") || caption == QLatin1String("exit") || caption == QLatin1String("close")) &&
        w->isEnabled() && w->isVisibleTo(&window))
      return w;
  }
  return nullptr;
}

// Where the nurse presses Esc: the control the dialog gave the focus to when
// it is a box, else the first box she could type into, else the dialog.
QWidget* escTarget(QWidget& window) {
  QWidget* focus = window.focusWidget();
  if (focus && isBox(focus)) return focus;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
    if (w->window() != &window || !w->isEnabled() || !w->isVisibleTo(&window) || !(w->focusPolicy() & Qt::TabFocus))
      continue;
    for (QWidget* box = w; box && box != &window; box = box->parentWidget())
      if (isBox(box)) return w;
  }
  return focus ? focus : &window;
}

// Dialogs with a way out that keep Esc all the same, as the station's design has them.
const QHash<QString, QString>& keepEsc() {
  static const QHash<QString, QString> kept = {
      {QStringLiteral("frmRRStay"), QStringLiteral("the stay log: Esc does not close it, only Close does")},
  };
  return kept;
}

class EscTest : public fits::Session, public ::testing::WithParamInterface<fits::Entry> {};

TEST_P(EscTest, EscClosesADialogAsItsWayOutDoes) {
  QStringList unanswered;
  script().setFailureHook([&unanswered](const QString& f) { unanswered << f; });
  QStringList checked, stayed;
  const int shown = fits::Inspect(GetParam(), *this, [&](QWidget& window) {
    // Work windows sit in the main window's MDI area; Esc there is theirs.
    if (!window.isWindow() || &window == MainWindow() || qobject_cast<QMdiSubWindow*>(window.parentWidget())) return;
    if (!qobject_cast<QDialog*>(&window) && window.windowModality() == Qt::NonModal) return;
    if (!wayOut(window)) return;
    const QString name = window.objectName();
    checked << name;
    QPointer<QWidget> target = escTarget(window);
    const qsizetype asked = script().messages().size();
    QPointer<QWidget> dialog = &window;
    forms::SendKeys(QStringLiteral("{ESC}"), target);
    // Closed, or the question its way out asks before closing.
    const bool open = dialog && dialog->isVisible() && script().messages().size() == asked;
    if (open != keepEsc().contains(name))
      stayed << QStringLiteral("%1: Esc in %2 left it %3")
                    .arg(name, target ? target->objectName() : QString(),
                         open ? QStringLiteral("open") : QStringLiteral("closed"));
  });
  script().setFailureHook({});
  EXPECT_GT(shown, 0) << GetParam().name.toStdString() << " did not open";
  EXPECT_TRUE(stayed.isEmpty()) << stayed.join(QLatin1Char('\n')).toStdString();
  // A question nobody scripted is the one the way out asks: answered safely (No), it is fine here.
  for (const QString& f : unanswered)
    EXPECT_TRUE(f.startsWith(QLatin1String("Unexpected message box"))) << f.toStdString();
  if (!checked.isEmpty()) RecordProperty("dialogs", checked.join(QLatin1Char(' ')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Windows, EscTest, ::testing::ValuesIn(fits::WindowEntries()),
                         [](const ::testing::TestParamInfo<fits::Entry>& info) {
                           return info.param.name.toStdString();
                         });

}  // namespace
}  // namespace esc_test
