// The nurse's notes tab: the entry and the past notes. The shell loads it on
// every visit of the tab.

#include "chart/profile/notes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

#include "chart/frmFinal.h"
#include "chart/results/resultgrid.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/storedrecord.h"
#include "core/validateduser.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/pickers.h"
#include "platform/controls/textarea.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

namespace chart {

namespace notes {
namespace {

enum { SaveButton = 0, EditButton = 1, UpdateButton = 2 };
enum { EntryDate = 0, EntryTime = 1, ShownDate = 2, ShownTime = 3 };
enum { EntryShift = 0, ShownShift = 1 };
constexpr int kAuthorLabel = 13;
constexpr int kNumberColumn = 5;

// The list's data columns 1 to 5 and the fields of Nurse_GetNotes that fill them.
const QVector<ResultColumn>& columns() {
  static const QVector<ResultColumn> kColumns = {{QStringLiteral("Date / Time"), QStringLiteral("Date / Time"), 0},
                                                 {QStringLiteral("Day Shift"), QStringLiteral("Day Shift"), 0},
                                                 {QStringLiteral("Entered By"), QStringLiteral("Entered By"), 0},
                                                 {QStringLiteral("User ID"), QStringLiteral("User ID"), 0},
                                                 {QStringLiteral("TransNum"), QString(), 0}};
  return kColumns;
}
constexpr int kWidths[6] = {1, 1700, 1000, 2500, 1000, 0};

// The note's date and time as the server takes them: the date picker's date
// directly followed by the time picker's time.
QString noteTime(const controls::DatePicker& date, const controls::DatePicker& time) {
  return forms::Format(date.Value(), QStringLiteral("mm/dd/yyyy")) +
         forms::Format(time.Value(), QStringLiteral(" hh:mm:ss AM/PM"));
}

// The number of the note in `row` of the list, read as a number: it enters
// statements unquoted, so nothing but digits may reach them.
qlonglong noteNumber(const controls::FlexGrid& list, int row) {
  const QString text = list.TextMatrix(row, kNumberColumn).trimmed();
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok);
  if (!ok) throw std::invalid_argument(QStringLiteral("The note's number '%1' is not a number.").arg(text).toStdString());
  return number;
}

// The user validation of Save and Edit: asked again until a user validates,
// unless the nurse answers No to `question`.
bool validated(const QString& question, const QString& title) {
  return core::ValidatedUser(
             {.question = QStringLiteral("Unable to continue this transaction! \n") + question, .questionTitle = title})
      .has_value();
}

// Whether the validated user wrote the current row's note; anyone else is
// refused by the author's name and "Edit" is disabled.
bool validatedUserWroteNote(frmFinal& chart) {
  controls::FlexGrid& list = *chart.mshflexPrevNotes;
  const int row = list.Row();
  ado::RecordsetPtr rs = modGlobals::Conn().Execute(
      QStringLiteral("Select 1 from Station..tbNurseNotes Where TransNum = ") + ado::Number(noteNumber(list, row)) +
      QStringLiteral(" and UserID =") + ado::Quote(modGlobals::ValidatedUserID.trimmed()));
  const bool author = !rs->Eof();
  rs->Close();
  if (author) return true;
  forms::MsgBox(QStringLiteral("You are not allowed to edit this notes entered by: ") +
                    list.TextMatrix(row, 3).trimmed(),
                forms::vbCritical, QStringLiteral("Notification"));
  chart.cmdSaveNotes[EditButton]->setEnabled(false);
  return false;
}

// The past note's fields while no note is shown: its date, time and shift
// blank, as its author and text are, rather than a date and shift that
// belong to no note.
void showNoNote(frmFinal& chart) {
  chart.dtpNotes[ShownDate]->setBlank(true);
  chart.dtpNotes[ShownTime]->setBlank(true);
  chart.cboShift[ShownShift]->setCurrentIndex(-1);
  chart.lblInfo[kAuthorLabel]->clear();
  chart.txtPrevNotes->clear();
}

// Opens or locks the shown note's fields for correction.
void openForCorrection(frmFinal& chart, bool open) {
  chart.dtpNotes[ShownDate]->setEnabled(open);
  chart.dtpNotes[ShownTime]->setEnabled(open);
  chart.cboShift[ShownShift]->setEnabled(open);
  chart.txtPrevNotes->setEnabled(open);
  chart.txtPrevNotes->setReadOnly(!open);
}

// The shown note's buttons, which act on the current row: available only
// while that row is the note shown.
void offerShownNote(frmFinal& chart, bool offer) {
  chart.cmdNotesPrint->setEnabled(offer);
  chart.cmdSaveNotes[EditButton]->setEnabled(offer);
  if (!offer) chart.cmdSaveNotes[UpdateButton]->setEnabled(false);
}

// After a load: the note shown stays the current row when it is still
// listed (the rows may have moved); otherwise the page lets it go.
void keepShownNoteSelected(frmFinal& chart) {
  if (chart.NoteShown.isEmpty()) return;
  controls::FlexGrid& list = *chart.mshflexPrevNotes;
  for (int r = 1; r < list.Rows(); ++r) {
    if (list.TextMatrix(r, kNumberColumn).trimmed() == chart.NoteShown) {
      list.setRow(r);
      return;
    }
  }
  chart.NoteShown.clear();
  showNoNote(chart);
  chart.cmdNotesPrint->setEnabled(false);
}

// Whether the list's current row holds the note the page shows.
bool shownNoteIsCurrent(const frmFinal& chart) {
  const controls::FlexGrid& list = *chart.mshflexPrevNotes;
  const int row = list.Row();
  return !chart.NoteShown.isEmpty() && row >= 1 && row < list.Rows() &&
         list.TextMatrix(row, kNumberColumn).trimmed() == chart.NoteShown;
}

// The grid always has a current row; it shows as hers only while its note is
// the one shown, so a load (nothing shown yet) or a move by the program marks
// no row, and her keys start from the first line.
void markShownRow(frmFinal& chart) {
  controls::FlexGrid& list = *chart.mshflexPrevNotes;
  list.ShowChoice(shownNoteIsCurrent(chart) ? list.Row() : -1);
}

// The current row moved (the keys, a click, the program): the buttons of the
// shown note and the row's mark wait until the new row's note is shown (her
// click or her keys show it).
void currentRowMoved(frmFinal& chart) {
  if (!shownNoteIsCurrent(chart)) offerShownNote(chart, false);
  markShownRow(chart);
}

}  // namespace
}  // namespace notes

