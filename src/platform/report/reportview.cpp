/*
 * A page viewer for a Report, with a bar for print, page turning and zoom, a group tree (hidden
 * unless asked for) and a scroll area showing one page as an image. setReport reads the page count
 * and group tree, then renders the current page. Page turns and zoom changes all go through
 * render, which also refreshes the page label and buttons. While fitUpTo_ is non-zero, the zoom
 * follows the viewport's width up to that cap, recomputed through the event filter whenever the
 * viewport is resized. Choosing a zoom from the box ends that.
 */
#include "platform/report/reportview.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/forms/widgets.h"

namespace report {

namespace {
// Kept ascending: applyZoom inserts extra zooms in order by walking this order.
const int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

QPushButton* button(const QString& name, const QString& text, const QString& tip, QWidget* parent) {
  QPushButton* b = forms::Button(parent, name, text);
  b->setToolTip(tip);
  return b;
}
}  // namespace

ReportView::ReportView(QWidget* parent) : QWidget(parent) {
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 4, 4, 4);
  print_ = button(QStringLiteral("btnPrint"), tr("Print"), tr("Print the report"), this);
  first_ = button(QStringLiteral("btnFirstPage"), QStringLiteral("|<"), tr("First page"), this);
  previous_ = button(QStringLiteral("btnPreviousPage"), QStringLiteral("<"), tr("Previous page"), this);
  next_ = button(QStringLiteral("btnNextPage"), QStringLiteral(">"), tr("Next page"), this);
  last_ = button(QStringLiteral("btnLastPage"), QStringLiteral(">|"), tr("Last page"), this);
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("lblPage"));
  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName(QStringLiteral("cboZoom"));
  for (int z : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
  // Selects the entry for the starting zoom_; findData gives -1, and so no selection, if that zoom
  // is not a preset.
  zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));
  bar->addWidget(print_);
  bar->addSpacing(12);
  bar->addWidget(first_);
  bar->addWidget(previous_);
  bar->addWidget(pageLabel_);
  bar->addWidget(next_);
  bar->addWidget(last_);
  bar->addSpacing(12);
  bar->addWidget(zoomBox_);
  bar->addStretch(1);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("treeGroups"));
  tree_->setHeaderHidden(true);
  // Hidden until setGroupTreeVisible asks for it.
  tree_->setVisible(false);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("scrollPage"));
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  image_ = new QLabel;
  image_->setObjectName(QStringLiteral("lblPageImage"));
  scroll_->setWidget(image_);
  // Viewport resizes reach eventFilter, which refits the page width.
  scroll_->viewport()->installEventFilter(this);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(tree_);
  split->addWidget(scroll_);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 820});
  split->setChildrenCollapsible(false);

  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(0);
  main->addLayout(bar);
  main->addWidget(split, 1);

  connect(first_, &QPushButton::clicked, this, &ReportView::firstPage);
  connect(previous_, &QPushButton::clicked, this, &ReportView::previousPage);
  connect(next_, &QPushButton::clicked, this, &ReportView::nextPage);
  connect(last_, &QPushButton::clicked, this, &ReportView::lastPage);
  connect(print_, &QPushButton::clicked, this, &ReportView::printReport);
  // activated fires only on a user's choice, not on the setCurrentIndex in applyZoom, so setting
  // the box does not loop back here.
  connect(zoomBox_, &QComboBox::activated, this, [this](int index) { setZoom(zoomBox_->itemData(index).toInt()); });
  connect(tree_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item, int) { showPage(item->data(0, Qt::UserRole).toInt()); });
  updateButtons();
}

ReportView::~ReportView() = default;

void ReportView::setReport(ReportPtr report) {
  report_ = std::move(report);
  // pageCount builds the layout, so a report that has not been run lays out with whatever rows it
  // holds.
  pages_ = report_ ? report_->pageCount() : 0;
  page_ = 0;
  fillTree();
  render();
  // Rendered first at the current zoom; fitWidth may then render again at a fitted zoom.
  fitWidth();
}

void ReportView::setZoom(int percent) {
  fitUpTo_ = 0;
  applyZoom(percent);
}

void ReportView::setOpeningZoom(int percent) {
  // fitUpTo_ is both the flag for fitting and its upper limit.
  fitUpTo_ = std::clamp(percent, 10, 400);
  applyZoom(fitUpTo_);
  fitWidth();
}

