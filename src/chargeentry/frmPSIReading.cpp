/*
 * Runs the oxygen PSI reading dialog. Each showing resets the boxes through Form_Load. Enter in
 * the tank box runs LookupTank, which reads the tank's latest record and opens the reading boxes
 * through openReadings, and Enter in a reading box checks it and moves focus on. Save runs
 * checkTank, CheckInitialReading and CheckLastReading in that order, then writes the Grid row at
 * SelectedRow and modGlobals::PSIConsumed; Close empties that row's reading columns. The opener
 * sets Code, Description, Grid and SelectedRow before showing, and this code only reads them; the
 * key filter hooked in the constructor is what routes Enter to the three handlers.
 */
#include "chargeentry/frmPSIReading.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "chargeentry/chargeentrygrid.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace frmpsireading {
namespace {

// Title of every message box this dialog shows.
const QString kNotification = QStringLiteral("Notification");

// Each check reads the box text afresh through this, so a value typed after the last Enter is
// still seen at Save.
double reading(const QLineEdit* box) { return forms::Val(box->text()); }

// The character codes the three boxes take besides Enter.
bool takes(int KeyAscii) { return (KeyAscii >= 46 && KeyAscii <= 57) || KeyAscii == 8 || KeyAscii == 0; }

}  // namespace
}  // namespace frmpsireading

namespace charges {
double RoundedConsumption(double consumed) { return std::nearbyint(consumed); }
}  // namespace charges

// addHeading runs before the caption grid and Commands, so the heading row sits above the grid and
// the commands below it in body().
frmPSIReading::frmPSIReading() : LabelDialog(QStringLiteral("frmPSIReading")) {
  setWindowTitle(QStringLiteral("OXYGEN PSI READING"));
  QWidget* face = body()->parentWidget();
  lblPSI = forms::Bold(forms::Label(face, QStringLiteral("OXYGEN PSI READING"), QStringLiteral("lblPSI")), 1.4);
  addHeading(lblPSI);

  auto* g = new QGridLayout;
  g->setHorizontalSpacing(8);
  const char* const captions[] = {"Code", "Description", "Tank #", "Initial Reading", "Last Reading", "Qty. Consumed"};
  for (int i = 0; i < 6; ++i) {
    // Captions go into lblInfo at their index, so lblInfo(i) sits in grid row i beside the value
    // placed in column 1 of the same row.
    QLabel* caption = lblInfo.add(i, forms::Label(face, QString::fromLatin1(captions[i])));
    g->addWidget(caption, i, 0);
  }
  lblCode = forms::Bold(forms::Label(face, QString(), QStringLiteral("lblCode")));
  lblDescription = forms::Bold(forms::Label(face, QString(), QStringLiteral("lblDescription")));
  // Gives the description a minimum width of thirty "W" widths, whatever the item's text.
  lblDescription->setMinimumWidth(lblDescription->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 30);
  txtTank = forms::TextBox(face, QStringLiteral("txtTank"));
  txtInitialReading = forms::TextBox(face, QStringLiteral("txtInitialReading"));
  txtLastReading = forms::TextBox(face, QStringLiteral("txtLastReading"));
  lblConsumed = forms::Bold(forms::Label(face, QString(), QStringLiteral("lblConsumed")));
  forms::ValueBox(lblConsumed);
  // Matching the text box height keeps the consumption row level with the three boxes above it.
  lblConsumed->setMinimumHeight(txtTank->sizeHint().height());
  for (QLineEdit* box : {txtTank, txtInitialReading, txtLastReading}) box->setMaxLength(10);
  // Ten zeros plus 16 pixels fit the ten-character limit set just above, so a full box shows all
  // its characters.
  const int boxWidth = txtTank->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16;
  for (QWidget* w : {static_cast<QWidget*>(txtTank), static_cast<QWidget*>(txtInitialReading),
                     static_cast<QWidget*>(txtLastReading), static_cast<QWidget*>(lblConsumed)})
    w->setFixedWidth(boxWidth);
  g->addWidget(lblCode, 0, 1);
  g->addWidget(lblDescription, 1, 1);
  g->addWidget(txtTank, 2, 1, Qt::AlignLeft);
  g->addWidget(txtInitialReading, 3, 1, Qt::AlignLeft);
  g->addWidget(txtLastReading, 4, 1, Qt::AlignLeft);
  g->addWidget(lblConsumed, 5, 1, Qt::AlignLeft);
  g->setColumnStretch(1, 1);
  body()->addLayout(g);
  // Commands makes Close lblExit(0) and Save lblExit(1); lblExit_Click below relies on these
  // indexes.
  body()->addLayout(Commands(QStringLiteral("Close"), QStringLiteral("Save")));
  // Tab goes tank, initial, last, the order in which LookupTank opens the boxes.
  setTabOrder(txtTank, txtInitialReading);
  setTabOrder(txtInitialReading, txtLastReading);

  forms::DiscardApostrophe(this);
  // Hooks one box's key presses: Enter is zeroed so the box never gets it, then the box's own
  // Enter handler runs; any other code that takes refuses is zeroed as well.
  auto filter = [this](QLineEdit* box, void (frmPSIReading::*enter)()) {
    forms::On(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, this, [this, enter](int& KeyAscii) {
      if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        (this->*enter)();
        return;
      }
      // takes passes codes 46 to 57, 8 and 0, so a key already zeroed is left as it is.
      if (!frmpsireading::takes(KeyAscii)) KeyAscii = 0;
    });
  };
  filter(txtTank, &frmPSIReading::LookupTank);
  filter(txtInitialReading, &frmPSIReading::initialReadingEnter);
  filter(txtLastReading, &frmPSIReading::lastReadingEnter);
}

