/*
 * Builds the window both report viewers share. The constructor fills it with a ReportView and
 * registers it with the form registry. Load hands the current report to the view once, together
 * with the group tree, print and zoom settings, and a close releases the current report. Esc
 * unloads the window, a print to a file is reported back, and a failed print shows its message.
 */
#include "core/frmReportViewer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/forms/forms.h"
#include "platform/report/reportview.h"

namespace core {

namespace {
// Viewers are not single-instance windows, so no Form<> keeps a pointer to forget.
void keepsNoPointer() {}
}  // namespace

ReportWindow::ReportWindow(const QString& objectName, int zoom, bool printAlways)
    : zoom_(zoom), printAlways_(printAlways) {
  setObjectName(objectName);
  // The viewer control fills the window's inner area at any size.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CRViewer1 = new report::ReportView(this);
  CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
  layout->addWidget(CRViewer1);
  resize(900, 700);
  connect(CRViewer1, &report::ReportView::printed, this, &ReportWindow::printed);
  connect(CRViewer1, &report::ReportView::printFailed, this, &ReportWindow::printFailed);
  // Loaded windows are unloaded with the others at shutdown, and a close destroys the window.
  forms::detail::RegisterForm(this, &keepsNoPointer);
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::Load() {
  if (loaded_) return;
  loaded_ = true;
  // The report comes from CurrentReport when the window loads, so CurrentReport has to be set by
  // then. closeEvent resets it.
  report_ = modGlobals::CurrentReport;
  CRViewer1->setGroupTreeVisible(ShowGroupTree);
  // The medication sheet passes printAlways. The plain viewer follows AllowReportPrint as it
  // stands at load time.
  CRViewer1->setPrintEnabled(printAlways_ || modGlobals::AllowReportPrint);
  CRViewer1->setOpeningZoom(zoom_);
  CRViewer1->setReport(report_);
  // DirectPrint prints straight after the report is set.
  if (DirectPrint) CRViewer1->printReport();
}

void ReportWindow::showEvent(QShowEvent* event) {
  if (!loaded_) Load();
  QWidget::showEvent(event);
}

void ReportWindow::closeEvent(QCloseEvent* event) {
  modGlobals::CurrentReport.reset();
  QWidget::closeEvent(event);
}

void ReportWindow::keyPressEvent(QKeyEvent* event) {
  // Only a bare Esc closes the window. Esc with any modifier goes to the default handling.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    forms::Unload(this);
    return;
  }
  QWidget::keyPressEvent(event);
}

void ReportWindow::printed(bool toPrinter, const QString& where) {
  // A print to the printer reports nothing. Only a print to a file is told, together with where it
  // went.
  if (toPrinter) return;
  report::PrintOutcome outcome;
  outcome.target = report::PrintOutcome::File;
  outcome.where = where;
  TellPrintOutcome(outcome);
}

void ReportWindow::printFailed(const QString& message) { modGlobals::ShowErrorMessage(message); }

}  // namespace core

frmReportViewer::frmReportViewer() : core::ReportWindow(QStringLiteral("frmReportViewer"), 125, false) {}
