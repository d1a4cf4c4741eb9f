#include "discharge/frmClearPatient.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "components/usersession.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/forms/format.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/toolkit.h"

namespace discharge {

QString ClearRemarksText(const QString& typed) {
  QString text = typed;
  return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

}  // namespace discharge

namespace {

QString TextOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }
QString DateTimeText(const QVariant& value) { return forms::Format(value, QStringLiteral("General Date")); }

QString LoadNotice(const QString& admission) {
  return ado::ProcCall(QStringLiteral("STATION..spRR_LoadDischargeNoticePatient"), {admission});
}

// Inside the clearance's transaction: the notice, read as the window's
// opening reads it, must still wait uncleared. Another workstation may have
// cleared it, or billing taken its order back, since the window showed it.
void RequireStillForClearing(ado::Connection& conn, const QString& admission) {
  ado::RecordsetPtr rs = conn.Execute(LoadNotice(admission));
  QString change;
  if (rs->Eof()) {
    change = QStringLiteral("This discharge notice no longer waits for the recovery room: its discharge order was "
                            "taken back meanwhile. Nothing was saved.");
  } else if (!rs->value(QStringLiteral("ClearDate")).isNull()) {
    change = QStringLiteral("This patient was already cleared for discharge at another workstation") +
             core::ByWhomAndWhen(conn, TextOf(rs->value(QStringLiteral("UserID"))),
                                 forms::ToDateTime(rs->value(QStringLiteral("ClearDate")))) +
             QStringLiteral(". Nothing was saved: the window now shows that clearance.");
  }
  rs->Close();
  if (!change.isEmpty()) throw core::ChangedMeanwhile(change);
}

// A box for display only.
QLineEdit* Locked(QLineEdit* box) {
  box->setReadOnly(true);
  return box;
}

QPlainTextEdit* RemarksBox(QWidget* parent, const QString& name) {
  auto* box = forms::Make<QPlainTextEdit>(parent, name);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setTabChangesFocus(true);
  box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 12);
  return box;
}

// Text typed or pasted beyond `length` characters is dropped, as a box with a
// maximum length drops it.
void LimitLength(QPlainTextEdit* box, int length) {
  QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length] {
    QString text = box->toPlainText();
    const int extra = int(text.size()) - length;
    if (extra <= 0) return;
    // What was just typed or pasted sits before the cursor: that is what goes.
    int from = box->textCursor().position() - extra;
    if (from < 0) from = length;
    text.remove(from, extra);
    const QSignalBlocker quiet(box);
    box->setPlainText(text);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(std::min(from, int(text.size())));
    box->setTextCursor(cursor);
  });
}

}  // namespace