QStringList NoteShifts() {
  return {QStringLiteral("6AM-2PM"), QStringLiteral("2PM-10PM"), QStringLiteral("10PM-6AM")};
}

QString ShiftOfHour(int hour) {
  const QStringList shifts = NoteShifts();
  if (hour >= 6 && hour <= 14) return shifts[0];
  if (hour >= 15 && hour <= 22) return shifts[1];
  return shifts[2];
}

QString NoteText(const QString& typed) {
  QString text = typed;
  return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

void PrepareNotesList(controls::FlexGrid& list) {
  PrepareResultGrid(list, notes::columns());
  for (int c = 0; c < 6; ++c) list.setColWidth(c, notes::kWidths[c]);
}

void LoadNurseNotes(frmFinal& chart) {
  modGlobals::GetServerDate();
  const QDateTime server = modGlobals::ServerDateTime;
  chart.dtpNotes[notes::EntryDate]->setValue(server);
  chart.dtpNotes[notes::EntryTime]->setTime(server.time());
  chart.cmdSaveNotes[notes::EditButton]->setEnabled(false);
  chart.cboShift[notes::EntryShift]->setCurrentText(ShiftOfHour(server.time().hour()));

  controls::FlexGrid& list = *chart.mshflexPrevNotes;
  PrepareNotesList(list);
  ado::RecordsetPtr rs =
      modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_GetNotes"), {chart.txtId->text()}));
  list.setEnabled(!rs->Eof());
  FillResultGrid(list, notes::columns(), *rs);
  rs->Close();
  notes::keepShownNoteSelected(chart);
  notes::markShownRow(chart);
  chart.txtNotesEntry->setFocus();
}

void SaveNurseNote(frmFinal& chart) {
  QPushButton* save = chart.cmdSaveNotes[notes::SaveButton];
  // Blanks and line breaks alone are no note.
  if (chart.txtNotesEntry->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("No data to save?"), forms::vbInformation, QStringLiteral("Notification"));
    save->setEnabled(false);
    return;
  }
  if (!notes::validated(QStringLiteral("Are you sure you want to save this Nurses Notes?"), QStringLiteral("Message")))
    return;
  modGlobals::GetServerDate();
  const QDateTime server = modGlobals::ServerDateTime;
  {
    // Rolled back when the call fails, before the error is reported; the
    // note stays typed for another try.
    ado::Transaction transaction(modGlobals::Conn());
    save->setEnabled(false);
    modGlobals::Conn().Execute(ado::ProcCall(
        QStringLiteral("STATION..Nurse_SaveNursingNotes"),
        {chart.txtId->text(), notes::noteTime(*chart.dtpNotes[notes::EntryDate], *chart.dtpNotes[notes::EntryTime]),
         NoteText(chart.txtNotesEntry->text()), chart.cboShift[notes::EntryShift]->currentText(),
         modGlobals::ValidatedUserID, modGlobals::StationCode}));
    transaction.Commit();
  }
  chart.dtpNotes[notes::EntryDate]->setValue(server.date());
  chart.txtNotesEntry->clear();
  LoadNurseNotes(chart);
}

