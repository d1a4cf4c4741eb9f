/*
 * Holds three dialogs for nurses' user rights and the user search they share. frmAccessCode
 * compares the typed code with the password stored in the hospital info table and, on a match,
 * shows frmUserRights modally. frmUserRights lists every active right and fills the users grid
 * through SearchNurseUsers. It loads the chosen employee's rights text into ticks along with a
 * StoredRecord snapshot, and saves the ticks through a stored procedure after CheckUnchanged
 * inside a transaction. frmUser runs the same search only to put the chosen code and name into
 * modGlobals' selected-user fields before it closes.
 */
#include "core/userrights.h"

#include "components/usersession.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/handoff.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace core {

// Shows the frame and rebuilds the grid's header before querying, so a search that finds nobody
// still shows an empty, headed grid, disabled. Returns whether anyone was found.
bool SearchNurseUsers(controls::FlexGrid& grid, QGroupBox& frame, const QString& text) {
  frame.setVisible(true);
  grid.Clear();
  grid.setRows(2);
  grid.setCols(4);
  grid.setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
  const int widths[] = {80, 1200, 3000, 1900};
  for (int c = 0; c < 4; ++c) grid.setColWidth(c, widths[c]);
  ado::Recordset rs;
  rs.CursorLocation = ado::adUseClient;
  // The station's code is trimmed; the search text is passed as typed.
  rs.Open(ado::ProcCall(QStringLiteral("STATION..spNurse_SearchNurseUsers"),
                        {modGlobals::StationCode.trimmed(), text}),
          modGlobals::Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
  const bool found = !rs.Eof();
  if (found) {
    grid.setDataSource(rs);
    // The header and widths are applied again once the grid holds the recordset's rows.
    grid.setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    for (int c = 0; c < 4; ++c) grid.setColWidth(c, widths[c]);
    grid.setEnabled(true);
    frame.setEnabled(true);
    grid.setVisible(true);
    grid.setFocus();
  } else {
    grid.setEnabled(false);
    frame.setEnabled(false);
  }
  rs.Close();
  return found;
}

QString RightsTextOf(const QStringList& codes) {
  QString text;
  // Every code is followed by '|', the last one included: {"A1","B2"} gives "A1|B2|", and an empty
  // list gives an empty text.
  for (const QString& c : codes) text += c + QLatin1Char('|');
  return text;
}

}  // namespace core

namespace {

// Returns the frame and hands its grid back through `grid`, so each window keeps both pointers.
QGroupBox* usersFrame(QWidget* parent, controls::FlexGrid*& grid) {
  QGroupBox* frame = forms::Frame(parent, QStringLiteral("fmeUsers"));
  auto* l = new QVBoxLayout(frame);
  grid = forms::Make<controls::FlexGrid>(frame, QStringLiteral("grdUsers"));
  grid->setFitCellsToText(true);
  grid->setMinimumHeight(forms::TwipsToPixels(2000));
  l->addWidget(grid);
  return frame;
}

// Down arrow in the search box moves to a grid that lists someone.
void downToGrid(QLineEdit* box, controls::FlexGrid* grid, QObject* context) {
  QObject::connect(forms::KeyEvents::of(box), &forms::KeyEvents::KeyDown, context, [grid](int& KeyCode, int) {
    // Row 1, column 1 holds a code only after a search has found someone, so after an empty search
    // the focus stays in the box.
    if (KeyCode == forms::vbKeyDown && grid->Rows() > 1 && !grid->TextMatrix(1, 1).isEmpty()) grid->setFocus();
  });
}

// The search part both windows share: the apostrophe dropped, the button or
// Enter in the box searches, Down arrow moves to a grid that lists someone.
void wireUserSearch(QWidget* window, QLineEdit* box, QPushButton* search, controls::FlexGrid* grid,
                    std::function<void()> run) {
  forms::DiscardApostrophe(window);
  QObject::connect(search, &QPushButton::clicked, window, run);
  QObject::connect(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, window, [run](int& KeyAscii) {
    if (KeyAscii == forms::vbKeyReturn) {
      // The key is zeroed so that it is handled here only.
      KeyAscii = 0;
      run();
    }
  });
  downToGrid(box, grid, window);
}

}  // namespace

// --- frmUserRights ----------------------------------------------------------------