frmClearPatient::frmClearPatient() {
  setObjectName(QStringLiteral("frmClearPatient"));
  setWindowTitle(QStringLiteral("Clear Patient"));
  setModal(true);

  lblHeading =
      forms::Bold(forms::Label(this, QStringLiteral("Clear Patient for Discharge"), QStringLiteral("lblHeading")), 1.4);

  // Hospital information.
  QGroupBox* hospital = Frame1.add(4, forms::Frame(this, {}, QStringLiteral("Hospital Information")));
  auto* h = new QGridLayout(hospital);
  txtHospNo =
      Locked(forms::LabelledBox(hospital, h, 0, 0, QStringLiteral("Hospital No."), QStringLiteral("txtHospNo")));
  txtAdmNo = Locked(forms::LabelledBox(hospital, h, 1, 0, QStringLiteral("Admission No."), QStringLiteral("txtAdmNo")));
  txtAdmDate =
      Locked(forms::LabelledBox(hospital, h, 2, 0, QStringLiteral("Admission Date"), QStringLiteral("txtAdmDate")));
  txtRoomNo = Locked(forms::LabelledBox(hospital, h, 3, 0, QStringLiteral("Room No."), QStringLiteral("txtRoomNo")));
  txtDoctor =
      Locked(forms::LabelledBox(hospital, h, 4, 0, QStringLiteral("Attending Doctor"), QStringLiteral("txtDoctor")));

  // The patient's name; the last-name box is not locked, though nothing reads it back.
  QGroupBox* name = Frame1.add(0, forms::Frame(this, {}, QStringLiteral("Patient's Name")));
  auto* n = new QGridLayout(name);
  // Shown, never saved: a box that took her keys would keep a name the station does not hold.
  txtSname = Locked(forms::LabelledBox(name, n, 0, 0, QStringLiteral("Last Name "), QStringLiteral("txtSname")));
  txtFname = Locked(forms::TextBox(name, QStringLiteral("txtFname")));
  lblFname = forms::AddLabelled(n, 1, 0, QStringLiteral("First Name  "), txtFname);
  lblFname->setObjectName(QStringLiteral("lblFname"));
  txtMname = Locked(forms::TextBox(name, QStringLiteral("txtMname")));
  lblMname = forms::AddLabelled(n, 2, 0, QStringLiteral("Middle Name "), txtMname);
  lblMname->setObjectName(QStringLiteral("lblMname"));
  n->setRowStretch(3, 1);

  // Notice information.
  Frame2 = forms::Frame(this, QStringLiteral("Frame2"), QStringLiteral("Notice Information"));
  auto* t = new QGridLayout(Frame2);
  txtNoticeDate =
      Locked(forms::LabelledBox(Frame2, t, 0, 0, QStringLiteral("Notice Date/Time "), QStringLiteral("txtNoticeDate")));
  txtOrderDate =
      Locked(forms::LabelledBox(Frame2, t, 1, 0, QStringLiteral("Order Date/Time "), QStringLiteral("txtOrderDate")));
  txtDischargeNurse = Locked(
      forms::LabelledBox(Frame2, t, 2, 0, QStringLiteral("Discharge Nurse"), QStringLiteral("txtDischargeNurse")));
  txtRemarks = RemarksBox(Frame2, QStringLiteral("txtRemarks"));
  txtRemarks->setReadOnly(true);
  forms::AddLabelled(t, 3, 0, QStringLiteral("Remarks"), txtRemarks)->setAlignment(Qt::AlignRight | Qt::AlignTop);

  // Clearing information.
  Frame3 = forms::Frame(this, QStringLiteral("Frame3"), QStringLiteral("Clearing Information"));
  auto* c = new QGridLayout(Frame3);
  txtClearRemarks = RemarksBox(Frame3, QStringLiteral("txtClearRemarks"));
  LimitLength(txtClearRemarks, discharge::kClearRemarksLength);
  forms::AddLabelled(c, 0, 0, QStringLiteral("Remarks"), txtClearRemarks)->setAlignment(Qt::AlignRight | Qt::AlignTop);
  txtClearedBy =
      Locked(forms::LabelledBox(Frame3, c, 1, 0, QStringLiteral("Cleared by:"), QStringLiteral("txtClearedBy")));
  txtClearDate =
      Locked(forms::LabelledBox(Frame3, c, 2, 0, QStringLiteral("Cleared Date:"), QStringLiteral("txtClearDate")));
  c->setRowStretch(3, 1);

  cmdSave = forms::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
  cmdIgnore = forms::Button(this, QStringLiteral("cmdIgnore"), QStringLiteral("&Ignore"));
  // Nothing to clear until a notice has loaded.
  cmdSave->setEnabled(false);

  auto* frames = new QGridLayout;
  frames->addWidget(hospital, 0, 0);
  frames->addWidget(name, 0, 1);
  frames->addWidget(Frame2, 1, 0);
  frames->addWidget(Frame3, 1, 1);
  frames->setColumnStretch(0, 1);
  frames->setColumnStretch(1, 1);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(lblHeading);
  outer->addLayout(frames);
  outer->addLayout(forms::ButtonRow({cmdSave, cmdIgnore}));

  // Long enough for most full names and a date-time; a longer one widens its
  // box when the notice loads.
  for (QLineEdit* box : boxes()) box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 32);

  forms::On(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  forms::On(cmdIgnore, &QPushButton::clicked, this, [this] { cmdIgnore_Click(); });
}