void frmPSIReading::showEvent(QShowEvent* event) {
  LabelDialog::showEvent(event);
  // Running after the base showEvent means every showing, not only the first, starts from cleared
  // boxes and an open tank box.
  Form_Load();
}

void frmPSIReading::Form_Load() {
  lblCode->setText(QStringLiteral(" ") + Code);
  lblDescription->setText(QStringLiteral(" ") + Description);
  lblConsumed->clear();
  // The reading boxes stay enabled but read-only until LookupTank opens them.
  for (QLineEdit* box : {txtInitialReading, txtLastReading}) {
    box->clear();
    box->setReadOnly(true);
    box->setEnabled(true);
  }
  txtTank->clear();
  txtTank->setReadOnly(false);
  txtTank->setEnabled(true);
  // Unlights both command pictures, since one may still be lit from the previous showing.
  lblExit_MouseMove(-1);
  txtTank->setFocus();
}

void frmPSIReading::openReadings(bool both) {
  // With both false the initial box is disabled and keeps the value LookupTank put in it; the last
  // box opens either way.
  txtInitialReading->setEnabled(both);
  txtInitialReading->setReadOnly(!both);
  txtLastReading->setEnabled(true);
  txtLastReading->setReadOnly(false);
  // The readings belong to this tank from now on.
  txtTank->setReadOnly(true);
  (both ? txtInitialReading : txtLastReading)->setFocus();
}

void frmPSIReading::refocus(QLineEdit* box, bool selectAll) {
  // Selecting all lets the next keystroke replace a refused value instead of adding to it.
  if (selectAll) box->selectAll();
  box->setFocus();
}

