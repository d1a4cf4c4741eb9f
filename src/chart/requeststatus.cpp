#include "chart/requeststatus.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "chart/frmFinal.h"
#include "components/nurserequest.h"
#include "core/clsSettings.h"
#include "core/lookups_request.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/savegates.h"
#include "core/validateduser.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/handoff.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace chart {

namespace {

// The lists' designed widths in twips (processed, pending, revoked): the
// narrow columns are a share of them.
constexpr int kDesignedWidth[3] = {5955, 5715, 5955};

// The eleven headed columns of the request lists and the fields the
// processed and revoked lists are filled from (matched without regard to case).
const char* const kHeadings[11] = {"ITEM DESCRIPTION",  "QTY",          "DEPT",
                                   "REQUEST DATE/TIME", "Code",         "REQUESTED BY",
                                   "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME",
                                   "RESULT BY",         "REMARKS"};
const char* const kRequestFields[11] = {"ITEM DESCRIPTION",  "QTY",          "DEPT",
                                 "Request Date/Time", "Code",         "REQUESTED BY",
                                 "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME",
                                 "RESULT BY",         "Remarks"};

// The component the chart asks for its request lists. The main window makes
// it at start-up; a chart opened without one (a test, a window opened on its
// own) makes it on the program's connection.
NurseRequestComponent& requestComponent() {
  if (!modGlobals::NurseRequest) modGlobals::NurseRequest = std::make_shared<NurseRequestComponent>();
  NurseRequestComponent& component = *modGlobals::NurseRequest;
  if (!component.IsConnected() || component.connection() != modGlobals::ConnPtr()) {
    components::PublishConnection(modGlobals::ConnPtr());
    component.InitConnection(modGlobals::Conn().ConnectionString);
  }
  return component;
}

ado::RecordsetPtr requests(frmFinal& chart, const char* kind) {
  return requestComponent().GetRequests(modGlobals::Conn().ConnectionString, chart.txtId->text(),
                                        QString::fromLatin1(kind));
}

// A single-precision share of a width, to the nearest twip.
int share(int width, int parts) { return int(std::lround(float(width) / float(parts))); }

// Fills a processed or revoked list, one row per record in record-set order,
// and moves the meter along; an empty set gives the empty layout.
void fillRowByRow(frmFinal& chart, controls::FlexGrid& list, ado::Recordset& rs) {
  if (rs.Eof()) {
    EmptyRequestListLayout(list);
    list.setEnabled(false);
    return;
  }
  list.setEnabled(true);
  // Each record has a row of its own, counted from row 1, so a request
  // without a description never gives its row to the next one.
  int row = 0;
  while (!rs.Eof()) {
    const float done = float(rs.AbsolutePosition()) / float(rs.RecordCount()) * 100.0f;
    chart.ProgressBarMeter->setValue(int(std::lround(done)));
    ++row;
    if (row >= list.Rows()) list.setRows(row + 1);
    for (int c = 0; c < 11; ++c)
      list.setTextMatrix(row, c + 1, forms::VbText(rs.value(QString::fromLatin1(kRequestFields[c]))));
    rs.MoveNext();
  }
}

const core::clsSettings& settings() {
  static const core::clsSettings none;
  return modGlobals::Settings ? *modGlobals::Settings : none;
}

void information(const QString& text, const QString& title) { forms::MsgBox(text, forms::vbInformation, title); }

// Inside the revocation's transaction, after the question and the
// validation: the request must still be pending as the server now holds it.
// Its department may have processed it, or another workstation revoked it,
// while the nurse was answering. And when its revocation would credit its
// direct charge, billing must not have closed the account meanwhile: a
// credit on a bill that is final is refused as Post Charges' reversal
// refuses it.
void RequireStillRevocable(const QString& requestNum) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Check_Request"), {requestNum}), modGlobals::Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  // Who and when, as every refusal names them.
  auto byAt = [&rs](const char* who, const char* when) {
    return core::ByWhomAndWhen(modGlobals::Conn(), forms::VbText(rs.value(QString::fromLatin1(who))),
                               forms::ToDateTime(rs.value(QString::fromLatin1(when))));
  };
  QString change;
  if (rs.Eof()) {
    change = QStringLiteral("This request is no longer on the server; there is nothing left to revoke.");
  } else {
    const QString status = forms::VbText(rs.value(QStringLiteral("RecordStatus"))).trimmed().toUpper();
    if (status == QLatin1String("R"))
      change = QStringLiteral("This request was already revoked at another workstation") +
               byAt("RevokeBy", "RevokeDate") + QLatin1Char('.');
    else if (status == QLatin1String("X"))
      change = QStringLiteral("This request was processed by its department meanwhile") +
               byAt("ProcessBy", "ProcessDate") + QStringLiteral("; it can no longer be revoked.");
    else if (!status.isEmpty())
      change = QStringLiteral("This request is no longer pending; it can no longer be revoked.");
  }
  const bool creditDue = !rs.Eof() && rs.value(QStringLiteral("CreditDue")).toInt() != 0;
  const QString admission = rs.Eof() ? QString() : forms::VbText(rs.value(QStringLiteral("IDNum")));
  rs.Close();
  if (!change.isEmpty()) throw core::ChangedMeanwhile(change);
  if (creditDue) core::RequireAccountOpen(admission, core::Revoking(QStringLiteral("the request")));
}

