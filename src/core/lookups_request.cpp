/*
 * Keeps a profile list consistent with a request window's order list and asks the server whether
 * an exam is pending, already processed today, or may be revoked. In ProfileGrid, columns 1 to 4
 * hold exam code, exam name, profile id and profile name. Each grid keeps a header in row 0; a
 * lone row 1 with a blank code means empty, so removals blank that row instead of deleting it.
 * Pick checks and maximum-quantity look-ups read the first row and close their record set
 * themselves.
 */
#include "core/lookups_request.h"

#include <algorithm>

#include "core/examitems.h"
#include "core/modGlobals.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"

namespace core {

namespace lookups_request {
namespace {

const QString kMessage = QStringLiteral("Message");

// The trimmed text of a field of the first row of a pick check: empty when
// there is no row (found false) or the value is Null.
struct PickCheck {
  // All three keys are trimmed before the call, and the field's text is trimmed after it.
  PickCheck(const char* procedure, const char* field, const QString& IDNum, const QString& ExamID,
            const QString& DeptCode) {
    ado::Recordset rs;
    rs.Open(ado::ProcCall(QString::fromLatin1(procedure), {IDNum.trimmed(), ExamID.trimmed(), DeptCode.trimmed()}),
            modGlobals::Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
    found = !rs.Eof();
    if (found) text = forms::VbText(rs.value(QString::fromLatin1(field))).trimmed();
    rs.Close();
  }
  bool found = false;
  QString text;
};

// An empty grid still has its header and one blank data row; that is what this detects.
bool gridEmpty(const controls::FlexGrid& grid) {
  return grid.Rows() == 2 && grid.TextMatrix(1, 1).trimmed().isEmpty();
}

// Whether order row `row` can hold a profile's member: in the chart's basket
// (the code in column 2, the department in column 1) a laboratory row only.
bool laboratoryRow(const controls::FlexGrid& order, int row, int codeColumn) {
  // Any CodeColumn other than 2 makes every row eligible; with column 2 only rows whose department
  // reads "LB", ignoring case.
  return codeColumn != 2 || order.TextMatrix(row, 1).trimmed().compare(QLatin1String("LB"), Qt::CaseInsensitive) == 0;
}

double maxQuantity(const char* table, const char* key, const QString& examID) {
  ado::Recordset rs;
  // The server answers MaxQty only for a procedure with open quantity; every other exam gets 1.
  rs.Open(QStringLiteral("Select Case ") +
              QStringLiteral("           When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then MaxQty ") +
              QStringLiteral("           Else 1 ") + QStringLiteral("       End As MaxQty ") +
              QStringLiteral("From BUILD_FILE..%1 Where %2 = ").arg(QLatin1String(table), QLatin1String(key)) +
              ado::Quote(examID.trimmed()) + QLatin1Char(';'),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  // 1 also for an exam the table does not know.
  double most = 1;
  if (!rs.Eof()) {
    const QVariant value = rs.value(QStringLiteral("MaxQty"));
    // Both flags set but no limit written: one, as for any other exam.
    if (!value.isNull()) most = value.toDouble();
  }
  rs.Close();
  return most;
}

}  // namespace
}  // namespace lookups_request

bool CheckExamStatus(const QString& IDNum, const QString& ExamID, const QString& DeptCode) {
  const lookups_request::PickCheck pending("STATION..Nurse_CheckExamStatus", "Requestdate", IDNum, ExamID, DeptCode);
  if (!pending.found) return false;
  // The request date is placed between the global message head and tail.
  forms::MsgBox(modGlobals::ExamMessageHead + pending.text + modGlobals::ExamMessageTail, forms::vbOKOnly,
                QStringLiteral("Message "));
  return true;
}

bool CheckExamPosted(const QString& IDNum, const QString& ExamID, const QString& DeptCode) {
  const lookups_request::PickCheck processed("STATION..Nurse_CheckExam_Posted", "ProcessDate", IDNum, ExamID,
                                             DeptCode);
  if (!processed.found) return false;
  const int answer = forms::MsgBox(QStringLiteral("This Request has been PROCCESSED TODAY AT ") + processed.text +
                                       QStringLiteral("! Do you wish to REPEAT it ?"),
                                   forms::vbYesNo | forms::vbCritical, QStringLiteral("Message "));
  // Only an explicit No blocks the request; Yes lets the caller repeat it.
  return answer == forms::vbNo;
}

bool LoadProfileExams(const QString& ProfileID, controls::FlexGrid& ProfileGrid) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {ProfileID.trimmed()}), modGlobals::Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (rs.Eof()) {
    rs.Close();
    return false;
  }
  const char* const fields[] = {"ExamID", "ExamName", "ProfileID", "ProfileName"};
  for (; !rs.Eof(); rs.MoveNext()) {
    // Row 1 is reused while its code is blank; every later record is appended. Example: an empty
    // grid takes the first exam in row 1 and the second in row 2.
    int row = 1;
    if (!ProfileGrid.TextMatrix(1, 1).trimmed().isEmpty()) {
      ProfileGrid.AddItem(QString());
      row = ProfileGrid.Rows() - 1;
    }
    // Column 0 is left untouched; columns 1 to 4 take the four fields in order.
    for (int c = 0; c < 4; ++c)
      ProfileGrid.setTextMatrix(row, c + 1, forms::VbText(rs.value(QString::fromLatin1(fields[c]))));
  }
  rs.Close();
  return true;
}

bool CheckExamInProfile(controls::FlexGrid& ProfileGrid, controls::FlexGrid& OrderGrid, int CodeColumn) {
  // Stops at the first clash and reports only that one.
  for (int i = 1; i < OrderGrid.Rows(); ++i) {
    if (!lookups_request::laboratoryRow(OrderGrid, i, CodeColumn)) continue;
    const QString code = OrderGrid.TextMatrix(i, CodeColumn).trimmed();
    for (int j = 1; j < ProfileGrid.Rows(); ++j) {
      if (code != ProfileGrid.TextMatrix(j, 1).trimmed()) continue;
      forms::MsgBox(QStringLiteral("The Exam ") + ProfileGrid.TextMatrix(j, 2).trimmed() +
                        QStringLiteral(" in the ORDER LIST is included in this Profile(") +
                        ProfileGrid.TextMatrix(j, 4).trimmed() + QLatin1Char(')'),
                    forms::vbExclamation | forms::vbOKOnly, lookups_request::kMessage);
      return true;
    }
  }
  return false;
}

void RemoveProfileExams(controls::FlexGrid& ProfileGrid, controls::FlexGrid& OrderGrid, int CodeColumn,
                        controls::CheckList* laboratoryList) {
  // A removal shifts the rows below it, so the scan starts again until a whole
  // pass removes nothing.
  bool removed = true;
  while (removed) {
    removed = false;
    for (int i = 1; i < OrderGrid.Rows() && !removed; ++i) {
      for (int j = 1; j < ProfileGrid.Rows(); ++j) {
        if (lookups_request::gridEmpty(OrderGrid)) continue;
        if (!lookups_request::laboratoryRow(OrderGrid, i, CodeColumn)) continue;
        if (OrderGrid.TextMatrix(i, CodeColumn).trimmed() != ProfileGrid.TextMatrix(j, 1).trimmed()) continue;
        // In the chart's basket a row with a key in column 11 is handed, with column 10, to
        // PutBackRowItem on the laboratory list before the row goes.
        if (CodeColumn == 2 && laboratoryList && !OrderGrid.TextMatrix(i, 11).trimmed().isEmpty())
          PutBackRowItem(*laboratoryList, OrderGrid.TextMatrix(i, 11), OrderGrid.TextMatrix(i, 10));
        if (OrderGrid.Rows() == 2) {
          // Clears only columns the order grid has: with 14 columns up to 13, with 10 columns up
          // to 9, never past 15.
          const int last = OrderGrid.Cols() > 12 ? std::min(15, OrderGrid.Cols() - 1) : std::min(11, OrderGrid.Cols() - 1);
          for (int c = 1; c <= last; ++c) OrderGrid.setTextMatrix(i, c, QString());
          // The lone row is blanked rather than removed, so the grid keeps one data row, and
          // gridEmpty then skips all further matches.
          continue;
        }
        // After a removal both for loops end (the outer through !removed) and the while starts a
        // fresh pass from row 1.
        OrderGrid.RemoveItem(i);
        removed = true;
        break;
      }
    }
  }
}

bool CheckProfileHasExam(const QString& ExamID, controls::FlexGrid& ProfileGrid) {
  for (int j = 1; j < ProfileGrid.Rows(); ++j) {
    const QString member = ProfileGrid.TextMatrix(j, 1).trimmed();
    // The blank row of an empty list is no member of anything.
    if (member.isEmpty() || ExamID != member) continue;
    forms::MsgBox(QStringLiteral("This Exam ") + ProfileGrid.TextMatrix(j, 2).trimmed() +
                      QStringLiteral(" is included in this Profile(") + ProfileGrid.TextMatrix(j, 4).trimmed() +
                      QLatin1Char(')'),
                  forms::vbExclamation | forms::vbOKOnly, lookups_request::kMessage);
    return true;
  }
  return false;
}

double GetLabMaxQty(const QString& LabExamID) {
  return lookups_request::maxQuantity("tbCoLabExam", "LabexamID", LabExamID);
}

double GetXrayMaxQty(const QString& XrayExamID) {
  return lookups_request::maxQuantity("tbCoXrayExam", "XrayexamID", XrayExamID);
}

double GetUltraMaxQty(const QString& UltraExamID) {
  return lookups_request::maxQuantity("tbCoultraExam", "UltraexamID", UltraExamID);
}

bool CheckRequestRevoke(const QString& RequestNum) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Check_Request"), {RequestNum.trimmed()}), modGlobals::Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  auto field = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)); };
  // Dates in the message use the form mm/dd/yyyy hh:mm:ss AM/PM.
  auto when = [&](const char* name) { return forms::Format(field(name), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")); };
  QString message;
  if (!rs.Eof()) {
    const QString station = forms::VbText(field("StationID")).trimmed();
    // A request from another station always blocks revocation; from this station only status "R"
    // (revoked) or "X" (processed) blocks it, any other status lets it through.
    if (station == modGlobals::StationCode.trimmed()) {
      const QString status = forms::VbText(field("RecordStatus")).trimmed();
      if (status == QLatin1String("R")) {
        message = QStringLiteral("Item(s)/exam(s) requested has been revoked By: ") + forms::VbText(field("RevokeBy")) +
                  QStringLiteral(" at ") + when("RevokeDate");
      } else if (status == QLatin1String("X")) {
        message = QStringLiteral("Item(s)/exam(s) requested has been processed By: ") +
                  forms::VbText(field("ProcessBy")) + QStringLiteral(" at ") + when("ProcessDate");
      }
    } else {
      message = QStringLiteral("You can't revoked item(s)/exam(s) requested from station: ") +
                forms::VbText(field("StationID"));
    }
  }
  rs.Close();
  // No row, or a status that allows revocation, returns false without a message.
  if (message.isEmpty()) return false;
  forms::MsgBox(message, forms::vbInformation, QStringLiteral("Message"));
  return true;
}

void RemoveProfileRows(const QString& ProfileID, controls::FlexGrid& ProfileGrid) {
  const QString profile = ProfileID.trimmed();
  // The same empty test as gridEmpty, applied to the profile grid.
  auto empty = [&ProfileGrid] { return ProfileGrid.Rows() == 2 && ProfileGrid.TextMatrix(1, 1).trimmed().isEmpty(); };
  // A removal shifts the rows below it, so the scan starts again until a whole
  // pass removes nothing.
  bool removed = true;
  while (removed) {
    removed = false;
    for (int i = 1; i < ProfileGrid.Rows(); ++i) {
      if (empty()) return;
      // Column 3 holds the profile id; every member of that profile is removed.
      if (ProfileGrid.TextMatrix(i, 3).trimmed() != profile) continue;
      if (ProfileGrid.Rows() == 2) {
        // The last remaining row is blanked in columns 1 to 4 instead of removed; the next pass
        // then finds the list empty and returns.
        for (int c = 1; c <= 4; ++c) ProfileGrid.setTextMatrix(i, c, QString());
        continue;
      }
      ProfileGrid.RemoveItem(i);
      removed = true;
      break;
    }
  }
}

}  // namespace core
