#pragma once
// A logged-in station with the components the medicine request window uses
// (drug data, the code search, an item picker the test answers), the
// pharmacy's openers registered, and the medicine request window opened on a
// chart as F6 opens it (shown, not modal, so the test can drive it).

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "charges/charge_components.h"
#include "chart/chart_fixture.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "components/druglist.h"
#include "core/modGlobals.h"
#include "core/validation.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy/register.h"
#include "pharmacy/requestentrygrid.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "requests/chartdialogs.h"
#include "chart/frmRequestingDoctor.h"

namespace pharmacytest {

namespace col = pharmacy::phcol;

// The item picker as the test answers it: the code it hands back and the letters it was given.
class AnsweredPicker : public GenericDrugListComponent {
 public:
  QString answer;
  QStringList asked;
  QString ShowList(const PickerSource& source, bool, const QString& = QString()) override {
    asked << source.letters;
    return answer;
  }
};

class PharmacyTest : public charttest::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_TRUE(chargetest::MakeChargeComponents(conn));
    picker = std::make_shared<AnsweredPicker>();
    modGlobals::DrugListByMode = picker;
    pharmacy::RegisterWindows();
    requests::RegisterChartDialogs();
    // Every test states the settings it relies on.
    for (const char* column : {"AllowZeroOnHand", "isCompanyPrice", "HighAlert", "Bygeneric", "IsShowAmount",
                               "IsAllowPostReturnMedicinesInRR", "IsAllowByPassClinicalDepartmentCashBasis"})
      setHospital(QString::fromLatin1(column), 0);
    for (const char* column : {"NoRequestingAfterFinalNotice", "ValidateUnusedMedClearance", "PrintPHCSRequest",
                               "PHQtyBaseFrequency", "AppendDrugDescCharge"})
      setNursing(QString::fromLatin1(column), 0);
    modGlobals::StatBypassCashBasis = false;
  }
  void TearDown() override {
    forms::ClearOpeners();
    modGlobals::DrugListByMode.reset();
    components::WithdrawConnections();
    modGlobals::StatBypassCashBasis = false;
    ChartTest::TearDown();
  }

  void setHospital(const QString& column, const QVariant& value) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET %1 = ?").arg(column), {value});
    modGlobals::LoadSettings();
  }
  void setNursing(const QString& column, const QVariant& value) {
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET %1 = ?").arg(column), {value});
    modGlobals::LoadSettings();
  }
  // A flag of the settings object (tbNurseSetup), e.g. "RRSupplyRateBasePType".
  void setFlag(const QString& field, bool on) {
    exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {field});
    exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"),
         {field, on ? QStringLiteral("1") : QStringLiteral("0")});
    modGlobals::LoadSettings();
  }

  // The medicine request window on the chart of `admission`, as F6 leaves it.
  frmPHEntry& openEntry(const QString& admission = QStringLiteral("900101")) {
    chartWindow = &open(admission);
    frmPHEntry& w = forms::Form<frmPHEntry>::instance();
    w.Load(*chartWindow);
    w.show();
    clearLog();
    return w;
  }
  frmPHEntry& window() { return *forms::Form<frmPHEntry>::loaded(); }
  pharmacy::RequestEntryGrid& entry() { return window().Entry(); }
  controls::FlexGrid& grid() { return *window().mshflexEntry; }
  controls::GridEditor& box() { return *window().txtEntry; }

  void enter(const QString& text) {
    box().setText(text);
    press(Qt::Key_Return);
  }
  void press(Qt::Key k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&box(), &down);
  }
  void expect(const QString& text, int icon, int answer = forms::vbOK,
              const QString& title = QStringLiteral("Notification")) {
    script().expectMessage(text, title, icon, answer);
  }
  std::pair<int, int> at() {
    if (!box().isVisible()) return {-1, -1};
    return {grid().Row(), grid().Col()};
  }
  // Columns 1 to 9 of a row.
  QStringList row(int r) {
    QStringList cells;
    for (int c = 1; c <= 9; ++c) cells << grid().TextMatrix(r, c);
    return cells;
  }
  // The nurse answers the requesting doctor with the proposed doctor, or closes it empty.
  void doctorAnswers(bool withDoctor = true) {
    script().onModal(QStringLiteral("frmRequestingDoctor"), [withDoctor](QWidget& w) {
      auto& d = static_cast<frmRequestingDoctor&>(w);
      if (withDoctor)
        d.cmdOption->click();
      else
        d.close();
    });
  }
  // The user validation answered with a user and code ("" closes it).
  void validatedBy(const QString& user, const QString& code = QString()) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [user, code](QWidget& w) {
      auto& v = static_cast<frmTransaction_UserValidation&>(w);
      if (user.isEmpty()) {
        v.close();
        return;
      }
      v.txtUserID->setText(user);
      v.txtAccessCode->setText(code);
      v.cmdOK->click();
    });
  }

  std::shared_ptr<AnsweredPicker> picker;
  frmFinal* chartWindow = nullptr;
};

}  // namespace pharmacytest