// The revocation of the request the nurse double-clicked in the pending
// list. True when the lists are to be reloaded afterwards (the gates stop
// without a reload).
bool revokeCurrentRequest(frmFinal& chart) {
  controls::FlexGrid& list = *chart.mshflexProcessed[PendingList];
  // The heading row and the room below the last request hold none; there is nothing to revoke there.
  if (!controls::ChosenRow::Of(list)->ChooseDoubleClicked()) return true;
  const int row = list.Row();
  if (settings().DisableLBCancellation() && list.TextMatrix(row, 3).trimmed() == QLatin1String("LB")) {
    information(QStringLiteral("Sorry, cancellation of laboratory requests was disabled by your administrator.\n\n"
                               "Please notify the laboratory department to do the cancellation instead."),
                QStringLiteral("Notification"));
    return false;
  }
  if (!core::HasUserRight(core::UserRightCode::CancelRequests, QString())) {
    information(core::Refusal::CancelRequestedExams, QStringLiteral("Notification"));
    return false;
  }
  const QString requestNum = list.TextMatrix(row, list.Cols() - 1).trimmed();
  if (requestNum.isEmpty() || core::CheckRequestRevoke(requestNum)) return true;
  if (forms::MsgBox(QStringLiteral("Are you sure you want to cancel ") + list.TextMatrix(row, 1) + QStringLiteral("?"),
                    forms::vbYesNo | forms::vbQuestion, QStringLiteral("Confirmation")) != forms::vbYes)
    return true;
  if (!core::ValidatedUser(
          {.dialog = core::Validation::Cancellation,
           .question = QStringLiteral("Request was not revoked! \nAre you sure you want to revoke this request?"),
           .questionTitle = QStringLiteral("Confirmation")}))
    return true;
  modGlobals::GetServerDate();
  core::SaveOrReload(
      [&] {
        // Rolled back when the call fails, before the error is reported.
        ado::Transaction transaction(modGlobals::Conn());
        RequireStillRevocable(requestNum);
        modGlobals::Conn().Execute(
            ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                          {requestNum, modGlobals::ValidatedUserID, modGlobals::ValidationRemarks}));
        transaction.Commit();
      },
      // Nothing was written; the caller's reload shows the request as it now stands.
      [] {});
  return true;
}

}  // namespace

NurseRequestComponent& RequestComponent() { return requestComponent(); }

void PrepareRequestList(controls::FlexGrid& list, int index) {
  const bool pending = index == PendingList;
  const int width = kDesignedWidth[index];
  list.Clear();
  list.setRows(2);
  list.setCols(pending ? 13 : 12);
  list.setColWidth(0, 1);
  const int col0 = list.ColWidth(0);
  const int widths[11] = {col0 + 3000,      share(width, 13), share(width, 13), col0 + 2000,
                          share(width, 13), share(width, 5),  col0 + 2000,      share(width, 5),
                          col0 + 2000,      share(width, 5),  col0 + 3000};
  for (int c = 0; c < 11; ++c) list.setColWidth(c + 1, widths[c]);
  if (pending) list.setColWidth(12, 1000);
  for (int c = 0; c < 11; ++c) list.setTextMatrix(0, c + 1, QString::fromLatin1(kHeadings[c]));
}