void ShowPastNote(frmFinal& chart) {
  chart.cmdSaveNotes[notes::UpdateButton]->setEnabled(false);
  controls::FlexGrid& list = *chart.mshflexPrevNotes;
  if (list.Rows() == 2 && list.TextMatrix(1, 1).isEmpty()) return;
  const int row = list.Row();
  if (row < 1) return;
  chart.lblInfo[notes::kAuthorLabel]->setText(QStringLiteral(" ") + list.TextMatrix(row, 3).trimmed());
  const qlonglong number = notes::noteNumber(list, row);
  // Bound, so the server reads one statement however many notes are clicked.
  const QString select = QStringLiteral("Select * from station..tbNurseNotes where transnum = ?");
  ado::RecordsetPtr rs = modGlobals::Conn().Execute(select, {number});
  // A correction is written only over the note as it is shown now.
  chart.NoteRecord = core::StoredRecord::Loaded({.select = select, .values = {number}}, *rs);
  if (rs->Eof()) {
    chart.NoteShown.clear();
    notes::offerShownNote(chart, false);
  } else {
    const QDateTime when = forms::ToDateTime(rs->value(QStringLiteral("Transdate")));
    chart.dtpNotes[notes::ShownDate]->setValue(when);
    chart.dtpNotes[notes::ShownTime]->setTime(when.time());
    chart.dtpNotes[notes::ShownDate]->setBlank(false);
    chart.dtpNotes[notes::ShownTime]->setBlank(false);
    chart.cboShift[notes::ShownShift]->setCurrentText(forms::VbText(rs->value(QStringLiteral("Dayshift"))));
    chart.txtPrevNotes->setText(forms::VbText(rs->value(QStringLiteral("Notes"))));
    chart.NoteShown = QString::number(number);
    notes::offerShownNote(chart, true);
  }
  notes::markShownRow(chart);
  rs->Close();
}

void EditPastNote(frmFinal& chart) {
  if (!notes::validated(QStringLiteral("Are you sure you want to Edit this Nurses Notes?"), QStringLiteral("Confirmation")))
    return;
  if (!notes::validatedUserWroteNote(chart)) return;
  notes::openForCorrection(chart, true);
  chart.cmdSaveNotes[notes::UpdateButton]->setEnabled(true);
}

