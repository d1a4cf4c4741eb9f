/*
 * Shows a patient's released laboratory result lines and prints them. Show_Results picks an open
 * connection, reads the lines of the request (or of the charge slip) from
 * LABORATORY..Lab_ResultLines, asks once whether UserID may print, prints at once when AutoPrint
 * is set and there are lines, then hands the lines and that answer to the modal
 * frmLabResultViewer. The window groups the lines under one heading per request, colours headings
 * and flagged lines, and prints through the same report file and ReportValues as the automatic
 * print, asking for the right again first.
 */
#include "components/labresultviewer.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace {

const QString kReportFile = QStringLiteral("LabResult.rpt");
const QString kNoRight = QStringLiteral("Sorry, you don't have access right to Print Results!");

// Looks a column up by name and trims its text; a column the result does not have gives an empty
// text, so that grid cell simply stays blank instead of failing.
QString field(const ado::ResultSet& rows, int row, const char* name) {
  const int col = int(rows.names.indexOf(QString::fromLatin1(name)));
  return col < 0 ? QString() : rows.at(row, col).toString().trimmed();
}

}  // namespace

bool LabResultViewerComponent::MayPrint() const {
  // The right is asked of the program through the HasUserRight opener, with PrintRight and the
  // trimmed UserID.
  return forms::Open(labresultviewer::HasUserRight, PrintRight, UserID.trimmed());
}

QVariantList LabResultViewerComponent::ReportValues() const {
  // Eleven values, each trimmed, in the order the report takes them; both the automatic print and
  // the Print button use this one list.
  return {IDNumber.trimmed(),    REQUESTNUM.trimmed(), CSnumber.trimmed(), HospitalNumber.trimmed(),
          PatientName.trimmed(), Age.trimmed(),        Sex.trimmed(),      RoomNumber.trimmed(),
          Status.trimmed(),      StationID.trimmed(),  UserID.trimmed()};
}

void LabResultViewerComponent::Show_Results() {
  // The caller's sqlconnection is used only when it is set and open; otherwise the component's own
  // connection is tried.
  ado::ConnectionPtr conn = sqlconnection && sqlconnection->State() == ado::adStateOpen ? sqlconnection : connection_;
  // Neither connection is open: the error comes before anything is read or shown.
  if (!conn || conn->State() != ado::adStateOpen)
    throw ado::Error(ado::ErrorKind::Connection,
                     QStringLiteral("The laboratory result viewer has no connection to the server."));
  // The admission, the request and the charge slip are passed trimmed, in that order.
  ado::RecordsetPtr rs = conn->Execute(ado::ProcCall(QStringLiteral("LABORATORY..Lab_ResultLines"),
                                                     {IDNumber.trimmed(), REQUESTNUM.trimmed(), CSnumber.trimmed()}));
  // A recordset without data reads as no lines, and the window then shows "No released result."
  // with Print disabled.
  const ado::ResultSet lines = rs->data() ? *rs->data() : ado::ResultSet{};
  // Asked once here and reused for both the automatic print and the window's Print button.
  const bool mayPrint = MayPrint();
  // An automatic print needs at least one line; with none only the window opens.
  if (AutoPrint && lines.rowCount > 0) {
    if (!mayPrint) {
      forms::MsgBox(kNoRight, forms::vbExclamation, QStringLiteral("Notification"));
    } else {
      // The print runs inside forms::Trapped, so the error thrown for a station without printing
      // ends only the print and the window below still opens.
      forms::Trapped([this] {
        if (!forms::IsSet(labresultviewer::PrintReport))
          throw ado::Error(ado::ErrorKind::General, QStringLiteral("Printing is not set up on this station."));
        forms::Open(labresultviewer::PrintReport, kReportFile, ReportValues());
      });
    }
  }
  frmLabResultViewer window(*this, lines, mayPrint, QApplication::activeWindow());
  forms::ShowModal(window);
}

// --- The window -------------------------------------------------------------------

