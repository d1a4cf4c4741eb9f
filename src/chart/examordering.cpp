// Ordering from the laboratory, x-ray and ultrasound lists and the buttons
// that open the typed request window for their departments.

#include "chart/examordering.h"

#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "chart/frmFinal.h"
#include "chart/orderentry.h"
#include "chart/stay.h"
#include "chart/windows.h"
#include "components/patientsearch.h"
#include "core/examitems.h"
#include "core/lookups_account.h"
#include "core/lookups_request.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "platform/ado/ado.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace chart {

namespace examordering {
namespace {

const QString kMessage = QStringLiteral("Message");
const QString kNotification = QStringLiteral("Notification");

// A message box of the gate: text, icon and title.
struct Message {
  QString text;
  int icon;
  QString title;
  void show() const { forms::MsgBox(text, icon | forms::vbOKOnly, title); }
};

// Builds the clearance refusal around a department name: cleared("Xray") gives "...already cleared
// by (Xray Department). If you have requests...".
QString cleared(const char* department) {
  return QStringLiteral("Patient is already cleared by (") + QLatin1String(department) +
         QStringLiteral(" Department). If you have requests to make, notify the Billing staff immediately for "
                        "further instructions.");
}

// Builds the cash-basis refusal: the charges name goes between "( " and " Charges )", and the
// closing sentence follows the Billing Officer sentence.
QString cashBasis(const char* charges, const char* closing) {
  return QStringLiteral("The patient's account has been placed under cash basis for ( ") + QLatin1String(charges) +
         QStringLiteral(" Charges ) by the Billing Officer. ") + QLatin1String(closing);
}

// These are two wordings of the closing sentence. Only the laboratory list's cash message uses the
// first; every other cash message uses the second.
const char* const kAdvice = "Please advice the patient/watcher to see the Billing staff immediately for further instructions.";
const char* const kAdvise = "Please advise the patient/watcher to see the Billing staff immediately for further instructions.";

const QString kAccountClosed = QStringLiteral(
    "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
    "immediately for further instructions.....");
const QString kInOrders = QStringLiteral("Examination is already in the Orders List!");

// What differs between the three departments, lists and buttons.
struct Department {
  const char* dept;
  // This is a pointer to a chart member, so one static description serves whichever chart the
  // click came from.
  controls::CheckList* frmFinal::*list;
  const char* listName;
  // This flag turns on profile handling, the exam id handed to the remarks dialog and the section
  // column. It also leaves the portable column unwritten.
  bool laboratory;
  Message right, clearance, cash, inOrders;  // the list's R, C, B, D
  Message buttonRight, buttonClearance, buttonCash;  // the button's R2, C2, B2
  const char* requestCaption;
};

// The description is built once, on the first call. chopped(1) drops the final "." from the
// button's cash message, so that one text ends "...further instructions" without the period.
const Department& laboratory() {
  static const Department d{
      "LB",
      &frmFinal::lstListLaboratory,
      "lstListLaboratory",
      true,
      {core::Refusal::RequestLaboratoryExams, forms::vbInformation, kNotification},
      {cleared("Laboratory"), forms::vbInformation, kNotification},
      {cashBasis("Laboratory", kAdvice), forms::vbExclamation, kMessage},
      {kInOrders, forms::vbExclamation, kMessage},
      {core::Refusal::RequestLaboratoryExams, forms::vbInformation, kNotification},
      {cleared("Laboratory"), forms::vbInformation, kNotification},
      {cashBasis("Laboratory", kAdvise).chopped(1), forms::vbExclamation, kNotification},
      "Laboratory Request Entry"};
  return d;
}

const Department& xray() {
  static const Department d{"XR",
                            &frmFinal::lstListXray,
                            "lstListXray",
                            false,
                            {core::Refusal::RequestXrayExams, forms::vbInformation, kNotification},
                            {cleared("Xray"), forms::vbInformation, kMessage},
                            {cashBasis("Xray", kAdvise), forms::vbExclamation, kNotification},
                            {kInOrders, forms::vbExclamation, kNotification},
                            {core::Refusal::RequestXrayExams, forms::vbInformation, kNotification},
                            {cleared("Xray"), forms::vbInformation, kNotification},
                            {cashBasis("Xray", kAdvise), forms::vbExclamation, kNotification},
                            "Xray Request Entry"};
  return d;
}

const Department& ultrasound() {
  static const Department d{"US",
                            &frmFinal::lstListUltra,
                            "lstListUltra",
                            false,
                            {core::Refusal::RequestUltrasoundExamsDot, forms::vbInformation, kMessage},
                            {cleared("Ultrasound"), forms::vbInformation, kMessage},
                            {cashBasis("Ultrasound", kAdvise), forms::vbExclamation, kNotification},
                            {kInOrders, forms::vbExclamation, kNotification},
                            {core::Refusal::RequestUltrasoundExams, forms::vbInformation, kNotification},
                            {cleared("Ultrasound"), forms::vbInformation, kNotification},
                            {cashBasis("Ultrasound", kAdvise), forms::vbExclamation, kNotification},
                            "Ultrasound Request Entry"};
  return d;
}

// Converts the Latin-1 department code, list name or caption to a QString.
QString L(const char* text) { return QString::fromLatin1(text); }

// One click on a list: the item it acted on and how the mark stands.
class Pick {
 public:
  // The list's current index is taken here, at click time. index_ keeps that value even after a
  // put-back moves the mark.
  Pick(frmFinal& chart, const Department& d)
      : chart_(chart), d_(d), list_(*(chart.*d.list)), index_(list_.ListIndex()) {}

