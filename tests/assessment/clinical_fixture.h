#pragma once
// The clinical assessment window opened from the chart with every clinical
// department listed, and the nurse's hands on its entry grid: typing into
// the floating box, Enter, the arrows, and the remarks dialog answered.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include "assessment/clinicalentry.h"
#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmClinicalAssessmentRemarks.h"
#include "assessment/register.h"
#include "charges/charges_fixture.h"
#include "chargeentry/frmPSIReading.h"
#include "platform/controls/textarea.h"
#include "platform/forms/format.h"

namespace clinicaltest {

namespace col = charges::col;
namespace ccol = assessment::clinical_col;

class ClinicalTest : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    assessment::RegisterWindows();
    setHospital(QStringLiteral("IsAllowClinicalAssessmentWithoutValidation"), 1);
    showAmounts(true, false);
    // Rooms of known classes: B, C, and G (no rate of the laboratory or x-ray).
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, "
                       "Status) VALUES ('RR-B9', 'B', 'RR', 3000, 1, 0, 'A'), ('RR-C9', 'C', 'RR', 3000, 1, 0, 'A'), "
                       "('RR-G9', 'G', 'RR', 3000, 1, 0, 'A')"));
  }

  frmAssessmentClinical& openClinical(const QString& admission = QStringLiteral("900101")) {
    forms::Form<frmAssessmentClinical>::unload();
    forms::FlushUnloaded();
    chart::cmdNextPatient_Click(open(admission), 10);
    frmAssessmentClinical* w = forms::Form<frmAssessmentClinical>::loaded();
    EXPECT_NE(w, nullptr);
    // Priced by rate letter B unless a test moves the patient.
    w->txtRoom->setText(QStringLiteral("RR-B9"));
    clearLog();
    return *w;
  }
  frmAssessmentClinical& window() { return *forms::Form<frmAssessmentClinical>::loaded(); }
  charges::ChargeEntryGrid& entry() { return window().Entry(); }
  controls::FlexGrid& grid() { return *window().mshflexEntry; }
  controls::GridEditor& box() { return *window().txtEntry; }
  QString cell(int r, int c) { return grid().TextMatrix(r, c); }

  void enter(const QString& text) {
    box().setText(text);
    forms::SendKeys(QStringLiteral("{ENTER}"), &box());
  }
  void press(Qt::Key k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&box(), &down);
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&box(), &up);
  }
  // The box put over (row, column) as a click on the cell does.
  void go(int r, int c) {
    grid().setCurrentCell(r, c);
    entry().EnterCell();
  }
  std::pair<int, int> at() {
    if (!box().isVisible()) return {-1, -1};
    return {grid().Row(), grid().Col()};
  }
  void expect(const QString& text, const QString& title, int icon, int answer = forms::vbOK) {
    script().expectMessage(text, title, icon, answer);
  }
  // The remarks dialog answered with `remarks` and "&Ok"; its department and exam kept.
  void remarksOk(const QString& remarks = QString()) {
    script().onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [this, remarks](QWidget& w) {
      auto& r = static_cast<frmClinicalAssessmentRemarks&>(w);
      seenDept = r.DeptID;
      seenExam = r.ExamID;
      r.txtRemarks->setText(remarks);
      r.cmdOption->click();
    });
  }
  // A complete line written straight into the cells of `row`.
  void fill(int r, const QString& dept, const QString& code, const QString& quantity, const QString& price) {
    entry().SetCell(r, col::Dept, dept);
    entry().SetCell(r, col::Code, code);
    entry().SetCell(r, col::Description, QStringLiteral("ITEM ") + code);
    entry().SetCell(r, col::Quantity, quantity);
    entry().SetCell(r, col::UnitPrice, price);
    entry().SetCell(r, col::Amount, charges::NumberText(forms::Val(quantity) * forms::Val(price)));
  }
  QStringList cells(int r, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << cell(r, c);
    return out;
  }

  bool sent(const QString& fragment) {
    for (const QString& s : statements())
      if (s.contains(fragment)) return true;
    return false;
  }
  // A rate of a catalogue row as the cells show it.
  QString rate(const QString& table, const QString& key, const QString& code, const QString& letter) {
    return charges::NumberText(
        scalar(QStringLiteral("SELECT Rate%1 FROM BUILD_FILE..%2 WHERE %3 = '%4'").arg(letter, table, key, code))
            .toDouble());
  }

  QString seenDept;
  QString seenExam;
};

}  // namespace clinicaltest
