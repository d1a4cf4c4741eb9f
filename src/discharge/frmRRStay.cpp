/*
 * Implements the Recovery Room Stay window. The constructor builds the entry and exit date and
 * time pickers, the exit tick and three coloured label buttons, and routes their mouse, change and
 * key events to the handlers. Form_Load refreshes the server clock, then LoadRRStay shows the
 * current stay or defaults and records shown_, and chkEnded_Click enables the exit pickers to
 * match the tick. Save and Reset each validate the user and then, in one transaction, check that
 * shown_ still holds before writing. Save supersedes every uncancelled row and inserts a new
 * current one; Reset stamps a cancel on every uncancelled row.
 */
#include "discharge/frmRRStay.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <map>

#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/storedrecord.h"
#include "core/validateduser.h"
#include "discharge/labelmouse.h"
#include "discharge/stayrules.h"
#include "platform/controls/pickers.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kWhat = QStringLiteral("The recovery-room stay of this patient");
// Nothing is reloaded after a refusal, so the nurse must reopen the window to see the stay.
const QString kEntriesKept = QStringLiteral(
    "Nothing was saved: your entries are still on screen. Close this window and open it again to see the stay as "
    "it is now.");
const QString kNothingReset =
    QStringLiteral("Nothing was reset. Close this window and open it again to see the stay as it is now.");

// The admission's current stay, as the load reads it, with who wrote it and
// when; a stay no longer current (reset) is told by the admission's latest write.
core::StoredRecord::Source CurrentStay(const QString& IDNum) {
  // The select is the same row LoadRRStay reads: uncancelled and not superseded. ChangedBy is the
  // exit user if set, else the entry user. latestChange scans all rows, cancelled ones included,
  // newest Transdate first; at equal times the current row comes first. The cancel user is
  // preferred, so a reset is reported as the latest change.
  return {.select = QStringLiteral("SELECT EntryDateTime, ExitDateTime, ISNULL(ExitUser, EntryUser) AS ChangedBy, "
                                   "Transdate AS ChangedOn FROM STATION..tbRRStay WHERE IDnum = ? "
                                   "AND ISNULL(Previous,0) = 0 AND CancelDateTime IS NULL"),
          .values = {IDNum},
          .changedBy = QStringLiteral("ChangedBy"),
          .changedOn = QStringLiteral("ChangedOn"),
          .latestChange = QStringLiteral("SELECT TOP 1 ISNULL(CancelUser, ISNULL(ExitUser, EntryUser)) AS ChangedBy, "
                                         "Transdate AS ChangedOn FROM STATION..tbRRStay WHERE IDnum = ? "
                                         "ORDER BY Transdate DESC, ISNULL(Previous,0)")};
}

// The shapes behind the label buttons: dark blue, full blue while pressed.
constexpr quint32 kShapeColour = 0xA00000;
constexpr quint32 kPressedColour = 0xFF0000;

// Which shape sits behind which label button.
const std::map<int, int> kShapeOfLabel = {{2, 1}, {3, 2}, {5, 3}};

// The colour is given in the BGR order that forms::VbColor takes. It shows only because the frame
// auto-fills its background.
void Paint(QFrame* shape, quint32 bgr) {
  QPalette p = shape->palette();
  p.setColor(QPalette::Window, forms::VbColor(bgr));
  shape->setPalette(p);
}

}  // namespace