  // An index below zero means no item was acted on, so nothing happens. checking_ is the mark as
  // the click left it: true means the nurse just checked the item. On an exception the mark is put
  // back before the error goes on to the caller.
  void run() {
    if (index_ < 0) return;
    text_ = list_.List(index_);
    checking_ = list_.Selected(index_);
    try {
      gate();
    } catch (const std::exception&) {
      refuse();
      throw;
    }
  }

 private:
  // The mark back where the basket says: off for a pick, on for an unchecking.
  void refuse() {
    chart_.CurrentItemText = text_;
    // Profile rows loaded by this pick are taken out again, so a refused profile leaves nothing in
    // the profile grid.
    if (profileLoaded_) core::RemoveProfileRows(chart_.CurrentExamCode, *chart_.mshflexProfileList);
    profileLoaded_ = false;
    const int index = currentIndex();
    if (index < 0) return;
    // A refused check is unchecked by its text. A refused uncheck is re-checked only when the mark
    // is still off.
    if (checking_) {
      UncheckListItem(list_, text_);
    } else if (!list_.Selected(index)) {
      list_.setSelected(index, true);
    }
  }

  // Where the clicked item stands now: the list's current item, or should a
  // put-back have moved the current mark, the item with the clicked text.
  int currentIndex() const {
    // Example: if the current item is 3 and its text matches, the result is 3. Otherwise the first
    // item with the clicked text is used. The result is -1 when no item carries the text.
    const int current = list_.ListIndex();
    if (current >= 0 && list_.List(current) == text_) return current;
    for (int i = 0; i < list_.ListCount(); ++i)
      if (list_.List(i) == text_) return i;
    return -1;
  }