void frmClearPatient::Form_Load() {
  ado::Recordset rs;
  rs.Open(LoadNotice(IDNum), modGlobals::Conn(), ado::adOpenDynamic, ado::adLockOptimistic);
  if (rs.Eof()) {
    rs.Close();
    placeFocus();
    return;
  }
  auto field = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).Value(); };
  txtHospNo->setText(TextOf(field("HospNum")));
  txtAdmNo->setText(TextOf(field("IDNum")));
  txtAdmDate->setText(DateTimeText(field("AdmDate")));
  txtRoomNo->setText(TextOf(field("RoomID")));
  txtDoctor->setText(TextOf(field("Doctor")));
  txtSname->setText(TextOf(field("Lastname")));
  txtFname->setText(TextOf(field("FirstName")));
  txtMname->setText(TextOf(field("MiddleName")));
  txtNoticeDate->setText(DateTimeText(field("Noticedate")));
  txtOrderDate->setText(DateTimeText(field("OrderedDate")));
  txtDischargeNurse->setText(TextOf(field("DischargeNurse")));
  txtRemarks->setPlainText(TextOf(field("Remarks")));

  const QVariant clearedBy = field("UserID");
  if (!clearedBy.isNull()) {
    txtClearedBy->setText(clearedBy.toString());
  } else {
    const UserSessionComponent* nurse = modGlobals::UserSession.get();
    txtClearedBy->setText(nurse ? QStringLiteral("(%1) %2").arg(nurse->EmployeeCode, nurse->EmployeeName) : QString());
  }
  const QVariant clearedOn = field("ClearDate");
  if (clearedOn.isNull()) {
    txtClearDate->setText(QStringLiteral("For clearing"));
    cmdSave->setEnabled(true);
  } else {
    txtClearDate->setText(DateTimeText(clearedOn));
    txtClearRemarks->setPlainText(TextOf(field("ClearRemarks")));
    txtClearRemarks->setReadOnly(true);
    cmdSave->setEnabled(false);
    cmdIgnore->setText(QStringLiteral("&Close"));
  }
  rs.Close();
  fitBoxes();
  placeFocus();
}

// Where her keys go as the window opens: the clearing remarks while there is
// a notice to clear, else the button that closes the window.
void frmClearPatient::placeFocus() {
  if (cmdSave->isEnabled() && !txtClearRemarks->isReadOnly())
    txtClearRemarks->setFocus();
  else
    cmdIgnore->setFocus();
}

QList<QLineEdit*> frmClearPatient::boxes() const {
  return {txtHospNo, txtAdmNo,      txtAdmDate,   txtRoomNo,         txtDoctor,    txtSname,    txtFname,
          txtMname,  txtNoticeDate, txtOrderDate, txtDischargeNurse, txtClearedBy, txtClearDate};
}

// Every box shows its whole text; two columns of the widest boxes still fit a
// 1600-pixel screen.
void frmClearPatient::fitBoxes() {
  const int most = 520;
  bool grown = false;
  for (QLineEdit* box : boxes()) {
    const int needed = std::min(box->fontMetrics().horizontalAdvance(box->text()) + 14, most);
    if (needed > box->minimumWidth()) {
      box->setMinimumWidth(needed);
      grown = true;
    }
  }
  if (grown && width() < sizeHint().width()) resize(sizeHint().width(), height());
}

void frmClearPatient::cmdSave_Click() {
  // Never sent without a loaded notice (the button is off then). A notice
  // cleared or taken back meanwhile is told and shown as it now stands; a
  // failure is reported by the trap and the window keeps what was typed.
  if (txtAdmNo->text().trimmed().isEmpty()) return;
  ado::Connection& conn = modGlobals::Conn();
  const bool cleared = core::SaveOrReload(
      [&] {
        forms::Hourglass busy;
        ado::Transaction clear(conn);
        RequireStillForClearing(conn, txtAdmNo->text());
        const UserSessionComponent* nurse = modGlobals::UserSession.get();
        conn.Execute(ado::ProcCall(QStringLiteral("STATION..spRR_ClearPatientForDischarge"),
                                   {txtAdmNo->text(), nurse ? nurse->EmployeeCode : QString(),
                                    discharge::ClearRemarksText(txtClearRemarks->toPlainText())}));
        clear.Commit();
      },
      [this] {
        // Nothing is left to clear here: a notice taken back shows no longer.
        cmdSave->setEnabled(false);
        Form_Load();
      });
  if (!cleared) return;
  forms::MsgBox(QStringLiteral("Patient has been cleared for discharge."), forms::vbInformation);
  forms::Unload(this);
}

void frmClearPatient::cmdIgnore_Click() { forms::Unload(this); }

// The window's own keys (no control has the focus) drop the apostrophe; the
// remarks box takes it as typed.
void frmClearPatient::keyPressEvent(QKeyEvent* event) {
  if (event->text() == QLatin1String("'")) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