frmUserRights::frmUserRights() {
  // Lays out the search frame, the hidden users grid, the rights list and the buttons, and wires
  // the events. It then loads the rights, which leaves the rights frame and Save disabled until a
  // user is chosen.
  setObjectName(QStringLiteral("frmUserRights"));
  setWindowTitle(QStringLiteral("Add/ Edit User Rights "));
  auto* outer = new QVBoxLayout(this);

  Frame1 = forms::Frame(this, QStringLiteral("Frame1"), QStringLiteral("1. Search User"));
  auto* f1 = new QGridLayout(Frame1);
  txtEmployeeID = forms::TextBox(Frame1, QStringLiteral("txtEmployeeID"));
  txtEmployee = forms::TextBox(Frame1, QStringLiteral("txtEmployee"));
  txtEmployee->setReadOnly(true);
  cmdSearch = forms::Button(Frame1, QStringLiteral("cmdSearch"), QStringLiteral("Search"));
  f1->addWidget(txtEmployeeID, 0, 0);
  f1->addWidget(cmdSearch, 0, 1);
  f1->addWidget(txtEmployee, 1, 0, 1, 2);
  outer->addWidget(Frame1);

  fmeUsers = usersFrame(this, grdUsers);
  fmeUsers->setVisible(false);
  outer->addWidget(fmeUsers);

  Frame2 = forms::Frame(this, QStringLiteral("Frame2"), QStringLiteral("2. Select User Rights"));
  auto* f2 = new QVBoxLayout(Frame2);
  chkSelectAll = new QCheckBox(QStringLiteral("Select &All"), Frame2);
  chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
  lstRights = new controls::CheckList(Frame2);
  lstRights->setObjectName(QStringLiteral("lstRights"));
  lstRights->setFixedPitch(true);
  lstRights->setCheckBoxes(true);
  // The right's code after its description is the program's, not the nurse's.
  lstRights->setShownText([](const QString& item) { return item.left(std::max(0, int(item.size()) - 2)).trimmed(); });
  f2->addWidget(chkSelectAll);
  f2->addWidget(lstRights);
  outer->addWidget(Frame2, 1);

  cmdSave = forms::Button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
  outer->addLayout(forms::ButtonRow({cmdSave, cmdClose}));
  resize(forms::TwipsToPixels(7800), forms::TwipsToPixels(7500));

  wireUserSearch(this, txtEmployeeID, cmdSearch, grdUsers, [this] { cmdSearch_Click(); });
  connect(grdUsers, &controls::FlexGrid::DblClick, this, [this] { ChooseEmployee(); });
  // The list hides with her choice: his rights are what she goes on to tick, not the search again.
  forms::HandFocusTo(fmeUsers, lstRights);
  // Enter on the grid chooses the current row, as a double-click does.
  connect(grdUsers, &controls::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == forms::vbKeyReturn) {
      KeyAscii = 0;
      ChooseEmployee();
    }
  });
  // Select All ticks or clears every listed right in one pass.
  connect(chkSelectAll, &QCheckBox::toggled, this, [this](bool on) {
    for (int i = 0; i < lstRights->ListCount(); ++i) lstRights->setSelected(i, on);
  });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });

  LoadRights();
}

// The last two characters are the code: LoadRights pads each description with 120 blanks and
// appends the ItemID, so an item ending in " 7" gives "7".
QString frmUserRights::ItemCode(const QString& item) { return item.right(2).trimmed(); }