frmRRStay::frmRRStay() {
  setObjectName(QStringLiteral("frmRRStay"));
  setWindowTitle(QStringLiteral("Recovery Room Stay"));
  setModal(true);

  // Bold at 1.3 times the font and word-wrapped, so a long heading set by the caller wraps.
  lblHeading.add(0, forms::Bold(forms::Label(this, QStringLiteral("Recovery Room Stay Time")), 1.3));
  lblHeading(0)->setWordWrap(true);
  lblHeading.add(1, forms::Label(this, QStringLiteral("Date and time the patient entered:")));
  lblHeading.add(4, forms::Label(this, QStringLiteral("Date and time of patient's exit:")));
  chkEnded = forms::Make<QCheckBox>(this, QStringLiteral("chkEnded"));
  chkEnded->setText(QStringLiteral("Exited Recovery Room?"));

  for (int i = 0; i < 4; ++i) {
    controls::DatePicker* picker = DTPicker1.add(i, forms::Make<controls::DatePicker>(this));
    // Odd indices are times and even ones are dates with a calendar popup, so (0,1) is the entry
    // and (2,3) is the exit.
    const bool time = i % 2 == 1;
    picker->setCustomFormat(time ? QStringLiteral("hh:mm:ss tt") : QStringLiteral("MM/dd/yyyy"));
    picker->setCalendarPopup(!time);
    // The width is that of an 11-character date sample plus 48 pixels.
    picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 48);
  }

  auto* pickers = new QGridLayout;
  pickers->addWidget(lblHeading(1), 0, 0, 1, 2);
  pickers->addWidget(DTPicker1(0), 1, 0);
  pickers->addWidget(DTPicker1(1), 1, 1);
  pickers->addWidget(chkEnded, 2, 0, 1, 2);
  pickers->addWidget(lblHeading(4), 3, 0, 1, 2);
  pickers->addWidget(DTPicker1(2), 4, 0);
  pickers->addWidget(DTPicker1(3), 4, 1);
  pickers->setVerticalSpacing(8);

  // "Save", "Close" and "Reset": white labels on their coloured shapes.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  const std::pair<int, const char*> labelButtons[] = {{2, "Save"}, {3, "Close"}, {5, "Reset"}};
  for (const auto& [index, caption] : labelButtons) {
    // Labels 2, 3 and 5 sit on shapes 1, 2 and 3 through kShapeOfLabel.
    QFrame* shape = Shape1.add(kShapeOfLabel.at(index), new QFrame(this));
    shape->setAutoFillBackground(true);
    Paint(shape, kShapeColour);
    // The label is a child of its shape, so the shape's colour shows behind its white text.
    QLabel* label = lblHeading.add(index, forms::Bold(forms::Label(shape, QString::fromLatin1(caption))));
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    auto* inside = new QHBoxLayout(shape);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(label);
    // Every shape is sized from the width of "Reset" plus 40 and the text height plus 14, so all
    // three come out equal.
    shape->setMinimumSize(label->fontMetrics().horizontalAdvance(QStringLiteral("Reset")) + 40,
                          label->fontMetrics().height() + 14);
    buttons->addWidget(shape);
  }

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(lblHeading(0));
  outer->addSpacing(6);
  outer->addLayout(pickers);
  outer->addSpacing(10);
  outer->addLayout(buttons);
  // Room for a long patient's name in the heading.
  setMinimumWidth(420);

  auto* mouse = new discharge::LabelMouse(this);
  mouse->onDown = [this](int i) { lblHeading_MouseDown(i); };
  mouse->onUp = [this](int i) { lblHeading_MouseUp(i); };
  mouse->onClick = [this](int i) { lblHeading_Click(i); };
  // Every lblHeading element is watched, the heading and the captions included; lblHeading_Click
  // ignores those.
  for (const auto& [index, label] : lblHeading.elements()) mouse->watch(label, index);
  forms::On(chkEnded, &QCheckBox::toggled, this, [this] { chkEnded_Click(); });
  // A change on any picker reaches DTPicker1_Change with that picker's index.
  DTPicker1.onEach(&controls::DatePicker::Change, this, [this](int Index) { DTPicker1_Change(Index); });

  // The window previews keys: the apostrophe is dropped, and Esc does not close it.
  forms::DiscardApostrophe(this);
  connect(forms::KeyEvents::preview(this), &forms::KeyEvents::KeyDown, this, [](int& KeyCode, int) {
    // Clearing KeyCode drops Esc in the preview; keyPressEvent below also swallows it.
    if (KeyCode == forms::vbKeyEscape) KeyCode = 0;
  });
}

void frmRRStay::keyPressEvent(QKeyEvent* event) {
  // Accepting and returning keeps QDialog from running reject, which would unload the window.
  // Every other key goes on to QDialog.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The query tests only whether an uncancelled, not superseded row exists; its single column is the
// constant 1.
bool frmRRStay::CheckPreviousRRStay(const QString& IDNum) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT TOP 1 1 FROM STATION..tbRRStay WHERE IDNUM = ") + ado::Quote(IDNum) +
              QStringLiteral(" and CancelDateTime is NULL and isnull(Previous,'') = 0"),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  const bool found = !rs.Eof();
  rs.Close();
  return found;
}

