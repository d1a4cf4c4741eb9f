#include "fits/fits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <map>

#include "chart/chart_fixture.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/agent/agent.h"
#include "platform/controls/dayview.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"
#include "platform/forms/widgets.h"
#include "platform/report/reportview.h"
#include "shell/mdiOrMenu.h"

namespace fits {

namespace {

// The taskbar at the foot of the screen.
constexpr int kTaskbar = 40;

struct Registered {
  Opener open;
  Shows shows = Shows::Window;
};

std::map<QString, Registered>& registry() {
  static std::map<QString, Registered> entries;
  return entries;
}

// What a nurse reads: the mnemonic marks go, "&&" stays one ampersand.
QString shown(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QString plain(const QLabel& label) {
  if (label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()))) {
    QTextDocument doc;
    doc.setHtml(label.text());
    return doc.toPlainText();
  }
  return label.textInteractionFlags() == Qt::NoTextInteraction || label.buddy() ? shown(label.text()) : label.text();
}

QString nameOf(const QWidget& w) {
  QString name = w.objectName();
  for (const QWidget* p = w.parentWidget(); name.isEmpty() && p; p = p->parentWidget())
    if (!p->objectName().isEmpty())
      name = QStringLiteral("(in %1) %2").arg(p->objectName(), QString::fromLatin1(w.metaObject()->className()));
  return name.isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : name;
}

class Checker {
 public:
  explicit Checker(QWidget& top) : top_(top) {}
  QStringList cuts;

  void cut(const QWidget& w, const QString& what, const QString& text, int need, int have) {
    cuts << QStringLiteral("%1%2: \"%3\" needs %4 px, has %5").arg(nameOf(w), what, text).arg(need).arg(have);
  }

  void label(const QLabel& l) {
    if (l.pixmap().isNull() == false || l.text().isEmpty()) return;
    const QString text = plain(l);
    if (text.trimmed().isEmpty()) return;
    const QRect room = l.contentsRect().marginsRemoved(QMargins(l.margin(), l.margin(), l.margin(), l.margin()));
    const QFontMetrics fm(l.font());
    if (l.wordWrap()) {
      const int need = l.heightForWidth(l.width());
      if (need > l.height()) cut(l, QStringLiteral(" (lines)"), text, need, l.height());
      return;
    }
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    if (widest > room.width()) cut(l, QString(), text, widest, room.width());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const int high = lines * fm.height() - (lines > 1 ? 0 : fm.descent() / 2);
    if (high > room.height()) cut(l, QStringLiteral(" (height)"), text, high, room.height());
  }