frmLabResultViewer::frmLabResultViewer(const LabResultViewerComponent& viewer, const ado::ResultSet& lines,
                                       bool mayPrint, QWidget* parent)
    : QDialog(parent), viewer_(viewer) {
  setObjectName(QStringLiteral("frmLabResultViewer"));
  setWindowTitle(QStringLiteral("Laboratory Result"));

  lblTitle = forms::Bold(forms::Label(this, QStringLiteral("LABORATORY RESULT"), QStringLiteral("lblTitle")), 1.3);
  lblTitle->setAlignment(Qt::AlignCenter);

  auto* patient = forms::Frame(this, QStringLiteral("fraPatient"), QStringLiteral("Patient"));
  auto* grid = new QGridLayout(patient);
  // Each value is a bold label the user can select with the mouse and copy.
  auto value = [patient](const QString& name, const QString& text) {
    QLabel* l = forms::Bold(forms::Label(patient, text, name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  };
  lblPatientName = value(QStringLiteral("lblPatientName"), viewer.PatientName.trimmed());
  lblHospitalNumber = value(QStringLiteral("lblHospitalNumber"), viewer.HospitalNumber.trimmed());
  lblIDNumber = value(QStringLiteral("lblIDNumber"), viewer.IDNumber.trimmed());
  const QString age = viewer.Age.trimmed();
  const QString sex = viewer.Sex.trimmed();
  // The slash appears only when both parts are present: "45" and "M" give "45 / M", while "45"
  // alone gives just "45".
  lblAgeSex = value(QStringLiteral("lblAgeSex"), age.isEmpty() || sex.isEmpty() ? age + sex : age + " / " + sex);
  lblRoom = value(QStringLiteral("lblRoom"), viewer.RoomNumber.trimmed());
  lblStation = value(QStringLiteral("lblStation"), viewer.StationID.trimmed());
  lblStatus = value(QStringLiteral("lblStatus"), viewer.Status.trimmed());
  forms::AddLabelled(grid, 0, 0, QStringLiteral("Name :"), lblPatientName);
  forms::AddLabelled(grid, 0, 2, QStringLiteral("Hospital No. :"), lblHospitalNumber);
  forms::AddLabelled(grid, 0, 4, QStringLiteral("Admission No. :"), lblIDNumber);
  forms::AddLabelled(grid, 1, 0, QStringLiteral("Age / Sex :"), lblAgeSex);
  forms::AddLabelled(grid, 1, 2, QStringLiteral("Room No. :"), lblRoom);
  forms::AddLabelled(grid, 1, 4, QStringLiteral("Station :"), lblStation);
  forms::AddLabelled(grid, 2, 0, QStringLiteral("Status :"), lblStatus);
  // The extra width goes to columns 1, 3 and 5 in the ratio 3:2:2.
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(3, 2);
  grid->setColumnStretch(5, 2);

  const QString request = viewer.REQUESTNUM.trimmed();
  // Names the request when one is given, otherwise the charge slip whose requests are all listed.
  lblShown = forms::Label(this,
                          request.isEmpty() ? QStringLiteral("Results on charge slip ") + viewer.CSnumber.trimmed()
                                            : QStringLiteral("Result of request ") + request,
                          QStringLiteral("lblShown"));

  grdResults = forms::Make<controls::FlexGrid>(this, QStringLiteral("grdResults"));
  grdResults->setSelectionMode(controls::flexSelectionByRow);
  // Drawing is held off while the grid is filled and turned back on once every row and colour is
  // set.
  grdResults->setRedraw(false);
  // Six columns, the first a blank one of width 1, which is why widths has exactly six entries for
  // the loop below.
  grdResults->setFormatString(QStringLiteral(" |<Examination / Test|<Result|<Unit|<Normal Values|^Flag"));
  const int widths[] = {1, 4800, 1500, 1200, 2400, 700};
  for (int c = 0; c < 6; ++c) grdResults->setColWidth(c, widths[c]);

  // One heading row per request (exam, request number, when resulted), its
  // lines indented under it, then who performed and who signed it.
  QVector<QStringList> rows;
  QVector<int> headings, flagged;
  QString current;
  QString medTech, pathologist;
  // Closes a request group with who performed it and who signed it; either line is left out when
  // its name is empty.
  auto signatories = [&] {
    if (!medTech.isEmpty()) rows.push_back({QString(), QStringLiteral("   Medical technologist: ") + medTech});
    if (!pathologist.isEmpty()) rows.push_back({QString(), QStringLiteral("   Pathologist: ") + pathologist});
  };
  // Lines are grouped by RequestNum in the order they arrive, so one request's lines must come
  // together; a number that reappears after another request starts a second heading.
  for (int r = 0; r < lines.rowCount; ++r) {
    const QString number = field(lines, r, "RequestNum");
    // A new request: the previous group's signatories are written first, then this line supplies
    // the new group's signatories and heading.
    if (number != current) {
      if (!current.isEmpty()) signatories();
      current = number;
      medTech = field(lines, r, "MedTech");
      pathologist = field(lines, r, "Pathologist");
      const QString section = field(lines, r, "SectionName");
      headings << int(rows.size());
      // The heading puts exam and section under Test, the request number under Result, and the
      // result date under Normal Values.
      rows.push_back({QString(),
                      field(lines, r, "ExamName") + (section.isEmpty() ? QString() : QStringLiteral(" - ") + section),
                      number, QString(),
                      lines.at(r, int(lines.names.indexOf(QStringLiteral("ResultDate"))))
                          .toDateTime()
                          .toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))});
    }
    const QString test = field(lines, r, "Test");
    // A line without a test contributes only the heading made above.
    if (test.isEmpty()) continue;
    const QString flag = field(lines, r, "Flag");
    // The index is taken before push_back, so it points at the row about to be added.
    if (!flag.isEmpty()) flagged << int(rows.size());
    rows.push_back({QString(), QStringLiteral("   ") + test, field(lines, r, "Result"), field(lines, r, "Unit"),
                    field(lines, r, "NormalValue"), flag});
    // Counts test lines only; headings and signatory rows do not count, and Print depends on this
    // count.
    ++lineCount_;
  }
  // The last group has no following request to close it, so its signatories are added here.
  if (!current.isEmpty()) signatories();
  if (rows.isEmpty()) rows.push_back({QString(), QStringLiteral("No released result.")});
  // One row more than the list, for the grid's heading row; hence every list row r lands on grid
  // row r + 1, and column 0 is never filled.
  grdResults->setRows(int(rows.size()) + 1);
  for (int r = 0; r < rows.size(); ++r) {
    for (int c = 1; c < rows[r].size(); ++c) grdResults->setTextMatrix(r + 1, c, rows[r][c]);
  }
  // Headings get a background colour and flagged lines a foreground colour, on the same shifted
  // rows.
  for (int r : headings) grdResults->setRowBackColor(r + 1, QColor(221, 235, 247));
  for (int r : flagged) grdResults->setRowForeColor(r + 1, QColor(192, 0, 0));
  grdResults->setRedraw(true);

  cmdPrint = forms::Button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
  cmdPrint->setToolTip(mayPrint ? QStringLiteral("Print the result") : kNoRight);
  // Print needs both the right and at least one test line; the tooltip tells a user without the
  // right why it is off.
  cmdPrint->setEnabled(mayPrint && lineCount_ > 0);
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTitle);
  layout->addWidget(patient);
  layout->addWidget(lblShown);
  layout->addWidget(grdResults, 1);
  layout->addLayout(forms::ButtonRow({cmdPrint, cmdClose}));
  resize(800, 560);

  forms::On(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  // Close only accepts the dialog; nothing is saved.
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmLabResultViewer::cmdPrint_Click() {
  // The right is asked again: the window may stay open while the user's rights change.
  if (!viewer_.MayPrint()) {
    // Having lost the right, the user is told and Print stays disabled for the rest of this
    // window's life.
    forms::MsgBox(kNoRight, forms::vbExclamation, QStringLiteral("Notification"));
    cmdPrint->setEnabled(false);
    return;
  }
  // A station without printing turns the click into an ado::Error.
  if (!forms::IsSet(labresultviewer::PrintReport))
    throw ado::Error(ado::ErrorKind::General, QStringLiteral("Printing is not set up on this station."));
  forms::Open(labresultviewer::PrintReport, kReportFile, viewer_.ReportValues());
}