void frmUserRights::LoadRights() {
  // A failing read stops the filling where it was; the rights frame and Save are disabled either
  // way.
  forms::Trapped([this] {
    ado::Recordset rs;
    rs.CursorLocation = ado::adUseClient;
    rs.Open(QStringLiteral("Select Description,ItemID From  STATION..tbNurseUserSettings Where Status = 'A'"),
            modGlobals::Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
    while (!rs.Eof()) {
      lstRights->AddItem(rs.Fields(QStringLiteral("Description")).toString() + QString(120, QLatin1Char(' ')) +
                         rs.Fields(QStringLiteral("ItemID")).toString());
      rs.MoveNext();
    }
    rs.Close();
  });
  Frame2->setEnabled(false);
  cmdSave->setEnabled(false);
}

void frmUserRights::cmdSearch_Click() {
  forms::Trapped([this] { core::SearchNurseUsers(*grdUsers, *fmeUsers, txtEmployeeID->text()); });
}

void frmUserRights::ChooseEmployee() {
  // A disabled grid means the last search found nobody, and its row 1 then holds no code, so
  // nothing is chosen.
  if (!grdUsers->isEnabled()) return;
  const int row = grdUsers->Row();
  if (row < grdUsers->FixedRows() || grdUsers->TextMatrix(row, 1).isEmpty()) return;
  txtEmployeeID->setText(grdUsers->TextMatrix(row, 1));
  txtEmployee->setText(grdUsers->TextMatrix(row, 2));
  // The chosen code is kept apart from the text box, and the save writes for this code, not for
  // the box's text.
  chosen_ = grdUsers->TextMatrix(row, 1).trimmed();
  // The old snapshot is dropped, so a load that fails leaves a record that is not loaded.
  shown_ = {};
  // Another employee's ticks must not carry over to this one.
  chkSelectAll->blockSignals(true);
  chkSelectAll->setChecked(false);
  chkSelectAll->blockSignals(false);
  for (int i = 0; i < lstRights->ListCount(); ++i) lstRights->setSelected(i, false);
  // Rights that could not be read must not be saved: the empty ticks would
  // replace the employee's stored rights.
  const bool loaded = LoadUserRights();
  fmeUsers->setVisible(false);
  Frame2->setEnabled(loaded);
  cmdSave->setEnabled(loaded);
}

// Trapped's result is taken as whether the rights were read. The snapshot is taken from the same
// recordset that fills the ticks, under a select that also returns UpdatedBy and UpdatedOn for the
// message.
bool frmUserRights::LoadUserRights() {
  return forms::Trapped([this] {
    ado::Recordset rs;
    rs.CursorLocation = ado::adUseClient;
    rs.Open(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ") +
                ado::Quote(txtEmployeeID->text().trimmed()),
            modGlobals::Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
    shown_ = core::StoredRecord::Loaded(
        {.select = QStringLiteral("SELECT EmployeeRights, UpdatedBy, UpdatedOn FROM STATION..tbNurseUserRights "
                                  "WHERE EmployeeID = ?"),
         .values = {txtEmployeeID->text().trimmed()},
         .changedBy = QStringLiteral("UpdatedBy"),
         .changedOn = QStringLiteral("UpdatedOn")},
        rs);
    QString rights;
    // No row means no rights are stored. Every box stays clear, and the snapshot holds no rows, so
    // a row entered at another workstation meanwhile is reported as entered.
    if (!rs.Eof()) rights = rs.Fields(QStringLiteral("EmployeeRights")).toString();
    rs.Close();
    // Each stored code ticks the first item with the same code; a code with no active item ticks
    // nothing.
    for (const QString& code : core::RightsTextCodes(rights)) {
      for (int i = 0; i < lstRights->ListCount(); ++i) {
        if (ItemCode(lstRights->List(i)) == code) {
          lstRights->setSelected(i, true);
          break;
        }
      }
    }
  });
}

void frmUserRights::cmdSave_Click() {
  QStringList codes;
  // Codes are gathered in list order before the transaction opens, so the save writes what was
  // ticked when Save was pressed.
  for (int i = 0; i < lstRights->ListCount(); ++i) {
    if (lstRights->Selected(i)) codes << ItemCode(lstRights->List(i));
  }
  try {
    // The check runs after the transaction opens and before the procedure. A change made elsewhere
    // since the user was chosen therefore throws, and the transaction rolls back without writing
    // anything.
    const bool saved = core::SaveOrReload(
        [&] {
          ado::Connection& conn = modGlobals::Conn();
          ado::Transaction transaction(conn);
          shown_.CheckUnchanged(conn, QStringLiteral("The list of rights of this user"),
                                QStringLiteral("Nothing was saved: your ticks are still on screen. Choose the user "
                                               "again to see the rights as they are now."));
          conn.Execute(ado::ProcCall(QStringLiteral("STATION..spNurse_SaveUserRights"),
                                     {chosen_, core::RightsTextOf(codes),
                                      modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString()}));
          transaction.Commit();
        },
        // The ticks stay as she left them.
        [] {});
    // A false result ends here without the notice, and the window stays open.
    if (!saved) return;
  } catch (const std::exception& e) {
    modGlobals::ShowErrorMessage(e);
    return;
  }
  forms::MsgBox(QStringLiteral("User rights updated."), forms::vbInformation, QStringLiteral("Notification"));
  close();
}

// --- frmUser -------------------------------------------------------------------------

frmUser::frmUser() {
  // Unlike frmUserRights, this window shows the users grid from the start and gives it the spare
  // height.
  setObjectName(QStringLiteral("frmUser"));
  setWindowTitle(QStringLiteral("List Of Users"));
  auto* outer = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  txtEmployeeID = forms::TextBox(this, QStringLiteral("txtEmployeeID"));
  txtEmployee = forms::TextBox(this, QStringLiteral("txtEmployee"));
  txtEmployee->setReadOnly(true);
  cmdSearch = forms::Button(this, QStringLiteral("cmdSearch"), QStringLiteral("Search"));
  top->addWidget(txtEmployeeID, 0, 0);
  top->addWidget(cmdSearch, 0, 1);
  top->addWidget(txtEmployee, 1, 0, 1, 2);
  outer->addLayout(top);
  fmeUsers = usersFrame(this, grdUsers);
  outer->addWidget(fmeUsers, 1);
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
  outer->addLayout(forms::ButtonRow({cmdClose}));
  resize(forms::TwipsToPixels(7800), forms::TwipsToPixels(5000));

  wireUserSearch(this, txtEmployeeID, cmdSearch, grdUsers, [this] { cmdSearch_Click(); });
  connect(grdUsers, &controls::FlexGrid::DblClick, this, [this] { choose(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

// Each showing starts blank and clears the selected user in modGlobals, so closing without a
// choice leaves both fields empty.
void frmUser::showEvent(QShowEvent* e) {
  txtEmployee->clear();
  txtEmployeeID->clear();
  modGlobals::SelectedUserCode.clear();
  modGlobals::SelectedUserName.clear();
  QDialog::showEvent(e);
}

void frmUser::cmdSearch_Click() {
  forms::Trapped([this] { core::SearchNurseUsers(*grdUsers, *fmeUsers, txtEmployeeID->text()); });
}

void frmUser::choose() {
  if (!grdUsers->isEnabled()) return;
  const int row = grdUsers->Row();
  if (row < grdUsers->FixedRows() || grdUsers->TextMatrix(row, 1).isEmpty()) return;
  txtEmployeeID->setText(grdUsers->TextMatrix(row, 1));
  // The code and name are stored as the grid shows them, untrimmed.
  modGlobals::SelectedUserCode = grdUsers->TextMatrix(row, 1);
  txtEmployee->setText(grdUsers->TextMatrix(row, 2));
  modGlobals::SelectedUserName = grdUsers->TextMatrix(row, 2);
  close();
}

// --- frmAccessCode -------------------------------------------------------------------

frmAccessCode::frmAccessCode() {
  setObjectName(QStringLiteral("frmAccessCode"));
  setWindowTitle(QStringLiteral("Access Code Entry"));
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(QStringLiteral("Please sign in to access the system"), this));
  txtAccessCode = forms::TextBox(this, QStringLiteral("txtAccessCode"));
  txtAccessCode->setEchoMode(QLineEdit::Password);
  outer->addWidget(txtAccessCode);
  setMinimumWidth(forms::TitleWidth(*this));
  forms::DiscardApostrophe(this);
  connect(forms::KeyEvents::of(txtAccessCode), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == forms::vbKeyReturn) {
      KeyAscii = 0;
      txtAccessCode_Enter();
    }
  });
}

// The password is read afresh on each Enter. A read error is shown and the dialog stays open, and
// a table with no row does nothing.
void frmAccessCode::txtAccessCode_Enter() {
  QString password;
  bool found = false;
  try {
    ado::Recordset rs;
    rs.CursorLocation = ado::adUseClient;
    rs.Open(QStringLiteral("select OPDPAssword from patient_data..tbhospitalinfo"), modGlobals::Conn(),
            ado::adOpenDynamic, ado::adLockReadOnly);
    if (!rs.Eof()) {
      found = true;
      password = rs.Fields(QStringLiteral("OPDPAssword")).toString();
    }
    rs.Close();
  } catch (const std::exception& e) {
    modGlobals::ShowErrorMessage(e);
    return;
  }
  if (!found) return;
  // Only the typed text is trimmed; the stored one is compared as read.
  const bool right = password == txtAccessCode->text().trimmed();
  // The box is cleared whatever the result, so a wrong try must be typed again.
  txtAccessCode->clear();
  password.fill(QLatin1Char(' '));
  if (right) {
    // The editor runs modally and is unloaded once it closes; then this dialog closes too.
    frmUserRights& editor = forms::Form<frmUserRights>::instance();
    forms::ShowModal(editor);
    forms::Form<frmUserRights>::unload();
    close();
  } else {
    forms::MsgBox(QStringLiteral("Invalid Password"), forms::vbCritical);
  }
}
