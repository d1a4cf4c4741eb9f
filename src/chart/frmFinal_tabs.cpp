// The tabs' contents and the action buttons' work windows, as far as the shell
// reaches them. The shell calls each loader at the moment the chart defines
// (a tab's first visit, every visit, the header load); the request status
// lists live in requeststatus.cpp, and the order entry, results, profile,
// notes, vital signs and schedule areas fill in the rest.

#include "chart/frmFinal.h"
#include "chart/requeststatus.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"

void frmFinal::Form_Initialize() {
  // The order basket: a heading row and one empty row, so an untouched basket
  // holds no request.
  static const char* const kBasketColumns[] = {
      "",     "DEPT",   "CODE",  "DESCRIPTION", "QTY",        "AMOUNT",   "SECTION",    "STAT",     "REMARKS",
      "LIST", "STRING", "INDEX", "SPECIMEN",    "TRANSPLANT", "DIALYSIS", "AM PICK-UP", "PORTABLE", "REASON"};
  mshflexOrders->Clear();
  mshflexOrders->setRows(2);
  mshflexOrders->setCols(int(std::size(kBasketColumns)));
  for (int c = 0; c < int(std::size(kBasketColumns)); ++c)
    mshflexOrders->setTextMatrix(0, c, QString::fromLatin1(kBasketColumns[c]));

  mshflexProfileList->Clear();
  mshflexProfileList->setRows(2);
  mshflexProfileList->setCols(5);
  mshflexProfileList->setFormatString(QStringLiteral(" |<ExamID|<ExamName") + QString(25, QLatin1Char(' ')) +
                                      QStringLiteral("|<ProfileID|<ProfileName") + QString(22, QLatin1Char(' ')));

  modGlobals::SpecimenCode = QStringLiteral("0");
  modGlobals::TransplantID = QStringLiteral("0");
  modGlobals::DialysisID = QStringLiteral("0");
  modGlobals::ExamMessageHead = QStringLiteral("The same exam had been requested at...");
  modGlobals::ExamMessageTail = QStringLiteral("   and it is Pending...");
}

// --- Request status ---------------------------------------------------------------------
void frmFinal::Get_CanPenProc() { chart::Get_CanPenProc(*this); }

// --- Results -----------------------------------------------------------------------------
void frmFinal::LoadXrayResults() {}
void frmFinal::LoadUltrasoundResults() {}
void frmFinal::LoadCTResults() {}
void frmFinal::LoadLabResults() {}
void frmFinal::Get_HeartResults() {}
void frmFinal::Get_PTResults() {}
void frmFinal::Get_NuclearResults() {}
void frmFinal::LoadPulmonaryResults() {}

// --- Vital signs, notes, profile, summary, schedule ---------------------------------------
void frmFinal::Get_VitalSigns() {}
void frmFinal::LoadNurseNotes() {}
void frmFinal::LoadPatientProfile() {}
void frmFinal::LoadClinicalSummary() {}
void frmFinal::LoadORRooms() {}
void frmFinal::ResetScheduleEntry() {}

// --- Order entry ---------------------------------------------------------------------------
void frmFinal::cmdSave_Click() {}

// --- Action buttons and their gates ----------------------------------------------------------
void frmFinal::cmdNextPatient_Click(int /*index*/) {}
void frmFinal::PharmacyRequest() {}
void frmFinal::CSR() {}