void frmRRStay::Form_Load() {
  // Must run before LoadRRStay, which takes its defaults from ServerDateTime.
  modGlobals::GetServerDate();
  LoadRRStay(IDNum);
  // Runs after the load, so the exit pickers' enabled state follows the tick that LoadRRStay set.
  chkEnded_Click();
  // The exit date's lower bound starts at the loaded entry date.
  DTPicker1(2)->setMinDate(DTPicker1(0)->Value().date());
}

void frmRRStay::LoadRRStay(const QString& IDNum) {
  // Cleared first, so an open stay or no stay leaves the box unticked.
  chkEnded->setChecked(false);
  ado::Recordset rs;
  rs.Open(QStringLiteral("SELECT EntryDateTime,ExitDateTime FROM STATION..TBRRSTAY WHERE IDNUM = ") +
              ado::Quote(IDNum) + QStringLiteral(" and ISNULL(PREVIOUS,0) = 0 and CancelDateTime is null"),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  shown_ = core::StoredRecord::Loaded(CurrentStay(IDNum), rs);
  const QDateTime server = modGlobals::ServerDateTime;
  // A date picker takes the date at 00:00:00, its time picker the time of day.
  auto show = [this](int datePicker, const QDateTime& at) {
    DTPicker1(datePicker)->setValue(QDateTime(at.date(), QTime(0, 0)));
    // Hours, minutes and seconds are copied and milliseconds are dropped.
    DTPicker1(datePicker + 1)->setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
  };
  // Today's server date at the time DefaultExitTime gives for the server's current time.
  const QDateTime defaultExit(server.date(), discharge::DefaultExitTime(server.time()));
  // With no current stay, the entry shows the server's now and the exit shows the default.
  if (rs.Eof()) {
    show(0, server);
    show(2, defaultExit);
  } else {
    show(0, rs.Fields(QStringLiteral("EntryDateTime")).Value().toDateTime());
    const QVariant exit = rs.Fields(QStringLiteral("ExitDateTime")).Value();
    // An open stay keeps its entry, shows the default exit and leaves the tick clear.
    if (exit.isNull()) {
      show(2, defaultExit);
    } else {
      chkEnded->setChecked(true);
      show(2, exit.toDateTime());
    }
  }
  rs.Close();
}

void frmRRStay::chkEnded_Click() {
  const bool ended = chkEnded->isChecked();
  DTPicker1(2)->setEnabled(ended);
  DTPicker1(3)->setEnabled(ended);
}

void frmRRStay::DTPicker1_Change(int Index) {
  // Only the entry date moves the exit date's lower bound.
  if (Index != 0) return;
  // The exit cannot fall on a day before the entry.
  DTPicker1(2)->setMinDate(DTPicker1(0)->Value().date());
  // Repaints the exit date picker after its minimum changes.
  DTPicker1(2)->update();
}

void frmRRStay::lblHeading_Click(int Index) {
  switch (Index) {
    // Only indices 2, 3 and 5 act; the heading and captions fall through to default.
    case 2:
      Save();
      break;
    case 3:
      forms::Unload(this);
      break;
    case 5:
      Reset();
      break;
    default:
      break;
  }
}

void frmRRStay::lblHeading_MouseDown(int Index) {
  // Only Save and Close change colour, turning full blue while pressed; MouseUp restores dark
  // blue.
  if (Index == 2 || Index == 3) Paint(Shape1(kShapeOfLabel.at(Index)), kPressedColour);
}

void frmRRStay::lblHeading_MouseUp(int Index) {
  if (Index == 2 || Index == 3) Paint(Shape1(kShapeOfLabel.at(Index)), kShapeColour);
}

void frmRRStay::Save() {
  using namespace modGlobals;
  const QDate entryDate = DTPicker1(0)->Value().date();
  const QTime entryTime = DTPicker1(1)->Value().time();
  const QDate exitDate = DTPicker1(2)->Value().date();
  const QTime exitTime = DTPicker1(3)->Value().time();
  // Checked whether or not the exit box is ticked.
  if (discharge::ExitNotAfterEntry(entryDate, entryTime, exitDate, exitTime)) {
    forms::MsgBox(QStringLiteral("Date/time of patient's exit must not be equal or earlier than date/time the "
                                 "patient entered."),
                  forms::vbInformation, kNotification);
    return;
  }

  // The question is the text the validation asks on failure. Declining it writes nothing.
  if (!core::ValidatedUser({.question = QStringLiteral("Record was not saved! \nDo you want to try again?"),
                            .questionTitle = QStringLiteral("Confirmation")}))
    return;

  const bool ended = chkEnded->isChecked();
  const QString entry = ado::Quote(discharge::StayDateTimeText(entryDate, entryTime));
  const QString id = ado::Quote(IDNum);
  // Quoted once, before the transaction; the entry text comes from StayDateTimeText.
  const QString user = ado::Quote(ValidatedUserID);
  const bool saved = core::SaveOrReload(
      [&] {
        // The admission keeps its current stay unless the new one is written too.
        ado::Connection& conn = Conn();
        ado::Transaction save(conn);
        // Throws if another workstation saved or reset the stay since the load, so the update and
        // insert below never run.
        shown_.CheckUnchanged(conn, kWhat, kEntriesKept);
        // Every uncancelled row becomes superseded first, so afterwards only the inserted row has
        // Previous 0.
        conn.Execute(QStringLiteral("UPDATE STATION..TBRRSTAY SET PREVIOUS = 1 WHERE IDNUM = ") + id +
                     QStringLiteral(" and CancelDateTime is null"));
        // A ticked exit stores the exit time and the user as ExitUser. Unticked, the exit is NULL
        // and the user goes to EntryUser, which CurrentStay's ChangedBy falls back to.
        if (ended) {
          conn.Execute(QStringLiteral("INSERT INTO STATION..TBRRSTAY (IDnum, EntryDateTime, ExitDateTime, ExitUser, "
                                      "Hostname, Previous, Transdate) VALUES (") +
                       id + QLatin1Char(',') + entry + QLatin1Char(',') +
                       ado::Quote(discharge::StayDateTimeText(exitDate, exitTime)) + QLatin1Char(',') + user +
                       QStringLiteral(",HOST_NAME(),0,getdate())"));
        } else {
          conn.Execute(QStringLiteral("INSERT INTO STATION..TBRRSTAY (IDnum, EntryDateTime, ExitDateTime, EntryUser, "
                                      "Hostname, Previous, Transdate) VALUES (") +
                       id + QLatin1Char(',') + entry + QStringLiteral(",NULL,") + user +
                       QStringLiteral(",HOST_NAME(),0,getdate())"));
        }
        // Committed only after both statements succeed, so the old rows are never superseded
        // without a new current one.
        save.Commit();
      },
      // Her entries stay on screen; the stay as it is now shows at the next opening.
      [] {});
  if (!saved) return;
  // Shown only when the save went through; a refusal returns above with the entries left on
  // screen.
  forms::MsgBox(QStringLiteral("Record successfully saved."), forms::vbInformation, kNotification);
  forms::Unload(this);
}

void frmRRStay::Reset() {
  using namespace modGlobals;
  // Plain validation with no retry question. A failure leaves the stay untouched.
  if (!core::ValidatedUser({})) return;
  const bool reset = core::SaveOrReload(
      [&] {
        // A stay saved at another workstation since the window showed it is not reset unseen.
        ado::Connection& conn = Conn();
        ado::Transaction transaction(conn);
        shown_.CheckUnchanged(conn, kWhat, kNothingReset);
        // Cancels every uncancelled row, current and superseded alike. Transdate moves as well, so
        // latestChange on a later load reports this reset.
        conn.Execute(QStringLiteral("UPDATE STATION..TBRRSTAY SET Transdate = getdate(), CancelDateTime = getdate(), "
                                    "CancelUser = ") +
                     ado::Quote(ValidatedUserID) + QStringLiteral(" WHERE IDNUM = ") + ado::Quote(IDNum) +
                     QStringLiteral(" and CancelDateTime is null"));
        transaction.Commit();
      },
      [] {});
  if (!reset) return;
  // Shown only after the commit; the window then unloads, so the next opening reloads from the
  // server.
  forms::MsgBox(QStringLiteral("RR stay records successfully deleted."), forms::vbInformation, kNotification);
  forms::Unload(this);
}