  void button(const QAbstractButton& b) {
    const QString text = shown(b.text()).trimmed();
    if (text.isEmpty()) return;
    const QFontMetrics fm(b.font());
    int need = fm.horizontalAdvance(text);
    const QStyle* st = b.style();
    if (auto* tool = qobject_cast<const QToolButton*>(&b)) {
      if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) return;
      if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
        need += tool->iconSize().width() + 4;
      need += 4;
    } else if (qobject_cast<const QCheckBox*>(&b)) {
      need += st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &b) +
              st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &b);
    } else if (qobject_cast<const QRadioButton*>(&b)) {
      need += st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &b) +
              st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &b);
    } else {
      if (!b.icon().isNull()) need += b.iconSize().width() + 4;
      // A framed button keeps its frame and a little room on each side of its text.
      auto* push = qobject_cast<const QPushButton*>(&b);
      if (!push || !push->isFlat()) need += 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b) + 4;
    }
    if (need > b.width()) cut(b, QString(), text, need, b.width());
    if (fm.height() > b.height()) cut(b, QStringLiteral(" (height)"), text, fm.height(), b.height());
  }

  void lineEdit(const QLineEdit& e) {
    // An empty box shows its placeholder, which is read as well.
    const QString text = e.text().isEmpty() ? e.placeholderText() : e.text();
    if (text.isEmpty() || e.echoMode() != QLineEdit::Normal) return;
    const QFontMetrics fm(e.font());
    const QMargins m = e.textMargins();
    // The box's frame and the two pixels the text keeps from it on each side.
    const int frame = e.hasFrame() ? 2 * e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &e) : 0;
    const int room = e.width() - frame - m.left() - m.right() - 4;
    const int need = fm.horizontalAdvance(text);
    if (need > room) cut(e, e.text().isEmpty() ? QStringLiteral(" (placeholder)") : QString(), text, need, room);
  }

  void combo(const QComboBox& c) {
    const QString text = c.currentText();
    if (text.isEmpty()) return;
    const int need = QFontMetrics(c.font()).horizontalAdvance(text) + 28;
    if (need > c.width()) cut(c, QString(), text, need, c.width());
  }

  void groupBox(const QGroupBox& g) {
    const QString text = shown(g.title());
    if (text.isEmpty()) return;
    const int need = QFontMetrics(g.font()).horizontalAdvance(text) + 16;
    if (need > g.width()) cut(g, QStringLiteral(" (title)"), text, need, g.width());
  }

  void tabBar(const QTabBar& bar) {
    const QFontMetrics fm(bar.font());
    const int hspace = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    for (int i = 0; i < bar.count(); ++i) {
      if (!bar.isTabVisible(i)) continue;
      const QString text = shown(bar.tabText(i));
      const QRect r = bar.tabRect(i);
      const int need = fm.horizontalAdvance(text) + hspace;
      if (need > r.width()) cut(bar, QStringLiteral(" tab %1").arg(i), text, need, r.width());
      // A tab scrolled out of the bar is as good as cut.
      if (r.right() >= bar.width() || r.left() < 0)
        cut(bar, QStringLiteral(" tab %1 (off the bar)").arg(i), text, r.right() + 1, bar.width());
    }
  }

  void grid(const controls::FlexGrid& g) {
    const QTableView* view = g.view();
    const QHeaderView* header = view->horizontalHeader();
    const int rows = std::min(g.Rows(), 300);
    for (int c = 0; c < g.Cols(); ++c) {
      if (view->isColumnHidden(c)) continue;
      const int width = view->columnWidth(c);
      for (int r = 0; r < rows; ++r) {
        const bool heading = r < g.FixedRows();
        if (heading && (r > 0 || !header->isVisible())) continue;
        const int need = g.TextWidth(r, c);
        if (need > width)
          cut(g, heading ? QStringLiteral(" heading %1").arg(c) : QStringLiteral(" cell (%1,%2)").arg(r).arg(c),
              g.TextMatrix(r, c).trimmed(), need, width);
      }
    }
    gridColumns(g);
  }

  // A column that runs past the grid's right edge, to be reached by
  // scrolling, where the columns up to it would fit the grid each as wide as
  // its texts need: the grid had room to show it whole. (Where the texts
  // need more than the grid has, it scrolls.)
  void gridColumns(const controls::FlexGrid& g) {
    const QTableView* view = g.view();
    const QHeaderView* header = view->horizontalHeader();
    const int room = view->viewport()->width();
    if (header->length() <= room) return;
    const int rows = std::min(g.Rows(), 300);
    int needed = 0;
    for (int c = 0; c < g.Cols(); ++c) {
      if (view->isColumnHidden(c)) continue;
      int need = 0;
      for (int r = 0; r < rows; ++r) {
        if (r < g.FixedRows() && (r > 0 || !header->isVisible())) continue;
        need = std::max(need, g.TextWidth(r, c));
      }
      needed += need;
      const int right = header->sectionPosition(c) + header->sectionSize(c);
      if (right <= room) continue;
      if (needed <= room)
        cut(g, QStringLiteral(" column %1 (past the edge)").arg(c), g.TextMatrix(0, c).trimmed(), right, room);
      return;
    }
  }

  // A list of items (a list box, a check-box list): every item whole within
  // the list's width, wrapped where the list wraps, and no scroll bar across
  // it. A text laid out in columns with runs of blanks lines up only in a
  // fixed-pitch type: in a list of any other type those columns (codes the
  // program reads back) are meant out of sight.
  void listView(const QListView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model || view.viewMode() != QListView::ListMode) return;
    const int room = view.viewport()->width();
    const int rows = std::min(model->rowCount(view.rootIndex()), 300);
    const bool fixedPitch = QFontInfo(view.font()).fixedPitch();
    static const QRegularExpression columns(QStringLiteral("\\S {5,}\\S"));
    for (int r = 0; r < rows; ++r) {
      if (view.isRowHidden(r)) continue;
      const QModelIndex index = model->index(r, view.modelColumn(), view.rootIndex());
      const QString text = index.data().toString();
      if (text.trimmed().isEmpty()) continue;
      const QString item = QStringLiteral(" item %1").arg(r);
      if (!fixedPitch && columns.match(text).hasMatch())
        cut(view, item + QStringLiteral(" (columns of blanks)"), text.simplified(),
            QFontMetrics(view.font()).horizontalAdvance(text), room);
      QStyleOptionViewItem option;
      option.initFrom(view.viewport());
      option.font = view.font();
      option.widget = &view;
      option.rect = view.visualRect(index);
      if (view.wordWrap()) {
        option.features |= QStyleOptionViewItem::WrapText;
        option.rect.setWidth(room);
      }
      const QSize need = view.itemDelegateForIndex(index)->sizeHint(option, index);
      if (need.width() > room) cut(view, item, text.trimmed(), need.width(), room);
      if (view.wordWrap() && need.height() > view.visualRect(index).height())
        cut(view, item + QStringLiteral(" (lines)"), text.trimmed(), need.height(), view.visualRect(index).height());
    }
    if (view.horizontalScrollBar()->isVisible())
      cut(view, QStringLiteral(" (scroll bar)"), QStringLiteral("%1 items").arg(model->rowCount(view.rootIndex())),
          view.horizontalScrollBar()->maximum() + room, room);
  }

  // The day view of a schedule: every room's column within the view (the
  // day scrolls down, never across) and every booked item's text whole in
  // its block.
  void dayView(const controls::DayView& view) {
    const int room = view.viewport()->width();
    if (view.horizontalScrollBar()->maximum() > 0)
      cut(view, QStringLiteral(" (rooms)"), view.Rooms().join(QStringLiteral(", ")),
          room + view.horizontalScrollBar()->maximum(), room);
    const QFontMetrics header(view.HeaderFont());
    for (int r = 0; r < view.Rooms().size(); ++r) {
      const int need = header.horizontalAdvance(view.Rooms()[r]);
      if (need > view.RoomHeaderRect(r).width())
        cut(view, QStringLiteral(" room %1").arg(r), view.Rooms()[r], need, view.RoomHeaderRect(r).width());
    }
    const QFontMetrics fm(view.GeneralFont());
    for (int i = 0; i < view.Items().size(); ++i) {
      if (view.ItemRect(i).isEmpty()) continue;
      const QString& text = view.Items()[i].Text;
      const QRect inside = view.ItemTextRect(i);
      const QRect need = fm.boundingRect(QRect(0, 0, inside.width(), 100000), controls::DayView::kItemTextFlags, text);
      if (need.width() > inside.width())
        cut(view, QStringLiteral(" item %1").arg(i), text, need.width(), inside.width());
      if (need.height() > inside.height())
        cut(view, QStringLiteral(" item %1 (lines)").arg(i), text, need.height(), inside.height());
    }
  }

  // A report in the viewer: its page as wide as the viewer shows without
  // scrolling at the zoom it opens at, and no text of it shortened on the paper.
  void reportView(const report::ReportView& view) {
    auto* scroll = view.findChild<QScrollArea*>(QStringLiteral("scrollPage"));
    const QWidget* page = scroll ? scroll->widget() : nullptr;
    if (page && view.report() && page->width() > scroll->viewport()->width())
      cut(view, QStringLiteral(" (page width)"),
          QStringLiteral("%1 at %2%").arg(view.report()->name()).arg(view.zoom()), page->width(),
          scroll->viewport()->width());
    if (view.report())
      for (const QString& c : view.report()->cutTexts())
        cuts << QStringLiteral("%1 (report %2) %3").arg(nameOf(view), view.report()->name(), c);
  }

  // A sunken or raised panel draws two of its sides in the light colour and
  // two in the dark: on a face of either colour two sides vanish, and the box
  // looks cut open.
  void frameSides(const QFrame& f) {
    const QFrame::Shape shape = f.frameShape();
    if ((shape != QFrame::Panel && shape != QFrame::WinPanel) || f.frameShadow() == QFrame::Plain ||
        f.frameWidth() == 0)
      return;
    const QColor face = faceOf(f);
    for (const QPalette::ColorRole role : {QPalette::Light, QPalette::Dark}) {
      const QColor side = f.palette().color(role);
      const int apart = std::max({std::abs(side.red() - face.red()), std::abs(side.green() - face.green()),
                                  std::abs(side.blue() - face.blue())});
      if (apart < 12)
        cuts << QStringLiteral("%1 (frame open): two sides drawn in %2 on a face of %3")
                    .arg(nameOf(f), side.name(), face.name());
    }
  }

  // The colour a control is drawn on: its own background where it fills it,
  // else the nearest filled one behind it.
  static QColor faceOf(const QWidget& w) {
    for (const QWidget* p = &w; p; p = p->parentWidget())
      if (p->autoFillBackground() || p->isWindow()) return p->palette().color(p->backgroundRole());
    return w.palette().color(QPalette::Window);
  }

  // A list or grid without rows: a notice over it hides nothing.
  static bool emptyList(const QWidget& w) {
    if (auto* g = qobject_cast<const controls::FlexGrid*>(&w)) {
      for (int r = g->FixedRows(); r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
          if (!g->TextMatrix(r, c).trimmed().isEmpty()) return false;
      return true;
    }
    if (auto* v = qobject_cast<const QAbstractItemView*>(&w))
      return !v->model() || v->model()->rowCount(v->rootIndex()) == 0;
    return false;
  }

  // Controls side by side in one parent do not lie over one another: the one
  // below would be hidden or cut. Exempt are a panel the window floats over
  // its controls for a moment (forms::FloatOver: a pick list) and a notice
  // over an empty list; a scroll area's parts and the content it scrolls are
  // its own business.
  void overlaps(const QWidget& parent) {
    if (qobject_cast<const QAbstractScrollArea*>(&parent)) return;
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent.parentWidget());
        area && area->viewport() == &parent)
      return;
    QVector<const QWidget*> shown;
    for (QObject* child : parent.children()) {
      auto* w = qobject_cast<const QWidget*>(child);
      if (w && !w->isWindow() && w->isVisibleTo(&top_) && !w->geometry().isEmpty()) shown << w;
    }
    for (int i = 0; i < shown.size(); ++i)
      for (int j = i + 1; j < shown.size(); ++j) {
        const QRect both = shown[i]->geometry() & shown[j]->geometry();
        if (both.isEmpty() || forms::FloatsOver(*shown[i]) || forms::FloatsOver(*shown[j])) continue;
        if ((emptyList(*shown[i]) && shown[i]->geometry().contains(shown[j]->geometry())) ||
            (emptyList(*shown[j]) && shown[j]->geometry().contains(shown[i]->geometry())))
          continue;
        cuts << QStringLiteral("%1 (over %2): %3x%4 of it at %5,%6")
                    .arg(nameOf(*shown[j]), nameOf(*shown[i]))
                    .arg(both.width())
                    .arg(both.height())
                    .arg(both.x())
                    .arg(both.y());
      }
  }

  // A list of rows under headings that is not a grid (the code searches' lists,
  // the list views): every heading and cell whole in its column, and every
  // column within the list unless the window spans the screen already (the
  // list then scrolls).
  void itemView(const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    auto* table = qobject_cast<const QTableView*>(&view);
    auto* tree = qobject_cast<const QTreeView*>(&view);
    if (!model || (!table && !tree)) return;
    const QHeaderView* header = table ? table->horizontalHeader() : tree->header();
    const QModelIndex root = view.rootIndex();
    const int rows = std::min(model->rowCount(root), 300);
    for (int c = 0; c < model->columnCount(root); ++c) {
      if (header->isSectionHidden(c)) continue;
      const int width = header->sectionSize(c);
      const QString heading = model->headerData(c, Qt::Horizontal).toString().trimmed();
      if (header->isVisible() && !heading.isEmpty() && header->sectionSizeHint(c) > width)
        cut(view, QStringLiteral(" heading %1").arg(c), heading, header->sectionSizeHint(c), width);
      for (int r = 0; r < rows; ++r) {
        if (table ? table->isRowHidden(r) : tree->isRowHidden(r, root)) continue;
        const QModelIndex index = model->index(r, c, root);
        const QString text = index.data().toString().trimmed();
        if (text.isEmpty()) continue;
        // What the view itself would size the column to: the style's margins, the grid line, the tree's indent.
        int need = view.sizeHintForIndex(index).width();
        if (table && table->showGrid()) need += 1;
        if (tree && c == 0 && tree->rootIsDecorated()) need += tree->indentation();
        if (need > width) cut(view, QStringLiteral(" cell (%1,%2)").arg(r).arg(c), text, need, width);
      }
    }
    if (top_.width() < screenWidth() - 80 && header->length() > view.viewport()->width())
      cut(view, QStringLiteral(" (columns)"), QStringLiteral("%1 columns").arg(model->columnCount(root)),
          header->length(), view.viewport()->width());
  }

  // What the window may use of its screen: the work area.
  QRect workArea() const {
    const QScreen* screen = top_.screen() ? top_.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), WorkArea());
  }
  // The width the window could grow to.
  int screenWidth() const { return workArea().width(); }

  // A top-level window's frame fits the work area and, where the program
  // placed it, lies inside it; an MDI child's frame fits the MDI area and lies
  // inside it. A maximised top-level window is placed by the window manager:
  // its least size fits the work area.
  // `restored`: the window was shown maximised and the nurse restored it;
  // where it then stands is the program's, as the window manager restores a
  // window to the place it was given before it was first shown maximised.
  void frame(const QWidget& w, bool restored = false) {
    QRect outer;
    QRect area;
    QString where;
    if (w.isWindow() && (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
      // The window manager fits a maximised window to the work area, less its title bar: its least size must go in.
      const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
      outer = QRect(workArea().topLeft(), least.grownBy(QMargins(0, kTitleBar, 0, 0)));
      area = workArea();
      where = QStringLiteral("work area");
    } else if (w.isWindow()) {
      // Where the program placed the frame (QWidget::move), as large as the desktop's would be.
      outer = QRect(w.frameGeometry().topLeft(), w.size().grownBy(QMargins(kBorder, kTitleBar, kBorder, kBorder)));
      area = workArea();
      where = QStringLiteral("work area");
    } else if (auto* sub = qobject_cast<const QMdiSubWindow*>(w.parentWidget()); sub && sub->widget() == &w) {
      if (!sub->mdiArea()) return;
      outer = sub->geometry();
      area = sub->mdiArea()->viewport()->rect();
      where = QStringLiteral("MDI area");
      // A scroll bar in the area: some window in it lies past the area's edge,
      // out of sight until the nurse scrolls.
      const QMdiArea& mdi = *sub->mdiArea();
      for (const auto& [bar, across] :
           {std::pair{mdi.horizontalScrollBar(), true}, std::pair{mdi.verticalScrollBar(), false}})
        if (bar->isVisible())
          cut(w,
              QStringLiteral(" (%1scroll bar %2 the MDI area)")
                  .arg(restored ? QStringLiteral("restored, ") : QString(),
                       across ? QStringLiteral("across") : QStringLiteral("down")),
              w.windowTitle(), (across ? area.width() : area.height()) + bar->maximum(),
              across ? area.width() : area.height());
    } else {
      return;
    }
    const QString title = w.windowTitle();
    const QString state = restored ? QStringLiteral("restored, ") : QString();
    if (outer.width() > area.width())
      cut(w, QStringLiteral(" (%1window width)").arg(state), title, outer.width(), area.width());
    if (outer.height() > area.height())
      cut(w, QStringLiteral(" (%1window height)").arg(state), title, outer.height(), area.height());
    if (outer.width() > area.width() || outer.height() > area.height()) return;
    const bool placed = !w.isWindow() || w.testAttribute(Qt::WA_Moved) || restored;
    if (placed && !area.contains(outer))
      cuts << QStringLiteral("%1 (%12off the %2): \"%3\" lies at %4,%5 %6x%7 with its frame, the %2 at %8,%9 %10x%11")
                  .arg(nameOf(w), where, title)
                  .arg(outer.x())
                  .arg(outer.y())
                  .arg(outer.width())
                  .arg(outer.height())
                  .arg(area.x())
                  .arg(area.y())
                  .arg(area.width())
                  .arg(area.height())
                  .arg(state);
  }

  // A control lies inside its parent, unless the parent scrolls it (the
  // viewport of a scroll area) or is a scroll area laying out its own parts.
  void placement(const QWidget& w) {
    if (&w == &top_ || w.isWindow()) return;
    const QWidget* parent = w.parentWidget();
    if (!parent || qobject_cast<const QAbstractScrollArea*>(parent)) return;
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        area && area->viewport() == parent)
      return;
    const QRect r = w.geometry();
    if (parent->rect().contains(r)) return;
    cuts << QStringLiteral("%1 (outside %2): lies at %3,%4 %5x%6 in %7x%8")
                .arg(nameOf(w), nameOf(*parent))
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .arg(parent->width())
                .arg(parent->height());
  }

  void title(const QWidget& w) {
    if (!w.isWindow() || !qobject_cast<const QDialog*>(&w)) return;
    const Qt::WindowFlags f = w.windowFlags();
    if (f & Qt::FramelessWindowHint) return;
    if ((f & Qt::CustomizeWindowHint) && !(f & Qt::WindowTitleHint)) return;
    const QString text = w.windowTitle();
    if (text.isEmpty()) return;
    const int need = forms::TitleWidth(w);
    if (need > w.width()) cut(w, QStringLiteral(" (window title)"), text, need, w.width());
  }

  void visit(QWidget& w) {
    if (&w != &top_ && !w.isVisibleTo(&top_)) return;
    title(w);
    frame(w);
    placement(w);
    if (auto* l = qobject_cast<QLabel*>(&w)) label(*l);
    if (auto* b = qobject_cast<QAbstractButton*>(&w)) button(*b);
    if (auto* e = qobject_cast<QLineEdit*>(&w); e && !qobject_cast<QComboBox*>(w.parentWidget())) lineEdit(*e);
    if (auto* c = qobject_cast<QComboBox*>(&w)) combo(*c);
    if (auto* g = qobject_cast<QGroupBox*>(&w)) groupBox(*g);
    if (auto* t = qobject_cast<QTabBar*>(&w)) tabBar(*t);
    if (auto* g = qobject_cast<controls::FlexGrid*>(&w)) grid(*g);
    if (auto* l = qobject_cast<QListView*>(&w)) listView(*l);
    if (auto* d = qobject_cast<controls::DayView*>(&w)) dayView(*d);
    if (auto* r = qobject_cast<report::ReportView*>(&w)) reportView(*r);
    if (auto* f = qobject_cast<QFrame*>(&w)) frameSides(*f);
    // The day table of a calendar is the calendar's own.
    if (auto* v = qobject_cast<QAbstractItemView*>(&w); v && !qobject_cast<QCalendarWidget*>(w.parentWidget()))
      itemView(*v);
    // A grid's own inner widgets are checked through the grid.
    if (qobject_cast<controls::FlexGrid*>(&w)) return;
    overlaps(w);
    for (QObject* child : w.children()) {
      if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow()) visit(*cw);
    }
  }

 private:
  QWidget& top_;
};

}  // namespace

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QSize ScreenSize() {
  const QByteArray named = qgetenv("RRS_FITS_SCREEN");
  if (named.isEmpty()) return {1366, 768};
  const QList<QByteArray> parts = named.split('x');
  const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
  if (size != QSize(1366, 768) && size != QSize(1600, 1000))
    qFatal("RRS_FITS_SCREEN: no screen \"%s\"", named.constData());
  return size;
}

