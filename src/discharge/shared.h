#pragma once
// What the discharge, room and diet windows share: the chart's stay as the
// patient search component holds it, the sibling components they call, and
// the key filter of their entry boxes.

#include <QDateTime>
#include <QString>

class CodeSearchComponent;
class QPlainTextEdit;
class QWidget;
class frmFinal;

namespace discharge {

// The stay of the open chart (its admission number, or visit number ending
// in "B"), read again through the patient search component, which then holds
// that stay and no other patient's. Found is false when the server has none.
struct ChartStay {
  bool outPatient = false;
  bool found = false;
  QDateTime AdmissionDate;
  QDateTime BillingDate;  // invalid while the account is open
  QString FinalDiagnosis, Procedures;
};
ChartStay ReadChartStay(const frmFinal& chart);

// The logged-in nurse's employee code ("" when nobody is logged in).
QString EmployeeCode();

// The program's code search component, made on the program's connection when
// the main window has not made it (a window opened on its own, a test).
CodeSearchComponent& Codes();

// A multi-line box of `lines` lines named `name`; Tab moves on from it.
QPlainTextEdit* TextArea(QWidget* parent, const QString& name, int lines);

// Letters typed into `box` arrive upper-cased (the key filter's AllUppers).
void UpperCaseKeys(QWidget* box);

// The date of `date` and the time of day of `time` as the server is sent them:
// "MM/DD/YYYY hh:mm:ss AM/PM".
QString DateTimeText(const QDateTime& date, const QDateTime& time);

}  // namespace discharge