void UpdatePastNote(frmFinal& chart) {
  // A correction to blanks would leave a signed note with no words: refused
  // as a new note of blanks is, the note open for her to correct.
  if (chart.txtPrevNotes->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("No data to save?"), forms::vbInformation, QStringLiteral("Notification"));
    chart.txtPrevNotes->setFocus();
    return;
  }
  if (!notes::validatedUserWroteNote(chart)) return;
  const qlonglong number = notes::noteNumber(*chart.mshflexPrevNotes, chart.mshflexPrevNotes->Row());
  const bool updated = core::SaveOrReload(
      [&] {
        // Rolled back when the call fails, before the error is reported; the
        // note stays open for correction.
        ado::Transaction transaction(modGlobals::Conn());
        chart.NoteRecord.CheckUnchanged(
            modGlobals::Conn(), QStringLiteral("This nurse's note"),
            QStringLiteral(
                "Nothing was saved: your correction is still on screen for you to copy. Click the note in the "
                "list to see it as it is now."));
        modGlobals::Conn().Execute(
            ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Update_NurseNotes_New"),
                          {chart.cboShift[notes::ShownShift]->currentText(),
                           notes::noteTime(*chart.dtpNotes[notes::ShownDate], *chart.dtpNotes[notes::ShownTime]),
                           NoteText(chart.txtPrevNotes->text()), number}));
        transaction.Commit();
      },
      // Nothing is read over her correction: the note as stored is one click away.
      [] {});
  if (!updated) return;
  chart.cmdSaveNotes[notes::EditButton]->setEnabled(false);
  chart.cmdSaveNotes[notes::UpdateButton]->setEnabled(false);
  notes::openForCorrection(chart, false);
  forms::MsgBox(QStringLiteral("Nurses Notes Successfully Updated!"), forms::vbInformation,
                QStringLiteral("Notification"));
  LoadNurseNotes(chart);
}

void PrintPastNote(frmFinal& chart) {
  const controls::FlexGrid& list = *chart.mshflexPrevNotes;
  const QVariantList values{chart.txtId->text().trimmed(), notes::noteNumber(list, list.Row()),
                            modGlobals::HospitalAddress};
  modGlobals::OpenReport(modGlobals::ProgramFolder() + kNursesNotesReport, values);
  modGlobals::ShowReport(false, QStringLiteral("Nurses Notes"), false, false);
}

void WireNurseNotes(frmFinal& chart) {
  static const char* const kWired = "nurseNotesWired";
  if (chart.property(kWired).toBool()) return;
  chart.setProperty(kWired, true);
  QObject::connect(chart.txtNotesEntry, &QPlainTextEdit::textChanged, &chart,
                   [&chart] { chart.cmdSaveNotes[notes::SaveButton]->setEnabled(true); });
  // A failed save leaves the typed note to be saved again.
  forms::On(chart.cmdSaveNotes[notes::SaveButton], &QPushButton::clicked, &chart, [&chart] { SaveNurseNote(chart); },
            [&chart] { chart.cmdSaveNotes[notes::SaveButton]->setEnabled(true); });
  forms::On(chart.cmdSaveNotes[notes::EditButton], &QPushButton::clicked, &chart, [&chart] { EditPastNote(chart); });
  forms::On(chart.cmdSaveNotes[notes::UpdateButton], &QPushButton::clicked, &chart, [&chart] { UpdatePastNote(chart); });
  forms::On(chart.mshflexPrevNotes, &controls::FlexGrid::RowColChange, &chart, [&chart] { notes::currentRowMoved(chart); });
  forms::On(chart.mshflexPrevNotes, &controls::FlexGrid::Click, &chart, [&chart] { ShowPastNote(chart); });
  // The note the arrow keys leave her on is shown as a clicked one is, also
  // where they cannot move; a key that leaves her on the note shown shows
  // nothing anew, so a correction she is typing stays.
  forms::On(chart.mshflexPrevNotes, &controls::FlexGrid::NavigatedByKey, &chart, [&chart] { ShowPastNote(chart); });
  forms::On(chart.cmdNotesPrint, &QPushButton::clicked, &chart, [&chart] { PrintPastNote(chart); });
}

}  // namespace chart

