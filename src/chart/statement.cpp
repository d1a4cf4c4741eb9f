#include "chart/statement.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "core/modGlobals.h"
#include "platform/forms/forms.h"
#include "platform/report/report.h"
#include "platform/report/reportview.h"

namespace chart {

namespace {
QString& programFolder() {
  static QString folder;
  return folder;
}
}  // namespace

void SetProgramFolder(const QString& folder) { programFolder() = folder; }

QString ProgramFolder() { return programFolder().isEmpty() ? QCoreApplication::applicationDirPath() : programFolder(); }

void ShowStatementOfAccount(const QVariantList& values, const QString& admissionNumber) {
  auto statement = report::Report::open(ProgramFolder() + kStatementOfAccountReport);
  statement->setText(0, modGlobals::HospitalName);
  statement->setText(1, modGlobals::HospitalAddress);
  statement->setParameters(values);
  statement->OpenSubreport(QStringLiteral("HospitalBill")).setParameters({admissionNumber});
  statement->OpenSubreport(QStringLiteral("MedicalFee")).setParameters({admissionNumber});
  statement->run(modGlobals::Conn());

  auto* viewer = new QWidget;
  viewer->setObjectName(QStringLiteral("frmReportViewer"));
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->setWindowTitle(QStringLiteral("Statement Of Accounts"));
  auto* layout = new QVBoxLayout(viewer);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new report::ReportView(viewer);
  view->setObjectName(QStringLiteral("CRViewer1"));
  layout->addWidget(view);
  view->setGroupTreeVisible(false);
  view->setPrintEnabled(modGlobals::AllowReportPrint);
  try {
    view->setReport(statement);
  } catch (...) {
    delete viewer;
    throw;
  }
  forms::ShowMdiChild(viewer);
}

}  // namespace chart
