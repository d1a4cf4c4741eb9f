/*
 * Shows a fixed, modal notice while a laboratory request form prints, with OK and REPRINT buttons
 * that both go through one click handler by index. REPRINT reads the laboratory exams posted for
 * the open chart under the shared STAT request reference. It replaces the user's form rows from
 * those records and opens the lab request form report from the rows written. Either button then
 * unloads the dialog. The reprint needs the chart window (frmFinal) already loaded and takes the
 * account and attending doctor from the shared patient search component.
 */
#include "requests/frmPrintRequestForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <stdexcept>

#include "chart/frmFinal.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/ado/ado.h"
#include "platform/forms/toolkit.h"
#include "requests/labformreprint.h"

frmPrintRequestForm::frmPrintRequestForm() {
  setObjectName(QStringLiteral("frmPrintRequestForm"));
  setWindowTitle(QStringLiteral("Printing of Request Form"));
  // A fixed dialog: the buttons are the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* outer = new QVBoxLayout(this);
  // The dialog takes its size from its contents, so the fixed-width wrapped labels decide its
  // width.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  auto* body = new QGridLayout;
  Image1 = forms::Label(this, QString(), QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  // The icon spans all four message rows in column 0, so the texts sit in column 1 beside it.
  body->addWidget(Image1, 0, 0, 4, 1);
  const char* const texts[4] = {
      "Printing of request form is now being sent to the printer. Depending on the speed of your printer, it may "
      "take a minute or two before the request form is printed.",
      "If the request form is printed, click OK.",
      "If the request form did not print, click REPRINT.",
      "Make sure that the printer is properly connected to the computer and is turned-on before you click the "
      "REPRINT button."};
  for (int i = 0; i < 4; ++i) {
    // Each message's index in lblMessage is its place from top to bottom, so index 2, the REPRINT
    // instruction, is the one made bold below.
    QLabel* label = lblMessage.add(i, forms::Label(this, QString::fromLatin1(texts[i])));
    label->setWordWrap(true);
    label->setFixedWidth(forms::TwipsToPixels(5400));
    body->addWidget(label, i, 1);
  }
  forms::Bold(lblMessage[2]);
  outer->addLayout(body);
  // OK is the default button, so Enter closes the notice without a reprint.
  cmdOption.add(0, forms::Button(this, {}, QStringLiteral("OK")))->setDefault(true);
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("REPRINT")));
  outer->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  // onEach hands the handler the button's index: 0 is OK and 1 is REPRINT.
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
}

void frmPrintRequestForm::cmdOption_Click(int Index) {
  // Only REPRINT reprints. The dialog unloads after Trapped returns, whether the reprint printed,
  // returned early or failed.
  if (Index == 1) forms::Trapped([this] { Reprint(); });
  forms::Unload(this);
}

void frmPrintRequestForm::Reprint() {
  // The patient's id and details come from the chart window that is already loaded. Without one,
  // this throws before any query runs.
  frmFinal* chart = forms::Form<frmFinal>::loaded();
  if (!chart) throw std::runtime_error("The patient's chart is not open.");
  // Without a user session, the user is an empty string. It is recorded in each form row and
  // printed on the report.
  const QString user = modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString();
  // Trimmed, so padding in the shared reference does not reach the procedure argument or the
  // report.
  const QString reference = modGlobals::StatRequestReferenceNum.trimmed();
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                        {chart->txtId->text(), modGlobals::StationCode, reference, QStringLiteral("1")}),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  PatientSearchComponent& search = core::SharedPatientSearch();
  const QString account = search.PatientMaster.Account.AccountNumber.trimmed();
  const auto& doctor = search.Admission.AttendingDoctor1;
  // ReplaceFormRows groups the records by their "Section" field and builds one FormRow per record
  // through the lambda. It yields nothing when there is nothing to print or the write failed, and
  // then no report opens.
  const auto written = requests::ReplaceFormRows(
      rs, user, QStringLiteral("Section"), [&](ado::Recordset& r, const QString& firstType) {
        auto field = [&r](const char* name) { return requests::FieldText(r, name); };
        chart::FormRow form{field("Code"),
                            field("Specimen"),
                            user,
                            field("Section"),
                            chart::StatWord(firstType),
                            account,
                            field("REQUESTNUM"),
                            doctor.Code,
                            chart::RequestTime(r.Fields(QStringLiteral("CHARGE DATE")).Value().toDateTime()),
                            field("NURSE")};
        return form;
      });
  // The report is filled from the chart's patient fields, the reference, the first type, the
  // attending doctor's name, the user and the last section that ReplaceFormRows wrote.
  if (!written) return;
  // The doctor printed is the one whose code the rows record.
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\LabRequestForm.RPT"),
                         requests::LabFormValues({chart->txtPno->text(), chart->txtId->text(),
                                                  chart->PatientName, chart->txtAge->text(),
                                                  chart->txtSex->text(), chart->txtRoom->text(), reference,
                                                  written->firstType, doctor.CompleteName, user,
                                                  written->lastSection}));
  modGlobals::ShowReport(false, QString(), true, false);
}
