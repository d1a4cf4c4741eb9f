#pragma once
// A window copied as plain Qt widgets, the yardstick of a window's own
// figures: the same tree of widgets, each of the nearest Qt class of the one
// it copies (a grid of the station's a QTableView, a box a QLineEdit, a tab
// strip a QTabWidget), at the same place and size, with the same texts,
// fonts, items and cells, built, shown and painted by Qt alone: no layout,
// no handler, no look-up, no query. Its cost is Qt's own work on the same
// amount of window (making widgets, shaping texts, painting them), so it
// scales with the machine, its load and its moment as the window's own does,
// and a figure against it (in turns, in the same run) stands the same on a
// slower or a busier machine of the kind, while the station's own code
// (opening, loading, laying out, its event handlers) weighs only on the
// window's side. It passes through the station's look (a thin proxy of the
// platform's style, so that the copy draws what the window draws) and the
// application's event filters, as any window of the program does: the chart's
// copy spends under 2 % of its instructions there (callgrind, 2026-12-15).
//
//   const benchsupport::PlainWindow plain = benchsupport::PlainWindow::of(chart);
//   std::unique_ptr<QWidget> copy = plain.show();  // built, shown and painted

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <memory>
#include <optional>
#include <vector>

namespace benchsupport {

class PlainWindow {
 public:
  // The tree of `window` as it stands now.
  static PlainWindow of(const QWidget& window) {
    PlainWindow plain;
    plain.top_ = copied(window);
    return plain;
  }

  // The copy built, shown as a window of its own at the original's place and size, and painted.
  [[gnu::noinline]] std::unique_ptr<QWidget> show() const {
    std::unique_ptr<QWidget> top(build(top_, nullptr));
    top->show();
    QApplication::processEvents();
    return top;
  }

  // `copy` (as show() gave it) painted again whole.
  [[gnu::noinline]] static void paintAgain(QWidget& copy) {
    copy.update();
    QApplication::processEvents();
  }

  // How many widgets the copy makes itself (without those its Qt widgets make inside them).
  int widgets() const { return count(top_); }

 private:
  enum class Kind {
    Widget,
    Frame,
    Label,
    Group,
    Push,
    Tool,
    Check,
    Radio,
    Line,
    Combo,
    Spin,
    DateTime,
    Calendar,
    PlainText,
    RichText,
    Progress,
    Table,
    Tree,
    List,
    Tabs,
    Stack,
    Scroll,
    ScrollArea
  };

  struct Node {
    Kind kind = Kind::Widget;
    QRect geometry;
    bool hidden = false;
    bool enabled = true;
    std::optional<QFont> font;
    std::optional<QPalette> palette;
    bool fillsBackground = false;
    int frame = 0;  // a frame's shape and shadow
    QString text;
    bool checked = false;
    bool readOnly = false;
    QStringList items;  // a list box's items; a tab strip's tab texts
    int current = -1;
    QDateTime dateTime;
    QString format;
    // An item view's cells as it shows them, row by row.
    int rows = 0;
    int columns = 0;
    QStringList cells;
    QList<int> widths;
    int rowHeight = 0;
    bool topHeader = false;
    bool sideHeader = false;
    std::vector<Node> children;  // a tab strip's or stack's pages, a scroll area's widget, or what it holds
  };

