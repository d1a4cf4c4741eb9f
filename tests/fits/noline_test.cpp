// A click or double-click on no line of a list (below its last line, past
// its last column) chooses nothing, in every list of every registered
// window: the list raises no Click nor DblClick, and the window stays as it
// was, its boxes, buttons and lists, what it asks and what it sends the
// server. (The windows register under windows/, fits.h.)

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/listview.h"
#include "platform/forms/script.h"

namespace noline_test {
namespace {

// Chosen before main() as the text-fits test chooses it: the windows open on the screen of the run.
[[maybe_unused]] const bool kScreenChosen = [] {
  fits::UseScreen();
  return true;
}();

// What the nurse sees of `window`: each control's state and text, each list's current line and cells.
QStringList seen(QWidget& window) {
  QStringList out;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w))
      text = l->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
      text = e->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      text = b->text() + (b->isChecked() ? QStringLiteral(" (on)") : QString());
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
      text = p->toPlainText() + (p->isReadOnly() ? QStringLiteral(" (read only)") : QString());
    else if (auto* t = qobject_cast<QTextEdit*>(w))
      text = t->toPlainText() + (t->isReadOnly() ? QStringLiteral(" (read only)") : QString());
    else if (auto* c = qobject_cast<QComboBox*>(w))
      text = c->currentText();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
      text = s->text();
    else if (auto* g = qobject_cast<controls::FlexGrid*>(w)) {
      text = QStringLiteral("at %1,%2").arg(g->Row()).arg(g->Col());
      for (int r = 0; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c) text += QLatin1Char('|') + g->TextMatrix(r, c);
    } else if (auto* v = qobject_cast<controls::ListView*>(w))
      text = QStringLiteral("chosen %1, current %2").arg(v->SelectedItem()).arg(v->currentIndex().row());
    else
      continue;
    out << QStringLiteral("%1 %2%3: %4")
               .arg(w->objectName(), QLatin1String(w->metaObject()->className()),
                    w->isEnabled() ? QString() : QStringLiteral(" (off)"), text);
  }
  return out;
}

// The places of a list's viewport on no line: below its last line and past
// its last column, where it has room for them.
std::vector<std::pair<QString, QPoint>> noLine(QAbstractItemView& view) {
  QWidget& viewport = *view.viewport();
  const QAbstractItemModel* model = view.model();
  std::vector<std::pair<QString, QPoint>> out;
  if (!model || model->rowCount() == 0 || model->columnCount() == 0) return out;
  QRect lines;
  for (int r = 0; r < model->rowCount(); ++r)
    for (int c = 0; c < model->columnCount(); ++c) lines |= view.visualRect(model->index(r, c));
  if (lines.isEmpty()) return out;
  const QPoint first = view.visualRect(model->index(0, 0)).center();
  if (lines.bottom() < viewport.height() - 4)
    out.emplace_back(QStringLiteral("below the last line"), QPoint(first.x(), viewport.height() - 2));
  if (lines.right() < viewport.width() - 4 && first.y() >= 0)
    out.emplace_back(QStringLiteral("past the last column"), QPoint(viewport.width() - 2, first.y()));
  return out;
}

class NoLineTest : public fits::Session, public ::testing::WithParamInterface<fits::Entry> {};

TEST_P(NoLineTest, AClickOnNoLineOfAListChoosesNothing) {
  startLog();
  QStringList changes, checked;
  fits::Inspect(GetParam(), *this, [&](QWidget& window) {
    QList<QPointer<QAbstractItemView>> lists;
    for (auto* grid : window.findChildren<controls::FlexGrid*>())
      if (grid->isVisible() && grid->isEnabled()) lists << grid->view();
    for (auto* list : window.findChildren<controls::ListView*>())
      if (list->isVisible() && list->isEnabled()) lists << list;
    for (const QPointer<QAbstractItemView>& view : lists) {
      if (!view) continue;
      auto* grid = qobject_cast<controls::FlexGrid*>(view->parentWidget());
      const QString name = (grid ? grid->objectName() : view->objectName());
      for (const auto& [where, at] : noLine(*view)) {
        for (const bool twice : {false, true}) {
          if (!view) break;
          const QString what =
              QStringLiteral("%1 %2 %3")
                  .arg(twice ? QStringLiteral("a double-click") : QStringLiteral("a click"), where, name);
          // The focus first: what taking it does is the list's own business.
          view->setFocus(Qt::MouseFocusReason);
          fits::Settle();
          int raised = 0;
          QList<QMetaObject::Connection> heard;
          if (grid) {
            heard << QObject::connect(grid, &controls::FlexGrid::Click, [&raised] { ++raised; });
            heard << QObject::connect(grid, &controls::FlexGrid::DblClick, [&raised] { ++raised; });
          } else if (auto* v = qobject_cast<controls::ListView*>(view)) {
            heard << QObject::connect(v, &controls::ListView::DblClick, [&raised] { ++raised; });
          }
          const QStringList before = seen(window);
          const qsizetype asked = script().messages().size();
          clearLog();
          QStringList failures;
          script().setFailureHook([&failures](const QString& f) { failures << f; });
          if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
          else
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
          fits::Settle();
          script().setFailureHook({});
          for (const auto& c : heard) QObject::disconnect(c);
          checked << what;
          if (raised > 0) changes << what + QStringLiteral(": raised the list's click");
          if (script().messages().size() != asked || !failures.isEmpty())
            changes << what + QStringLiteral(": asked ") + failures.join(QStringLiteral("; "));
          if (!statements().isEmpty())
            changes << what + QStringLiteral(": sent ") + statements().join(QStringLiteral("; "));
          if (!view || !window.isVisible()) {
            changes << what + QStringLiteral(": closed the window");
            break;
          }
          const QStringList after = seen(window);
          for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            if (before.value(i) != after.value(i)) {
              changes << what + QStringLiteral(": ") + before.value(i).left(200) + QStringLiteral(" became ") +
                             after.value(i).left(200);
              break;
            }
        }
      }
    }
  });
  EXPECT_TRUE(changes.isEmpty()) << changes.join(QLatin1Char('\n')).toStdString();
  if (!checked.isEmpty()) RecordProperty("clicks", checked.join(QStringLiteral(", ")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Windows, NoLineTest, ::testing::ValuesIn(fits::WindowEntries()),
                         [](const ::testing::TestParamInfo<fits::Entry>& info) {
                           return info.param.name.toStdString();
                         });

}  // namespace
}  // namespace noline_test