QSize WorkArea() { return ScreenSize() - QSize(0, kTaskbar); }

void UseScreen() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return;
  const QSize size = ScreenSize();
  const QString config = QStringLiteral("%1/tests/fits/screen-%2x%3.json")
                             .arg(testsupport::SourceDir())
                             .arg(size.width())
                             .arg(size.height());
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
}

namespace {

void visitPages(QWidget& window, QSet<QTabWidget*>& done, const std::function<void(QTabWidget*, int)>& visit,
                QTabWidget* tabs, int page) {
  visit(tabs, page);
  for (QTabWidget* t : window.findChildren<QTabWidget*>()) {
    if (done.contains(t) || !t->isVisibleTo(&window)) continue;
    done.insert(t);
    const int keep = t->currentIndex();
    for (int i = 0; i < t->count(); ++i) {
      if (i == keep || !t->isTabVisible(i)) continue;
      {
        const QSignalBlocker quiet(t);
        t->setCurrentIndex(i);
      }
      Settle();
      visitPages(window, done, visit, t, i);
    }
    const QSignalBlocker quiet(t);
    t->setCurrentIndex(keep);
    Settle();
  }
}

}  // namespace

void VisitPages(QWidget& window, const std::function<void(QTabWidget* tabs, int page)>& visit) {
  QSet<QTabWidget*> done;
  visitPages(window, done, visit, nullptr, -1);
}