void frmPSIReading::LookupTank() {
  forms::Trapped([this] {
    // Readings and consumption are cleared first so a refused or new tank never shows values from
    // an earlier lookup.
    txtInitialReading->clear();
    txtLastReading->clear();
    lblConsumed->clear();
    const QString tank = txtTank->text().trimmed();
    if (tank.isEmpty()) {
      forms::MsgBox(QStringLiteral("Please enter Tank #."), forms::vbInformation, frmpsireading::kNotification);
      return;
    }
    // For KDL the query matches the tank number alone and joins the item's name, so a tank of
    // another item can be named; otherwise it matches item code and tank. Both take the record
    // with the latest TransDate.
    const bool kdl = modGlobals::ClientName.trimmed() == QLatin1String("KDL");
    const QString sql = kdl ? QStringLiteral(
                                  "SELECT top 1 CSR.*,OT.OTHERREVENUE AS ITEMNAME From INVENTORY..tbCSROxygen CSR "
                                  "LEFT OUTER JOIN BUILD_FILE..TBCOOTHERREVENUE OT ON OT.OTHERREVENUEID = CSR.ITEMID "
                                  "WHERE TankNum = ") +
                                  ado::Quote(tank) + QStringLiteral(" ORDER BY TransDate DESC")
                            : QStringLiteral("SELECT top 1 * From INVENTORY..tbCSROxygen Where ItemID = ") +
                                  ado::Quote(Code.trimmed()) + QStringLiteral(" and TankNum = ") + ado::Quote(tank) +
                                  QStringLiteral(" ORDER BY ItemID, TransDate DESC");
    ado::Recordset rs;
    rs.Open(sql, modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    // No record means the tank was never read: both readings are typed by hand.
    if (rs.Eof()) {
      rs.Close();
      openReadings(true);
      return;
    }
    // Every field is copied out before the recordset is closed.
    const double initialR = forms::Val(forms::VbText(rs.value(QStringLiteral("InitialR"))));
    const double lastR = forms::Val(forms::VbText(rs.value(QStringLiteral("LastR"))));
    const QString itemId = forms::VbText(rs.value(QStringLiteral("ItemID"))).trimmed();
    const QString tankNum = forms::VbText(rs.value(QStringLiteral("TankNum")));
    const QString itemName = kdl ? forms::VbText(rs.value(QStringLiteral("ITEMNAME"))) : QString();
    rs.Close();
    // A last reading of 0 or below marks the tank as used up. Every client gets both boxes opened;
    // KDL then takes that back by disabling both and reopening the tank box, so another tank must
    // be entered.
    if (lastR <= 0) {
      openReadings(true);
      if (kdl) {
        forms::MsgBox(QStringLiteral("This Tank # is already consumed. Please enter a new Tank #."),
                      forms::vbInformation, frmpsireading::kNotification);
        txtTank->clear();
        txtTank->setReadOnly(false);
        txtInitialReading->setEnabled(false);
        txtLastReading->setEnabled(false);
        txtTank->setFocus();
      }
      return;
    }
    // A record whose last reading exceeds its initial one is not continued: initial 1800 and last
    // 2000 give -200, and both readings are typed afresh.
    if (initialR - lastR < 0) {
      openReadings(true);
      return;
    }
    // For KDL a tank recorded under another item only shows the message; the readings stay locked
    // and the tank box editable, so Enter must be pressed again on a tank.
    if (kdl && itemId.compare(Code.trimmed(), Qt::CaseInsensitive) != 0) {
      forms::MsgBox(QStringLiteral("This tank number is for ") + itemName +
                        QStringLiteral(". Please make sure the right tank is entered and the corresponding "
                                       "measurement is correct."),
                    forms::vbInformation, frmpsireading::kNotification);
      return;
    }
    // A continuing tank: a recorded last reading of 1500 becomes today's initial 1500 and only the
    // last box opens. The tank text is replaced by the record's TankNum.
    txtInitialReading->setText(forms::VbText(lastR));
    txtTank->setText(tankNum);
    openReadings(false);
  });
}

void frmPSIReading::initialReadingEnter() {
  const double initial = frmpsireading::reading(txtInitialReading);
  if (initial <= 0) {
    forms::MsgBox(QStringLiteral("INVALID Initial Reading! It should be > 0"), forms::vbCritical,
                  frmpsireading::kNotification);
    refocus(txtInitialReading, false);
    return;
  }
  // Equal readings pass here; lastReadingEnter and CheckLastReading refuse them.
  if (frmpsireading::reading(txtLastReading) > initial) {
    forms::MsgBox(QStringLiteral("INVALID Initial Reading! It should be > Last Reading"), forms::vbCritical,
                  frmpsireading::kNotification);
    refocus(txtInitialReading, true);
    return;
  }
  focusNextChild();
}

void frmPSIReading::lastReadingEnter() {
  const double last = frmpsireading::reading(txtLastReading);
  if (last < 0) {
    forms::MsgBox(QStringLiteral("INVALID Last Reading! It should be >= 0"), forms::vbCritical,
                  frmpsireading::kNotification);
    refocus(txtLastReading, false);
    return;
  }
  const double initial = frmpsireading::reading(txtInitialReading);
  // Written as !(initial > last) so equal readings are refused: 2000 and 2000 would consume
  // nothing.
  if (!(initial > last)) {
    forms::MsgBox(QStringLiteral("INVALID Last Reading! It should be < Initial Reading"), forms::vbCritical,
                  frmpsireading::kNotification);
    refocus(txtLastReading, true);
    return;
  }
  // Example: initial 2000 and last 1650.5 show 349.5 here; save rounds it later.
  lblConsumed->setText(forms::VbText(initial - last));
  focusNextChild();
}

// The same rules as initialReadingEnter, checked again at Save because a box may have changed
// since its Enter; the refused text is always selected here.
bool frmPSIReading::CheckInitialReading() {
  const double initial = frmpsireading::reading(txtInitialReading);
  QString refusal;
  if (initial <= 0)
    refusal = QStringLiteral("INVALID Initial Reading! It should be greater than zero(0)");
  else if (frmpsireading::reading(txtLastReading) > initial)
    refusal = QStringLiteral("INVALID Initial Reading! It should be greater than the Last Reading");
  if (refusal.isEmpty()) return true;
  forms::MsgBox(refusal, forms::vbCritical, frmpsireading::kNotification);
  refocus(txtInitialReading, true);
  return false;
}

bool frmPSIReading::CheckLastReading() {
  const double last = frmpsireading::reading(txtLastReading);
  const double initial = frmpsireading::reading(txtInitialReading);
  QString refusal;
  // Unlike lastReadingEnter, an empty last box is refused, so Save cannot go on without a last
  // reading.
  if (txtLastReading->text().trimmed().isEmpty() || last < 0)
    refusal = QStringLiteral("INVALID Last Reading! It should be greater than zero or equal to zero(0).");
  else if (!(initial > last))
    refusal = QStringLiteral("INVALID Last Reading! It should be less than the Initial Reading");
  if (refusal.isEmpty()) {
    // Refreshes the consumption shown, which save reads right after, so a valid last reading typed
    // without Enter is still counted.
    lblConsumed->setText(forms::VbText(initial - last));
    return true;
  }
  forms::MsgBox(refusal, forms::vbCritical, frmpsireading::kNotification);
  refocus(txtLastReading, true);
  return false;
}

// The posting sends the tank as a number: only digits make one.
bool frmPSIReading::checkTank() {
  const QString tank = txtTank->text().trimmed();
  // IsDigits is asked only about a non-empty trimmed text; an empty tank is refused before it.
  if (!tank.isEmpty() && modGlobals::IsDigits(tank)) return true;
  forms::MsgBox(QStringLiteral("Please enter Tank #."), forms::vbInformation, frmpsireading::kNotification);
  txtTank->setEnabled(true);
  refocus(txtTank, true);
  return false;
}

void frmPSIReading::save() {
  // The order matters: CheckLastReading writes lblConsumed, which the next line reads, and the
  // first failing check ends the save.
  if (!checkTank() || !CheckInitialReading() || !CheckLastReading()) return;
  const double consumed = charges::RoundedConsumption(forms::Val(lblConsumed->text().trimmed()));
  // The cap keeps the value within qint16 for PSIConsumed: initial 40000 and last 5000 give 35000,
  // which is refused.
  if (consumed > charges::kMostPSIConsumed) {
    forms::MsgBox(QStringLiteral("INVALID Last Reading! The consumption may not be more than 32,767 PSI."),
                  forms::vbCritical, frmpsireading::kNotification);
    refocus(txtLastReading, true);
    return;
  }
  // Without a Grid only PSIConsumed is set.
  if (Grid) {
    Grid->setTextMatrix(SelectedRow, charges::col::InitialReading, txtInitialReading->text());
    Grid->setTextMatrix(SelectedRow, charges::col::LastReading, txtLastReading->text());
    Grid->setTextMatrix(SelectedRow, charges::col::Tank, txtTank->text());
  }
  // consumed is at most kMostPSIConsumed here, and because initial exceeds last it is positive or,
  // after rounding a small difference such as 0.4, zero.
  modGlobals::PSIConsumed = qint16(consumed);
  accept();
}

void frmPSIReading::close0() {
  if (Grid) {
    Grid->setTextMatrix(SelectedRow, charges::col::Flag, QStringLiteral("0"));
    for (int c : {charges::col::InitialReading, charges::col::LastReading, charges::col::Tank})
      Grid->setTextMatrix(SelectedRow, c, QString());
  }
  modGlobals::PSIConsumed = 0;
  // reject, like the exit picture, ends the modal showing; only save uses accept.
  reject();
}

void frmPSIReading::lblExit_Click(int Index) {
  // Indexes other than 0 and 1 do nothing.
  if (Index == 1)
    save();
  else if (Index == 0)
    close0();
}