QWidget* frmFinal::buildNotesTab() {
  using forms::Label;
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  SSNotebookNotes = new QTabWidget(page);
  SSNotebookNotes->setObjectName(QStringLiteral("SSNotebookNotes"));
  v->addWidget(SSNotebookNotes, 1);

  auto shiftBox = [&](QWidget* parent, int index) {
    auto* box = cboShift.add(index, new QComboBox(parent));
    box->setEditable(true);
    box->addItems(chart::NoteShifts());
    box->setCurrentText(chart::NoteShifts().first());
    return box;
  };
  auto picker = [&](QWidget* parent, int index, const QString& format) {
    auto* p = dtpNotes.add(index, new controls::DatePicker(parent));
    p->setCustomFormat(format);
    // A time picker's date is fixed: only its time is set and read.
    p->setCalendarPopup(!format.startsWith(QLatin1Char('h')));
    return p;
  };

  // "Notes Entry": the date, time and shift in a row, the text below.
  auto* entry = new QWidget;
  auto* eg = new QGridLayout(entry);
  lblInfo.add(4, Label(entry, QStringLiteral("Date :")));
  lblInfo.add(5, Label(entry, QStringLiteral("Time :")));
  lblInfo.add(6, Label(entry, QStringLiteral("Shift :")));
  lblInfo.add(7, Label(entry, QStringLiteral("Notes....")));
  auto* when = new QHBoxLayout;
  when->addWidget(lblInfo[4]);
  when->addWidget(picker(entry, chart::notes::EntryDate, QStringLiteral("MM/dd/yyyy")));
  when->addSpacing(12);
  when->addWidget(lblInfo[5]);
  when->addWidget(picker(entry, chart::notes::EntryTime, QStringLiteral("hh:mm:ss tt")));
  when->addSpacing(12);
  when->addWidget(lblInfo[6]);
  when->addWidget(shiftBox(entry, chart::notes::EntryShift));
  when->addStretch();
  eg->addLayout(when, 0, 0);
  eg->addWidget(lblInfo[7], 1, 0);
  txtNotesEntry = forms::Make<controls::TextArea>(entry, QStringLiteral("txtNotesEntry"));
  eg->addWidget(txtNotesEntry, 2, 0);
  eg->setRowStretch(2, 1);
  cmdSaveNotes.add(chart::notes::SaveButton, forms::Button(entry, {}, QStringLiteral("Save")))->setEnabled(false);
  eg->addLayout(forms::ButtonRow({cmdSaveNotes[chart::notes::SaveButton]}), 3, 0);
  SSNotebookNotes->addTab(entry, QStringLiteral("Notes Entry"));

  // "Past Notes": the list beside the note clicked.
  auto* past = new QWidget;
  auto* ph = new QHBoxLayout(past);
  mshflexPrevNotes = forms::Make<controls::FlexGrid>(past, QStringLiteral("mshflexPrevNotes"));
  mshflexPrevNotes->setFitCellsToText(true);
  controls::FitColumnsToGrid(*mshflexPrevNotes);
  mshflexPrevNotes->setSelectionMode(controls::flexSelectionByRow);
  chart::PrepareNotesList(*mshflexPrevNotes);
  ph->addWidget(mshflexPrevNotes, 4);
  auto* shown = new QGridLayout;
  lblInfo.add(11, Label(past, QStringLiteral("Date :")));
  lblInfo.add(10, Label(past, QStringLiteral("Time :")));
  lblInfo.add(9, Label(past, QStringLiteral("Shift :")));
  lblInfo.add(12, Label(past, QStringLiteral("Entered By:")));
  lblInfo.add(8, Label(past, QStringLiteral("Notes....")));
  lblInfo.add(chart::notes::kAuthorLabel, Label(past, QString()));
  lblInfo[chart::notes::kAuthorLabel]->setFrameShape(QFrame::Panel);
  lblInfo[chart::notes::kAuthorLabel]->setFrameShadow(QFrame::Sunken);
  shown->addWidget(lblInfo[11], 0, 0);
  shown->addWidget(picker(past, chart::notes::ShownDate, QStringLiteral("MM/dd/yyyy")), 0, 1);
  shown->addWidget(lblInfo[10], 0, 2);
  shown->addWidget(picker(past, chart::notes::ShownTime, QStringLiteral("hh:mm:ss tt")), 0, 3);
  shown->addWidget(lblInfo[9], 1, 0);
  shown->addWidget(shiftBox(past, chart::notes::ShownShift), 1, 1);
  shown->addWidget(lblInfo[12], 1, 2);
  shown->addWidget(lblInfo[chart::notes::kAuthorLabel], 1, 3, 1, 2);
  shown->setColumnStretch(4, 1);
  shown->addWidget(lblInfo[8], 2, 0, 1, 5);
  txtPrevNotes = forms::Make<controls::TextArea>(past, QStringLiteral("txtPrevNotes"));
  shown->addWidget(txtPrevNotes, 3, 0, 1, 5);
  shown->setRowStretch(3, 1);
  cmdSaveNotes.add(chart::notes::EditButton, forms::Button(past, {}, QStringLiteral("Edit")));
  cmdSaveNotes.add(chart::notes::UpdateButton, forms::Button(past, {}, QStringLiteral("Update")));
  cmdNotesPrint = forms::Button(past, QStringLiteral("cmdNotesPrint"), QStringLiteral("Print"));
  shown->addLayout(forms::ButtonRow({cmdSaveNotes[chart::notes::EditButton], cmdSaveNotes[chart::notes::UpdateButton], cmdNotesPrint}), 4, 0, 1,
                   5);
  ph->addLayout(shown, 5);
  SSNotebookNotes->addTab(past, QStringLiteral("Past Notes"));

  // Nothing to act on until a note is shown; the shown note's fields locked.
  for (QPushButton* b : {cmdSaveNotes[chart::notes::EditButton], cmdSaveNotes[chart::notes::UpdateButton], cmdNotesPrint}) b->setEnabled(false);
  dtpNotes[chart::notes::ShownDate]->setEnabled(false);
  dtpNotes[chart::notes::ShownTime]->setEnabled(false);
  cboShift[chart::notes::ShownShift]->setEnabled(false);
  txtPrevNotes->setEnabled(false);
  txtPrevNotes->setReadOnly(true);
  // Locked, the shown note is still there to be read: its text dark on a light
  // face, not the faint grey of a control that is switched off; its date, time
  // and shift dark on their grey locked faces.
  QPalette readable = txtPrevNotes->palette();
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
    readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
  txtPrevNotes->setPalette(readable);
  for (QWidget* box : std::initializer_list<QWidget*>{
           dtpNotes[chart::notes::ShownDate], dtpNotes[chart::notes::ShownTime], cboShift[chart::notes::ShownShift]}) {
    QPalette dark = box->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
      dark.setColor(QPalette::Disabled, role, dark.color(QPalette::Active, role));
    box->setPalette(dark);
  }
  chart::notes::showNoNote(*this);

  cmdNotesExit = forms::Button(page, QStringLiteral("cmdNotesExit"), QStringLiteral("Exit"));
  v->addLayout(forms::ButtonRow({cmdNotesExit}));

  QWidget::setTabOrder(dtpNotes[chart::notes::EntryDate], dtpNotes[chart::notes::EntryTime]);
  QWidget::setTabOrder(dtpNotes[chart::notes::EntryTime], cboShift[chart::notes::EntryShift]);
  QWidget::setTabOrder(cboShift[chart::notes::EntryShift], txtNotesEntry);
  QWidget::setTabOrder(txtNotesEntry, cmdSaveNotes[chart::notes::SaveButton]);
  return page;
}

void frmFinal::LoadNurseNotes() {
  // The tab stays usable when the notes cannot be read: the failure is told,
  // a new note can still be written.
  forms::Trapped([this] { chart::LoadNurseNotes(*this); });
}