void ReportView::fitWidth() {
  if (!fitUpTo_ || !report_ || pages_ == 0) return;
  // The page's width within the viewport, with room for the bar that scrolls down its height.
  int room = scroll_->viewport()->width();
  // Room is kept for a vertical bar not yet shown, so a page that grows taller than the viewport
  // does not then overflow sideways.
  if (!scroll_->verticalScrollBar()->isVisible()) room -= scroll_->verticalScrollBar()->sizeHint().width();
  const double pagePixelsAt100 = report_->pageSizePoints().width() * logicalDpiX() / 72.0;
  if (room <= 0 || pagePixelsAt100 <= 0) return;
  // For example, room 803 px and an A4 page of 793.7 px at 96 dpi give floor(101.2) = 101, held to
  // the cap if it is 100.
  const int fits = std::clamp(int(std::floor(room * 100.0 / pagePixelsAt100)), 10, fitUpTo_);
  if (fits != zoom_) applyZoom(fits);
}

bool ReportView::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed and passed on, never consumed.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) fitWidth();
  return QWidget::eventFilter(watched, event);
}

void ReportView::applyZoom(int percent) {
  zoom_ = std::clamp(percent, 10, 400);
  // The box holds the usual zooms and the one on show.
  for (int i = zoomBox_->count() - 1; i >= 0; --i) {
    const int z = zoomBox_->itemData(i).toInt();
    if (z != zoom_ && std::find(std::begin(kZooms), std::end(kZooms), z) == std::end(kZooms)) zoomBox_->removeItem(i);
  }
  int idx = zoomBox_->findData(zoom_);
  if (idx < 0) {
    int at = 0;
    while (at < zoomBox_->count() && zoomBox_->itemData(at).toInt() < zoom_) ++at;
    zoomBox_->insertItem(at, QStringLiteral("%1%").arg(zoom_), zoom_);
    idx = at;
  }
  zoomBox_->setCurrentIndex(idx);
  render();
}

bool ReportView::printEnabled() const { return print_->isEnabled(); }
void ReportView::setPrintEnabled(bool enabled) { print_->setEnabled(enabled); }
bool ReportView::groupTreeVisible() const { return !tree_->isHidden(); }
void ReportView::setGroupTreeVisible(bool visible) {
  tree_->setVisible(visible);
  // Enabled follows visibility, so a hidden tree cannot be used from the keyboard.
  tree_->setEnabled(visible);
}

void ReportView::showPage(int page) {
  if (pages_ == 0) return;
  const int p = std::clamp(page, 0, pages_ - 1);
  // Turning to the page already shown does nothing, unless no image has been drawn yet.
  if (p == page_ && !image_->pixmap().isNull()) return;
  page_ = p;
  render();
  // A page turned to is read from its top, wherever the last one was left scrolled.
  scroll_->verticalScrollBar()->setValue(0);
  scroll_->horizontalScrollBar()->setValue(0);
  Q_EMIT pageChanged(page_);
}

void ReportView::firstPage() { showPage(0); }
void ReportView::previousPage() { showPage(page_ - 1); }
void ReportView::nextPage() { showPage(page_ + 1); }
void ReportView::lastPage() { showPage(pages_ - 1); }

void ReportView::printReport() {
  // A disabled print button also blocks calls made from code.
  if (!report_ || !print_->isEnabled()) return;
  try {
    const PrintOutcome out = report_->PrintOut();
    Q_EMIT printed(out.target == PrintOutcome::Printer, out.where);
  } catch (const Error& e) {
    Q_EMIT printFailed(e.message());
  }
}

void ReportView::render() {
  if (!report_ || pages_ == 0) {
    image_->clear();
    updateButtons();
    return;
  }
  // The screen's dpi scaled by zoom. For example, 96 dpi at 150 % paints at 144 dpi.
  const double dpi = logicalDpiX() * zoom_ / 100.0;
  image_->setPixmap(QPixmap::fromImage(report_->pageImage(page_, dpi)));
  // The label is resized to the new image, so the scroll area's bars match it.
  image_->adjustSize();
  updateButtons();
}

void ReportView::fillTree() {
  tree_->clear();
  if (!report_) return;
  addNodes(nullptr, report_->groupTree());
}

void ReportView::addNodes(QTreeWidgetItem* parent, const QVector<GroupNode>& nodes) {
  for (const GroupNode& n : nodes) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, n.label);
    item->setData(0, Qt::UserRole, n.page);
    addNodes(item, n.children);
  }
}

void ReportView::updateButtons() {
  // Pages are shown 1-based, and the label is empty when there are none.
  pageLabel_->setText(pages_ ? tr("Page %1 of %2").arg(page_ + 1).arg(pages_) : QString());
  first_->setEnabled(page_ > 0);
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < pages_);
  last_->setEnabled(page_ + 1 < pages_);
}

}  // namespace report
