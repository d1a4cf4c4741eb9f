#pragma once
// The viewer the report windows embed: one page at a time at a zoom in per
// cent, page buttons, a print button whose enabled state the window sets, and
// the group tree (hidden unless asked for).
//
// Child objectNames: btnFirstPage, btnPreviousPage, btnNextPage, btnLastPage,
// lblPage ("Page 1 of 3"), cboZoom, btnPrint, treeGroups, scrollPage, lblPageImage.

#include <QWidget>

#include "platform/report/report.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class ReportView : public QWidget {
  Q_OBJECT

 public:
  explicit ReportView(QWidget* parent = nullptr);
  ~ReportView() override;

  // Lays the report out (report::Error reaches the caller) and shows its first page.
  void setReport(ReportPtr report);
  ReportPtr report() const { return report_; }

  int zoom() const { return zoom_; }
  void setZoom(int percent);  // 10 to 400
  // The zoom the view opens a report at: `percent`, or less where the page
  // would be wider than the view shows, so that its width is in sight. Until
  // a zoom is set or chosen from the box, the view keeps to that as its size
  // changes (a window maximised after it opened).
  void setOpeningZoom(int percent);
  bool printEnabled() const;
  void setPrintEnabled(bool enabled);
  bool groupTreeVisible() const;
  void setGroupTreeVisible(bool visible);

  int currentPage() const { return page_; }  // 0-based
  int pageCount() const { return pages_; }
  // Shows `page` (clamped to the report's pages) from its top left; the page
  // buttons and the group tree turn pages through it.
  void showPage(int page);

 public Q_SLOTS:
  void firstPage();
  void previousPage();
  void nextPage();
  void lastPage();
  // Prints as Report::PrintOut does; the outcome is signalled, errors too (nothing is shown here).
  void printReport();

 Q_SIGNALS:
  void printed(bool toPrinter, const QString& where);
  void printFailed(const QString& message);
  void pageChanged(int page);

 private:
  void render();
  void applyZoom(int percent);
  // The opening zoom for the view's present size.
  void fitWidth();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void fillTree();
  void addNodes(QTreeWidgetItem* parent, const QVector<GroupNode>& nodes);
  void updateButtons();

  ReportPtr report_;
  int zoom_ = 100;
  // The opening zoom while the view keeps the page's width in sight; 0 once a zoom is chosen.
  int fitUpTo_ = 0;
  int page_ = 0;
  int pages_ = 0;
  QPushButton* first_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* last_;
  QLabel* pageLabel_;
  QComboBox* zoomBox_;
  QPushButton* print_;
  QTreeWidget* tree_;
  QScrollArea* scroll_;
  QLabel* image_;
};

}  // namespace report
