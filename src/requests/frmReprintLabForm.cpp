/*
 * Lists a patient's requested laboratory exams and reprints the request form of the selected row's
 * print group. The list is filled once, on the first show, from STATION..Get_LaboratoryRequests
 * for admission_. Reprint asks for a validated user, then reads the same procedure for the row's
 * print group and replaces that user's form rows. It then opens the lab request form report with
 * the row's charge slip, titled with patientName_.
 */
#include "requests/frmReprintLabForm.h"

#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/validateduser.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/toolkit.h"
#include "requests/labformreprint.h"

namespace frmreprintlabform_cpp {
namespace {

// The list's columns: width in twips, heading and the field each is filled from.
struct Column {
  // Width in twips is passed to setColWidth. The zero-width columns carry the request number,
  // print group and charge slip, which Reprint reads back without showing them.
  int width;
  const char* heading;
  const char* field;
};
// Column 0 has no field and is never filled; columns 1 to 11 are filled from the fields named.
const Column kColumns[12] = {
    {0, "", nullptr},
    {800, "Code", "Code"},
    {4000, "Description", "Description"},
    {2000, "Request Date", "Requestdate"},
    {2000, "Requested By", "RequestedBy"},
    {2000, "Section", "Section"},
    {800, "Type", "Type"},
    {1000, "Specimen", "Specimen"},
    {0, "", "REQUESTNUM"},
    {0, "", "PrintGroup"},
    {0, "", "Chargeslip"},
    {2000, "Remarks", "Remarks"},
};
// Indexes into kColumns: they must match the order of the table above.
constexpr int kCodeCol = 1;
constexpr int kTypeCol = 6;
constexpr int kPrintGroupCol = 9;
constexpr int kChargeSlipCol = 10;

}  // namespace
}  // namespace frmreprintlabform_cpp

using namespace frmreprintlabform_cpp;

frmReprintLabForm::frmReprintLabForm() {
  setObjectName(QStringLiteral("frmReprintLabForm"));
  setWindowTitle(QStringLiteral("List of Requested Laboratory Exams"));
  auto* v = new QVBoxLayout(this);
  mshflexLabList = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshflexLabList"));
  mshflexLabList->setFitCellsToText(true);
  v->addWidget(mshflexLabList, 1);
  cmdOption.add(0, forms::Button(this, {}, QStringLiteral("&Reprint")))
      ->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("&Close")))
      ->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  v->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  resize(forms::TwipsToPixels(17600), forms::TwipsToPixels(6000));
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
}

void frmReprintLabForm::showEvent(QShowEvent* event) {
  // The list is read only on the first show; later shows keep it as it is.
  if (!loaded_) {
    loaded_ = true;
    Form_Load();
  }
  QDialog::showEvent(event);
}

void frmReprintLabForm::Form_Load() {
  // A failing read leaves what was filled and says why; the window stays.
  forms::Trapped([this] { LoadList(); }, [this] { mshflexLabList->setRedraw(true); });
  setWindowTitle(QStringLiteral("List of Requested Laboratory Exams - ") + patientName_);
}

void frmReprintLabForm::LoadList() {
  controls::FlexGrid& list = *mshflexLabList;
  // Two rows: the headings and one empty row, which is all that shows when there are no requests.
  list.Clear();
  list.setCols(12);
  list.setRows(2);
  for (int c = 0; c < 12; ++c) {
    list.setColWidth(c, kColumns[c].width);
    list.setTextMatrix(0, c, QString::fromLatin1(kColumns[c].heading));
  }
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..Get_LaboratoryRequests"),
                        {admission_, modGlobals::StationCode, QString(), QStringLiteral("0")}),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  // With no requests the grid is disabled and keeps only its empty row.
  if (rs.Eof()) {
    list.setEnabled(false);
    return;
  }
  list.setEnabled(true);
  list.setRedraw(false);
  int row = 1;
  // Each record fills its row and then adds a row, so a blank row always ends the list. Example: 3
  // records give 3, 4 and then 5 rows, which are the headings, 3 exams and one blank.
  for (; !rs.Eof(); rs.MoveNext(), ++row) {
    for (int c = 1; c < 12; ++c) {
      QString text = requests::FieldText(rs, kColumns[c].field);
      // "Y" shows as STAT; any other value, blank included, shows as ROUTINE.
      if (c == kTypeCol) text = text == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
      list.setTextMatrix(row, c, text);
    }
    list.setRows(row + 2);
  }
  for (int c = 1; c < 12; ++c) list.setColAlignment(c, controls::flexAlignLeftCenter);
  list.setRow(1);
  list.setRedraw(true);
  rs.Close();
}

void frmReprintLabForm::cmdOption_Click(int Index) {
  // Index 1 is Close; index 0, Reprint, runs inside Trapped.
  if (Index == 1) {
    forms::Unload(this);
    return;
  }
  forms::Trapped([this] { Reprint(); });
}

void frmReprintLabForm::Reprint() {
  controls::FlexGrid& list = *mshflexLabList;
  const int row = list.Row();
  // A blank code, as on the trailing empty row or in an empty list, means no exam is selected.
  if (list.TextMatrix(row, kCodeCol).isEmpty()) {
    forms::MsgBox(QStringLiteral("No laboratory exams was selected."), forms::vbInformation,
                  QStringLiteral("Notification"));
    return;
  }
  // Nothing is read or printed unless ValidatedUser succeeds; its user ID is recorded on the rows
  // and printed.
  if (!core::ValidatedUser({})) return;
  const QString user = modGlobals::ValidatedUserID;

  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..Get_LaboratoryRequests"),
                        {admission_, modGlobals::StationCode, list.TextMatrix(row, kPrintGroupCol).trimmed(),
                         QStringLiteral("1")}),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  PatientSearchComponent& search = core::SharedPatientSearch();
  const QString account = search.PatientMaster.Account.AccountNumber.trimmed();
  const QString doctor = search.Admission.AttendingDoctor1.Code;
  // Rows here are grouped by "SectionID". The firstType handed in goes into each row as it is, and
  // the request date becomes the request time.
  const auto written = requests::ReplaceFormRows(
      rs, user, QStringLiteral("SectionID"), [&](ado::Recordset& r, const QString& firstType) {
        auto field = [&r](const char* name) { return requests::FieldText(r, name); };
        chart::FormRow form{field("Code"),
                            field("SpecimenID"),
                            user,
                            field("SectionID"),
                            firstType,
                            account,
                            field("REQUESTNUM"),
                            doctor,
                            chart::RequestTime(r.Fields(QStringLiteral("Requestdate")).Value().toDateTime()),
                            field("ProcessBy")};
        return form;
      });
  if (!written) return;
  // The report takes the hospital number, admission and patient name. Age, sex and room are left
  // empty, and the row's charge slip is used.
  QVariantList values = requests::LabFormValues({modGlobals::HospNum, admission_, patientName_, QString(), QString(),
                                                 QString(), list.TextMatrix(row, kChargeSlipCol).trimmed(),
                                                 written->firstType, modGlobals::RequestingDoctorName, user,
                                                 written->lastSection});
  values << QStringLiteral("D");
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\LabRequestForm.RPT"), values);
  // The report is shown with a reprint title.
  modGlobals::ShowReport(false, QStringLiteral("REPRINT LABORATORY REQUEST FORM"), false, false);
}