std::vector<Entry> Entries() {
  std::vector<Entry> all;
  for (const auto& [name, entry] : registry()) all.push_back({name, entry.open});
  return all;
}

std::vector<Entry> WindowEntries() {
  std::vector<Entry> windows;
  for (const auto& [name, entry] : registry())
    if (entry.shows == Shows::Window) windows.push_back({name, entry.open});
  return windows;
}

Registration::Registration(const char* name, Opener open, Shows shows) {
  registry()[QString::fromLatin1(name)] = {std::move(open), shows};
}

QStringList CutTexts(QWidget& window) {
  Checker checker(window);
  checker.visit(window);
  return checker.cuts;
}

QStringList RestoredCuts(QWidget& window) {
  auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget());
  QWidget* framed = window.isWindow() ? &window : sub && sub->widget() == &window ? sub : nullptr;
  if (!framed || !framed->isMaximized()) return {};
  framed->showNormal();
  Settle();
  Checker checker(window);
  checker.frame(window, true);
  framed->showMaximized();
  Settle();
  return checker.cuts;
}

QStringList CutsOnEveryPage(QWidget& window) {
  QStringList cuts;
  VisitPages(window, [&](QTabWidget*, int) {
    for (const QString& c : CutTexts(window))
      if (!cuts.contains(c)) cuts << c;
  });
  return cuts;
}

