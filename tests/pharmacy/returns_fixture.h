#pragma once
// The returns window on a logged-in demo station, with the components it
// reads (drug data, issued items, patient record) made and connected as the
// main window makes them; helpers that pick from the issued-items list and
// press keys in the floating box as the nurse does.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/connected.h"
#include "components/drugdata.h"
#include "components/issuedmedicines.h"
#include "components/patientrecord.h"
#include "components/picklist.h"
#include "core/modGlobals.h"
#include "pharmacy/frmReturn.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "support/windows.h"

namespace returnstest {

inline bool MakeReturnComponents(const ado::ConnectionPtr& conn) {
  components::PublishConnection(conn);
  modGlobals::DrugData = std::make_shared<DrugComponent>();
  modGlobals::IssuedMedicines = std::make_shared<IssuedMedicinesComponent>();
  modGlobals::PatientRecord = std::make_shared<PatientRecordComponent>();
  return modGlobals::DrugData->InitConnect(conn->ConnectionString) &&
         modGlobals::IssuedMedicines->InitConnection(conn->ConnectionString) &&
         modGlobals::PatientRecord->InitConnect(conn->ConnectionString);
}

class ReturnsTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    ASSERT_TRUE(MakeReturnComponents(conn));
  }

  void TearDown() override {
    // Entries left by a test are not asked about when the windows unload.
    if (frmReturn* w = forms::Form<frmReturn>::loaded()) w->ClearEntries();
    LoggedInTest::TearDown();
  }

  // The window as the menu opens it, shown (not modally) so that its box can take the focus.
  frmReturn& open(bool csr, const QString& id, int returnOrAdjustment = 1, int inOrOut = 0) {
    frmReturn& w = forms::Form<frmReturn>::instance();
    w.setIsCSRMode(csr);
    w.PatientID = id;
    w.ReturnOrAdjustment = returnOrAdjustment;
    w.InorOut = inOrOut;
    w.Form_Load();
    w.show();
    QApplication::setActiveWindow(&w);
    w.flexMSEntry_GotFocus();
    return w;
  }

  static QString cell(frmReturn& w, int row, int col) { return w.flexMSEntry->TextMatrix(row, col); }
  static bool boxOpen(frmReturn& w) { return w.txtEntry->isVisibleTo(&w); }
  static QString header(frmReturn& w, int k) { return w.lblPatInfo(k)->text(); }

  // A key pressed in the floating box.
  static void key(frmReturn& w, int qtKey, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w.txtEntry, &press);
  }
  static void type(frmReturn& w, const QString& text) {
    for (const QChar c : text) key(w, c.toUpper().unicode(), QString(c));
  }
  static void enter(frmReturn& w) { key(w, Qt::Key_Return, QStringLiteral("\r")); }

  // The next issued-items list picks the row showing that code and slip; the
  // rows it showed are kept in `shown` (code|name|slip|date|qty).
  void pickNext(const QString& code, const QString& slip, QString* caption = nullptr) {
    script().onModal(QStringLiteral("frmIssuedMedicines"), [=](QWidget& window) {
      auto& list = static_cast<components::frmPickList&>(window);
      if (caption) *caption = list.windowTitle();
      for (int r = 1; r < list.grdList->Rows(); ++r) {
        if (list.grdList->TextMatrix(r, 1) == code && list.grdList->TextMatrix(r, 3) == slip) {
          list.grdList->setCurrentCell(r, 1);
          Q_EMIT list.grdList->DblClick();
          return;
        }
      }
      ADD_FAILURE() << "the list does not show " << code.toStdString() << " on " << slip.toStdString();
      list.cmdCancel->click();
    });
  }
  void cancelNext() {
    script().onModal(QStringLiteral("frmIssuedMedicines"),
                     [](QWidget& window) { static_cast<components::frmPickList&>(window).cmdCancel->click(); });
  }

  // One row entered as the nurse does: Enter on Code, the pick, the quantity and Enter.
  void enterRow(frmReturn& w, const QString& code, const QString& slip, const QString& quantity) {
    pickNext(code, slip);
    enter(w);
    ASSERT_EQ(w.flexMSEntry->Col(), returns::col::QtyReturned);
    w.txtEntry->setText(quantity);
    enter(w);
  }
};

}  // namespace returnstest