  static Node copied(const QWidget& w) {
    Node n;
    n.geometry = w.geometry();
    n.hidden = w.isHidden();
    n.enabled = w.isEnabled();
    if (w.testAttribute(Qt::WA_SetFont)) n.font = w.font();
    if (w.testAttribute(Qt::WA_SetPalette)) n.palette = w.palette();
    n.fillsBackground = w.autoFillBackground();
    if (const auto* f = qobject_cast<const QFrame*>(&w)) n.frame = f->frameStyle();
    bool holdsChildren = false;
    if (const auto* t = qobject_cast<const QTabWidget*>(&w)) {
      n.kind = Kind::Tabs;
      for (int i = 0; i < t->count(); ++i) {
        n.items << t->tabText(i);
        n.children.push_back(copied(*t->widget(i)));
      }
      n.current = t->currentIndex();
    } else if (const auto* s = qobject_cast<const QStackedWidget*>(&w)) {
      n.kind = Kind::Stack;
      for (int i = 0; i < s->count(); ++i) n.children.push_back(copied(*s->widget(i)));
      n.current = s->currentIndex();
    } else if (const auto* v = qobject_cast<const QAbstractItemView*>(&w)) {
      n.kind = qobject_cast<const QTableView*>(v)  ? Kind::Table
               : qobject_cast<const QTreeView*>(v) ? Kind::Tree
                                                   : Kind::List;
      if (const QAbstractItemModel* m = v->model()) {
        const QModelIndex root = v->rootIndex();
        n.rows = m->rowCount(root);
        n.columns = m->columnCount(root);
        for (int r = 0; r < n.rows; ++r)
          for (int c = 0; c < n.columns; ++c) n.cells << m->index(r, c, root).data().toString();
        for (int c = 0; c < n.columns; ++c) n.items << m->headerData(c, Qt::Horizontal).toString();
      }
      if (const auto* t = qobject_cast<const QTableView*>(v)) {
        for (int c = 0; c < n.columns; ++c) n.widths << t->columnWidth(c);
        n.rowHeight = t->verticalHeader()->defaultSectionSize();
        n.topHeader = !t->horizontalHeader()->isHidden();
        n.sideHeader = !t->verticalHeader()->isHidden();
      } else if (const auto* t = qobject_cast<const QTreeView*>(v)) {
        for (int c = 0; c < n.columns; ++c) n.widths << t->columnWidth(c);
        n.topHeader = !t->isHeaderHidden();
      }
    } else if (const auto* a = qobject_cast<const QScrollArea*>(&w)) {
      n.kind = Kind::ScrollArea;
      if (a->widget()) n.children.push_back(copied(*a->widget()));
    } else if (const auto* e = qobject_cast<const QPlainTextEdit*>(&w)) {
      n.kind = Kind::PlainText;
      n.text = e->toPlainText();
      n.readOnly = e->isReadOnly();
    } else if (const auto* e = qobject_cast<const QTextEdit*>(&w)) {
      n.kind = Kind::RichText;
      n.text = e->toPlainText();
      n.readOnly = e->isReadOnly();
    } else if (qobject_cast<const QAbstractScrollArea*>(&w)) {
      n.kind = Kind::Scroll;
    } else if (const auto* c = qobject_cast<const QCalendarWidget*>(&w)) {
      n.kind = Kind::Calendar;
      n.dateTime = c->selectedDate().startOfDay();
    } else if (const auto* d = qobject_cast<const QDateTimeEdit*>(&w)) {
      n.kind = Kind::DateTime;
      n.dateTime = d->dateTime();
      n.format = d->displayFormat();
    } else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(&w)) {
      n.kind = Kind::Spin;
      n.text = s->text();
    } else if (const auto* c = qobject_cast<const QComboBox*>(&w)) {
      n.kind = Kind::Combo;
      for (int i = 0; i < c->count(); ++i) n.items << c->itemText(i);
      n.current = c->currentIndex();
      n.readOnly = !c->isEditable();
      n.text = c->currentText();
    } else if (const auto* e = qobject_cast<const QLineEdit*>(&w)) {
      n.kind = Kind::Line;
      n.text = e->text();
      n.readOnly = e->isReadOnly();
      holdsChildren = true;
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
      n.kind = qobject_cast<const QCheckBox*>(b)      ? Kind::Check
               : qobject_cast<const QRadioButton*>(b) ? Kind::Radio
               : qobject_cast<const QToolButton*>(b)  ? Kind::Tool
                                                      : Kind::Push;
      n.text = b->text();
      n.checked = b->isChecked();
      holdsChildren = true;
    } else if (const auto* p = qobject_cast<const QProgressBar*>(&w)) {
      n.kind = Kind::Progress;
      n.current = p->value();
    } else if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
      n.kind = Kind::Group;
      n.text = g->title();
      holdsChildren = true;
    } else if (const auto* l = qobject_cast<const QLabel*>(&w)) {
      n.kind = Kind::Label;
      n.text = l->text();
      holdsChildren = true;
    } else {
      n.kind = qobject_cast<const QFrame*>(&w) ? Kind::Frame : Kind::Widget;
      holdsChildren = true;
    }
    // What the window put inside: Qt's own parts of a widget (a view's
    // scroll bars, a box's buttons) are named qt_..., and its own windows
    // (a list's pop-up, a menu) are not part of the window.
    if (holdsChildren)
      for (const QObject* o : w.children())
        if (const auto* c = qobject_cast<const QWidget*>(o);
            c && !c->isWindow() && !c->objectName().startsWith(QLatin1String("qt_")))
          n.children.push_back(copied(*c));
    return n;
  }

  static QWidget* build(const Node& n, QWidget* parent) {
    QWidget* w = nullptr;
    switch (n.kind) {
      case Kind::Widget:
        w = new QWidget(parent);
        break;
      case Kind::Frame:
        w = new QFrame(parent);
        break;
      case Kind::Label:
        w = new QLabel(n.text, parent);
        break;
      case Kind::Group:
        w = new QGroupBox(n.text, parent);
        break;
      case Kind::Push:
      case Kind::Tool:
      case Kind::Check:
      case Kind::Radio: {
        QAbstractButton* b = n.kind == Kind::Push    ? static_cast<QAbstractButton*>(new QPushButton(parent))
                             : n.kind == Kind::Tool  ? static_cast<QAbstractButton*>(new QToolButton(parent))
                             : n.kind == Kind::Check ? static_cast<QAbstractButton*>(new QCheckBox(parent))
                                                     : static_cast<QAbstractButton*>(new QRadioButton(parent));
        b->setText(n.text);
        if (n.checked) {
          b->setCheckable(true);
          b->setChecked(true);
        }
        w = b;
        break;
      }
      case Kind::Line: {
        auto* e = new QLineEdit(n.text, parent);
        e->setReadOnly(n.readOnly);
        w = e;
        break;
      }
      case Kind::Combo: {
        auto* c = new QComboBox(parent);
        c->setEditable(!n.readOnly);
        c->addItems(n.items);
        c->setCurrentIndex(n.current);
        if (!n.readOnly) c->setEditText(n.text);
        w = c;
        break;
      }
      case Kind::Spin: {
        auto* s = new QSpinBox(parent);
        s->setRange(-1000000, 1000000);
        s->setValue(n.text.toInt());
        w = s;
        break;
      }
      case Kind::DateTime: {
        auto* d = new QDateTimeEdit(n.dateTime, parent);
        d->setDisplayFormat(n.format);
        w = d;
        break;
      }
      case Kind::Calendar: {
        auto* c = new QCalendarWidget(parent);
        c->setSelectedDate(n.dateTime.date());
        w = c;
        break;
      }
      case Kind::PlainText: {
        auto* e = new QPlainTextEdit(n.text, parent);
        e->setReadOnly(n.readOnly);
        w = e;
        break;
      }
      case Kind::RichText: {
        auto* e = new QTextEdit(parent);
        e->setPlainText(n.text);
        e->setReadOnly(n.readOnly);
        w = e;
        break;
      }
      case Kind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setValue(n.current);
        w = p;
        break;
      }
      case Kind::Table:
      case Kind::Tree:
      case Kind::List: {
        auto* model = new QStandardItemModel(n.rows, n.columns);
        for (int r = 0; r < n.rows; ++r)
          for (int c = 0; c < n.columns; ++c) model->setItem(r, c, new QStandardItem(n.cells[r * n.columns + c]));
        model->setHorizontalHeaderLabels(n.items);
        QAbstractItemView* v = nullptr;
        if (n.kind == Kind::Table) {
          auto* t = new QTableView(parent);
          t->setModel(model);
          t->verticalHeader()->setDefaultSectionSize(n.rowHeight);
          t->horizontalHeader()->setVisible(n.topHeader);
          t->verticalHeader()->setVisible(n.sideHeader);
          for (int c = 0; c < n.widths.size(); ++c) t->setColumnWidth(c, n.widths[c]);
          v = t;
        } else if (n.kind == Kind::Tree) {
          auto* t = new QTreeView(parent);
          t->setModel(model);
          t->setHeaderHidden(!n.topHeader);
          for (int c = 0; c < n.widths.size(); ++c) t->setColumnWidth(c, n.widths[c]);
          v = t;
        } else {
          v = new QListView(parent);
          v->setModel(model);
        }
        model->setParent(v);
        w = v;
        break;
      }
      case Kind::Scroll:
        w = new QAbstractScrollArea(parent);
        break;
      case Kind::ScrollArea: {
        auto* a = new QScrollArea(parent);
        if (!n.children.empty()) a->setWidget(build(n.children.front(), nullptr));
        w = a;
        break;
      }
      case Kind::Tabs: {
        auto* t = new QTabWidget(parent);
        for (size_t i = 0; i < n.children.size(); ++i) t->addTab(build(n.children[i], nullptr), n.items.value(int(i)));
        t->setCurrentIndex(n.current);
        w = t;
        break;
      }
      case Kind::Stack: {
        auto* s = new QStackedWidget(parent);
        for (const Node& page : n.children) s->addWidget(build(page, nullptr));
        s->setCurrentIndex(n.current);
        w = s;
        break;
      }
    }
    if (n.font) w->setFont(*n.font);
    if (n.palette) w->setPalette(*n.palette);
    w->setAutoFillBackground(n.fillsBackground);
    if (auto* f = qobject_cast<QFrame*>(w); f && n.frame) f->setFrameStyle(n.frame);
    if (!n.enabled) w->setEnabled(false);
    if (n.kind != Kind::Tabs && n.kind != Kind::Stack && n.kind != Kind::ScrollArea)
      for (const Node& c : n.children) build(c, w);
    w->setGeometry(n.geometry);
    if (parent) w->setVisible(!n.hidden);
    return w;
  }

  static int count(const Node& n) {
    int widgets = 1;
    for (const Node& c : n.children) widgets += count(c);
    return widgets;
  }

  Node top_;
};

}  // namespace benchsupport