int Inspect(const Entry& entry, Session& session, const std::function<void(QWidget& window)>& inspect) {
  session.inspect_ = inspect;
  session.inspected_ = 0;
  const qsizetype messagesBefore = forms::Script::instance().messages().size();
  if (QWidget* w = entry.open(session)) {
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
      w->show();
    } else {
      forms::ShowMdiChild(w);
    }
    session.inspect(*w);
  }
  // The message boxes the opening showed (the script answered them unseen),
  // each as the program shows it: its title in the title bar too.
  const QVector<forms::ShownMessage> shown = forms::Script::instance().messages();
  for (qsizetype i = messagesBefore; i < shown.size(); ++i) {
    const std::unique_ptr<QMessageBox> box = forms::MakeMsgBox(shown[i].text, shown[i].style, shown[i].title);
    box->setObjectName(QStringLiteral("MsgBox_%1").arg(i - messagesBefore + 1));
    box->show();
    session.inspect(*box);
  }
  session.inspect_ = nullptr;
  return session.inspected_;
}

void Session::inspect(QWidget& window) {
  Settle();
  // The character comes on show with the window already open, as merlin's
  // count announces a notice over whatever the nurse has open: the area
  // narrows under the windows in it.
  if (character_ && !character_->isVisible()) {
    character_->Show();
    Settle();
    if (!static_cast<mdiOrMenu*>(main_.data())->fraCharacters->isVisible())
      ADD_FAILURE() << "the characters' strip is not on show";
  }
  if (inspect_) inspect_(window);
  ++inspected_;
}