void EmptyRequestListLayout(controls::FlexGrid& list) {
  list.setCols(6);
  list.setFormatString(QStringLiteral(" |<ITEM DESCRIPTION") + QString(37, QLatin1Char(' ')) +
                       QStringLiteral("|QTY|DEPT|<DATE/TIME") + QString(21, QLatin1Char(' ')) +
                       QStringLiteral("|<Code"));
  list.setRows(2);
}

void LoadAssessmentList(frmFinal& chart) {
  controls::FlexGrid& list = *chart.mshflexList;
  list.Clear();
  list.setRows(2);
  list.setCols(12);
  const int widths[12] = {1, 0, 0, 1000, 0, modGlobals::IsShowAmount ? 3000 : 0, 0, 0, 2500, 1000, 0, 1000};
  for (int c = 0; c < 12; ++c) list.setColWidth(c, widths[c]);
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {chart.txtId->text()}),
          modGlobals::Conn(), ado::adOpenStatic, ado::adLockReadOnly);
  list.setDataSource(rs);
  // Columns the procedure returns beyond the twelve laid out are not for the nurse.
  for (int c = 12; c < list.Cols(); ++c) list.setColWidth(c, 0);
  if (list.Rows() <= list.FixedRows()) {
    chart.txtMessage->setVisible(true);
  } else {
    chart.txtMessage->setVisible(false);
    list.setRow(1);
  }
  rs.Close();
}

void Get_CanPenProc(frmFinal& chart) {
  for (int index : {ProcessedList, PendingList, RevokedList}) PrepareRequestList(*chart.mshflexProcessed[index], index);
  modGlobals::Conn().CursorLocation = ado::adUseClient;

  controls::FlexGrid& pending = *chart.mshflexProcessed[PendingList];
  ado::RecordsetPtr rs;
  // The request she chose stays chosen and current, found again by its number.
  controls::ChosenRow::Of(pending)->Refill([&] {
    rs = requests(chart, "2");
    if (rs->RecordCount() > 0) {
      pending.setDataSource(*rs);
      pending.setEnabled(true);
    } else {
      pending.setRows(2);
      pending.setEnabled(false);
    }
    rs->Close();
  });

  rs = requests(chart, "1");
  fillRowByRow(chart, *chart.mshflexProcessed[ProcessedList], *rs);
  rs->Close();

  rs = requests(chart, "3");
  fillRowByRow(chart, *chart.mshflexProcessed[RevokedList], *rs);
  rs->Close();

  LoadAssessmentList(chart);
}

void mshflexProcessed_DblClick(frmFinal& chart, int index) {
  forms::Trapped([&] {
    if (index == PendingList && !revokeCurrentRequest(chart)) return;
    Get_CanPenProc(chart);
  });
}

void cmdView_Click(frmFinal& chart, int index) {
  if (index == 0) {
    forms::Trapped([&] { Get_CanPenProc(chart); });
  } else {
    chart.cmdExit_Click();
  }
}

void WireRequestStatus(frmFinal& chart) {
  static const char* const kWired = "requestStatusWired";
  if (chart.property(kWired).toBool()) return;
  chart.setProperty(kWired, true);
  // The pending list's requests are known by their number, its last column.
  controls::FlexGrid& pending = *chart.mshflexProcessed[PendingList];
  auto* chosen = new controls::ChosenRow(
      pending, [] {}, [](const controls::FlexGrid& list) { return list.Cols() - 1; });
  QObject::connect(&pending, &controls::FlexGrid::Click, chosen, [chosen] { chosen->Choose(); });
  // Enter or Delete on the request she chose asks to cancel it, as her
  // double-click does; the list hears them only on a request drawn chosen.
  QObject::connect(&pending, &controls::FlexGrid::KeyDown, &chart, [&chart](int& KeyCode, int Shift) {
    if (Shift != 0 || (KeyCode != forms::vbKeyReturn && KeyCode != forms::vbKeyDelete)) return;
    KeyCode = 0;
    mshflexProcessed_DblClick(chart, PendingList);
  });
  // The pending list she revoked the last request from is turned off: she
  // goes on in the revoked list, where that request now stands.
  forms::HandFocusTo(&pending, chart.mshflexProcessed[RevokedList]);
  for (int i = 0; i < 4; ++i) {
    QObject::connect(chart.mshflexProcessed[i], &controls::FlexGrid::DblClick, &chart,
                     [&chart, i] { mshflexProcessed_DblClick(chart, i); });
  }
}

}  // namespace chart

void frmFinal::Get_CanPenProc() { chart::Get_CanPenProc(*this); }