  // The tests run in this order: right, stay refresh, department clearance, closed account, cash
  // basis. Every refusal shows this department's message and puts the mark back. The exam code is
  // cleared first, so a refusal before the exam is read carries no code from an earlier pick.
  void gate() {
    const QString dept = L(d_.dept);
    const QString admission = chart_.txtId->text();
    chart_.CurrentExamCode.clear();
    if (!core::HasUserRight(core::UserRightCode::RequestExams, QString())) {
      d_.right.show();
      return refuse();
    }
    // The chart's stay is read fresh, so the billed and cash-basis tests below see the server's
    // present state.
    const Stay stay = RefreshStay(chart_);
    if (core::CheckClearedDepartment(admission, dept)) {
      d_.clearance.show();
      return refuse();
    }
    if (stay.IsBilled()) {
      forms::MsgBox(kAccountClosed, forms::vbExclamation | forms::vbOKOnly, kMessage);
      return refuse();
    }
    // The cash-basis flag is read per department. A flag that IsOkey rejects refuses the pick.
    if (!patientsearch::IsOkey(stay.OkeyFlag(dept))) {
      d_.cash.show();
      return refuse();
    }
    const core::ExamItem exam = core::ExamItemOf(list_, index_);
    chart_.CurrentItemText = text_;
    chart_.CurrentExamCode = exam.Code.trimmed();

    // An unchecking takes the exam's order out of the basket. For the laboratory it also removes
    // the profile rows listed under the exam's code.
    if (!checking_) {
      if (d_.laboratory) core::RemoveProfileRows(chart_.CurrentExamCode, *chart_.mshflexProfileList);
      RemoveOrder(chart_, dept);
      return;
    }

    IsInOrders(chart_, dept);
    // Refusals from the status and posted checks show no message of this function's own.
    if (core::CheckExamStatus(admission, chart_.CurrentExamCode, dept)) return refuse();
    if (core::CheckExamPosted(admission, chart_.CurrentExamCode, dept)) return refuse();
    if (chart_.ExamInOrders) {
      d_.inOrders.show();
      return refuse();
    }
    if (d_.laboratory) {
      controls::FlexGrid& profiles = *chart_.mshflexProfileList;
      if (core::LoadProfileExams(chart_.CurrentExamCode, profiles)) {
        // Set as soon as rows are loaded, so any refusal from here on removes them.
        profileLoaded_ = true;
        if (core::CheckExamInProfile(profiles, *chart_.mshflexOrders, 2))
          core::RemoveProfileExams(profiles, *chart_.mshflexOrders, 2, chart_.lstListLaboratory);
      } else if (core::CheckProfileHasExam(chart_.CurrentExamCode, profiles)) {
        return refuse();
      }
    }

    HandOver remarks;
    remarks.department = dept;
    if (d_.laboratory) remarks.examId = exam.Code.trimmed();
    // Reset before the dialog opens, so a cancel left over from an earlier pick cannot refuse this
    // one.
    modGlobals::RemarksCancelled = false;
    // Without the dialog in this program the pick cannot be completed.
    if (!forms::Open(windows::frmRemarks, chart_, remarks)) return refuse();
    if (modGlobals::RemarksCancelled) {
      // Reset after it is read, so the next pick starts without a cancel.
      modGlobals::RemarksCancelled = false;
      return refuse();
    }

    // The amount is cleared first, so an exam with no price row goes into the basket with an empty
    // amount. The recordset is opened, read from its first row, closed and released within this
    // step.
    modGlobals::ExamAmount.clear();
    modGlobals::rsExamAmount = std::make_shared<ado::Recordset>();
    modGlobals::rsExamAmount->Open(ado::ProcCall(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                                 {exam.Dept.trimmed(), modGlobals::RoomClassID, exam.Code.trimmed()}),
                                   modGlobals::Conn(), ado::adOpenDynamic, ado::adLockOptimistic);
    if (!modGlobals::rsExamAmount->Eof())
      modGlobals::ExamAmount = ExamAmountText(modGlobals::rsExamAmount->value(QStringLiteral("Amount")));
    modGlobals::rsExamAmount->Close();
    modGlobals::rsExamAmount.reset();

    // profileLoaded_ is cleared after the row is written, so the profile rows of an accepted pick
    // stay in the grid.
    writeRow(exam);
    profileLoaded_ = false;
  }

  // This fills a new basket row: department, code, description, quantity 1, amount, section, the
  // remarks dialog's stat, remarks, specimen, transplant, dialysis, AM pick-up and reason, plus
  // the list's name, the item text and the item's position, so that an order can be traced back to
  // its list item.
  void writeRow(const core::ExamItem& exam) {
    controls::FlexGrid& basket = *chart_.mshflexOrders;
    const int row = NewBasketRow(basket);
    // This is the item's position after any put-back, written to column 11.
    const int index = currentIndex();
    auto set = [&](int column, const QString& value) { basket.setTextMatrix(row, column, value); };
    set(1, exam.Dept.trimmed());
    set(2, exam.Code.trimmed());
    set(3, core::ExamDescription(text_));
    set(4, QStringLiteral("1"));
    set(5, modGlobals::ExamAmount);
    set(6, d_.laboratory ? exam.Section.trimmed() : QString());
    set(7, modGlobals::RequestStat);
    set(8, modGlobals::RequestRemarks);
    set(9, L(d_.listName));
    set(10, text_);
    set(11, QString::number(index));
    set(12, modGlobals::SpecimenCode);
    set(13, modGlobals::TransplantID);
    set(14, modGlobals::DialysisID);
    set(15, modGlobals::RequestAMPickUp ? QStringLiteral("1") : QStringLiteral("0"));
    // Laboratory rows leave the portable column as NewBasketRow gave it.
    if (!d_.laboratory) set(16, modGlobals::RequestPortable ? QStringLiteral("1") : QStringLiteral("0"));
    set(17, modGlobals::RequestReason);
  }