QWidget* Session::Modal(const QString& name, const std::function<void()>& show,
                        const std::function<void(QWidget& window)>& prepare) {
  script().onModal(name, [this, prepare](QWidget& w) {
    Settle();
    if (prepare) prepare(w);
    inspect(w);
    if (auto* dialog = qobject_cast<QDialog*>(&w)) {
      dialog->reject();
    } else {
      w.close();
    }
  });
  show();
  return nullptr;
}

void Session::SetUp() {
  LoggedInTest::SetUp();
  // The demo supervisor holds every right: no tab or button refuses while the windows open.
  loginAs(QStringLiteral("2001"), QStringLiteral("super"));
  modGlobals::StationCode = QStringLiteral("RR");
  modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
  modGlobals::LoadSettings();
  modGlobals::GetServerDate();
  modGlobals::SetProgramFolder(testsupport::SourceDir());
  // The program's own main window, as the program shows it: maximised on the
  // work area, less the title bar the desktop gives it. It makes itself the
  // main window and its MDI area the one MDI children open in. The offscreen
  // platform draws no title bar: it gives a maximised window the whole work
  // area and keeps it there. So once shown maximised, the window is put where
  // a desktop puts a maximised window's client area, below its title bar,
  // which leaves its MDI area as large as the nurse's and no larger.
  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  QRect maximised = QGuiApplication::primaryScreen()->availableGeometry();
  maximised.setTop(maximised.top() + kTitleBar);
  forms::MaximizeOnScreen(main);
  main.show();
  Settle();
  main.setGeometry(maximised);
  Settle();
  // With RRS_FITS_CHARACTER=merlin the windows are checked beside merlin on
  // show, as a ward sees them for most of a shift: his strip takes its room
  // from the MDI area (inspect shows him).
  const QString character = qEnvironmentVariable("RRS_FITS_CHARACTER");
  if (!character.isEmpty()) {
    main.Agent1->Load(character, testsupport::SourceDir() + QStringLiteral("/assets/characters/") + character +
                                     QStringLiteral(".acs"));
    character_ = main.Agent1->Character(character);
  }
  main_ = &main;
}

void Session::TearDown() {
  while (!atEnd_.empty()) {
    const auto tidy = std::move(atEnd_.back());
    atEnd_.pop_back();
    tidy();
  }
  LoggedInTest::TearDown();
  // Not loaded, so nothing to unload: the window just goes.
  delete main_.data();
  forms::SetMdiArea(nullptr);
  forms::SetMainWindow(nullptr);
  modGlobals::SetProgramFolder(QString());
}

void Session::SelectPatient(const QString& admission) { charttest::SelectPatient(*conn, admission); }

QString Session::Text(const QString& sql, const QVariantList& values) {
  auto rs = conn->Execute(sql, values);
  return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

void Session::Exec(const QString& sql, const QVariantList& values) { conn->Execute(sql, values); }

}  // namespace fits