  frmFinal& chart_;
  const Department& d_;
  controls::CheckList& list_;
  const int index_;
  QString text_;
  // Holds the mark as the click left it; refuse() restores its opposite.
  bool checking_ = false;
  // Tells refuse() whether profile rows must be removed.
  bool profileLoaded_ = false;
};

// The tests run in this order: right, stay refresh, closed account, department clearance, final
// discharge notice, then in-patient cash basis. The typed request window then opens with the
// department's caption and code. The opener's result is not checked: an unregistered window simply
// does not open.
void moreClick(frmFinal& chart, const Department& d) {
  const QString dept = L(d.dept);
  const QString admission = chart.txtId->text();
  if (!core::HasUserRight(core::UserRightCode::RequestExams, QString())) {
    d.buttonRight.show();
    return;
  }
  // The chart's own stay first, so the closed-account test never reads a
  // record the search component still holds for an earlier patient.
  const Stay stay = RefreshStay(chart);
  // The closed-account test shows no message of this function's own.
  if (core::CheckAccountClosed()) return;
  if (core::CheckClearedDepartment(admission, dept)) {
    d.buttonClearance.show();
    return;
  }
  // The discharge notice is tested only when the NoRequestingAfterFinalNotice setting is on.
  if (modGlobals::NoRequestingAfterFinalNotice && core::CheckDischargeNotice(admission)) {
    forms::MsgBox(QStringLiteral("Final discharge order was already sent for ") + chart.txtPatient->text() +
                      QStringLiteral(".\r\n\r\nYou have to revoke the discharge order to send additional requests."),
                  forms::vbCritical | forms::vbOKOnly, kNotification);
    return;
  }
  // Only in-patients are refused for cash basis here. Out-patients pass this test.
  if (modGlobals::PatientType == QLatin1String("I") && !patientsearch::IsOkey(stay.OkeyFlag(dept))) {
    d.buttonCash.show();
    return;
  }
  HandOver h;
  h.caption = L(d.requestCaption);
  h.department = dept;
  forms::Open(windows::frmRequest, chart, h);
}

}  // namespace
}  // namespace examordering

// A null or invalid amount gives "". Otherwise the text formatted by VbText gets a leading space
// unless the amount is negative: 20 gets a space before its digits, -20 does not.
QString ExamAmountText(const QVariant& amount) {
  if (amount.isNull() || !amount.isValid()) return {};
  const QString digits = forms::VbText(amount.toDouble());
  return amount.toDouble() < 0 ? digits : QLatin1Char(' ') + digits;
}

// Row 1 is reused while its column 1 is blank, since an empty basket keeps one blank row.
// Otherwise a row is appended and its index returned: a grid of 3 rows grows to 4 and the result
// is 3.
int NewBasketRow(controls::FlexGrid& basket) {
  if (basket.TextMatrix(1, 1).trimmed().isEmpty()) return 1;
  basket.AddItem(QString());
  return basket.Rows() - 1;
}

// Each click builds a fresh Pick, so its text, mark and profile state never carry over to the next
// click.
void lstListLaboratory_Click(frmFinal& chart) { examordering::Pick(chart, examordering::laboratory()).run(); }
void lstListXray_Click(frmFinal& chart) { examordering::Pick(chart, examordering::xray()).run(); }
void lstListUltra_Click(frmFinal& chart) { examordering::Pick(chart, examordering::ultrasound()).run(); }

void cmdLabMore_Click(frmFinal& chart) { examordering::moreClick(chart, examordering::laboratory()); }
void cmdXrayMore_Click(frmFinal& chart) { examordering::moreClick(chart, examordering::xray()); }
void cmdUltraMore_Click(frmFinal& chart) { examordering::moreClick(chart, examordering::ultrasound()); }

// Connects the three lists and the three More buttons to their handlers, with the chart as the
// context of every connection.
void WireExamOrdering(frmFinal& chart) {
  frmFinal* c = &chart;
  forms::On(chart.lstListLaboratory, &controls::CheckList::Click, &chart, [c] { lstListLaboratory_Click(*c); });
  forms::On(chart.lstListXray, &controls::CheckList::Click, &chart, [c] { lstListXray_Click(*c); });
  forms::On(chart.lstListUltra, &controls::CheckList::Click, &chart, [c] { lstListUltra_Click(*c); });
  forms::On(chart.cmdLabMore, &QPushButton::clicked, &chart, [c] { cmdLabMore_Click(*c); });
  forms::On(chart.cmdXrayMore, &QPushButton::clicked, &chart, [c] { cmdXrayMore_Click(*c); });
  forms::On(chart.cmdUltraMore, &QPushButton::clicked, &chart, [c] { cmdUltraMore_Click(*c); });
}

}  // namespace chart
