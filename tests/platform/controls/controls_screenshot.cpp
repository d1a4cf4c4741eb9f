// A small form built of the station's controls (tool bar, progress bar, radio
// buttons, date picker, check list, flex grids with the cell editor typing,
// status bar), saved as a picture for looking at:
//   xvfb-run -a -s "-screen 0 1366x768x24" build/tests/platform/controls/controls_screenshot /tmp/controls.png

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/controls/bars.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/pickers.h"
#include "platform/forms/look.h"
#include "platform/forms/vb.h"

namespace {

// Builds an eight-row, five-column result set. Cells are stored row after row, so each loop pass
// must append exactly five values in the order of names.
ado::ResultSet demoPatients() {
  ado::ResultSet rs;
  rs.names = {QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("PatientName"),
              QStringLiteral("AdmissionDate"), QStringLiteral("BillingDate")};
  const char* names[] = {"DELA CRUZ, JUAN P", "SANTOS, MARIA L", "REYES, JOSE M",  "GARCIA, ANA B",
                         "LOPEZ, PEDRO C",    "MENDOZA, ROSA T", "TORRES, LUIS A", "RAMOS, ELENA D"};
  for (int i = 0; i < 8; ++i) {
    // Hospital numbers step by 7, so i = 2 gives 204324. Admissions run from March 1 at 9:15 to
    // March 8 at 16:15. Only i = 3 gets a BillingDate; every other row gets a null QVariant.
    rs.cells << QString::number(204310 + i * 7) << QStringLiteral("%1").arg(880100 + i) << QString::fromLatin1(names[i])
             << QVariant(QDateTime(QDate(2024, 3, 1 + i), QTime(9 + i, 15, 0)))
             << (i == 3 ? QVariant(QDate(2024, 3, 12)) : QVariant());
  }
  // This must agree with the cells: 40 values across 5 names make 8 rows.
  rs.rowCount = 8;
  return rs;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The station look is applied before any widget is built, so every control below is made in it.
  forms::UseStationLook();
  // The first argument names the picture file; without one, the default path is used.
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/controls.png");
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Patient List"));
  auto* toolbar = new controls::ToolBar(&window);
  toolbar->AddButton(QStringLiteral("Open"), QStringLiteral("Patient List"));
  toolbar->AddButton(QStringLiteral("Report"), QStringLiteral("View Reports"), QStringLiteral("Reports"));
  // The menu entry hangs under the button keyed "Report", so that button must already exist.
  toolbar->AddButtonMenu(QStringLiteral("Report"), QStringLiteral("Census"), QStringLiteral("Census Report"));
  toolbar->AddButton(QStringLiteral("Exit"), QStringLiteral("Exit Application"));
  auto* progress = new controls::ProgressBar(toolbar);
  progress->setMax(100);
  progress->setValue(40);
  progress->setMaximumWidth(120);
  toolbar->addWidget(progress);
  window.addToolBar(toolbar);

  auto* central = new QWidget(&window);
  auto* columns = new QHBoxLayout(central);
  auto* left = new QVBoxLayout;
  auto* type = new QGroupBox(QStringLiteral("Search Type"));
  auto* typeLayout = new QVBoxLayout(type);
  // The control array keeps the radio buttons by index. add hands back the widget, so it can go
  // straight into the layout, and optPatientType(0) reads it back.
  forms::ControlArray<QRadioButton> optPatientType{QStringLiteral("optPatientType")};
  typeLayout->addWidget(optPatientType.add(0, new QRadioButton(QStringLiteral("In Patient"))));
  typeLayout->addWidget(optPatientType.add(1, new QRadioButton(QStringLiteral("Out Patient"))));
  optPatientType(0)->setChecked(true);
  left->addWidget(type);
  auto* search = new QGroupBox(QStringLiteral("Search Category"));
  auto* searchLayout = new QVBoxLayout(search);
  searchLayout->addWidget(new QLabel(QStringLiteral("Enter Lastname :")));
  searchLayout->addWidget(new QLineEdit);
  searchLayout->addWidget(new QLabel(QStringLiteral("Admitted from :")));
  auto* picker = new controls::DatePicker;
  picker->setValue(QDate(2024, 3, 5));
  searchLayout->addWidget(picker);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QPushButton(QStringLiteral("&Search")));
  buttons->addWidget(new QPushButton(QStringLiteral("&Refresh")));
  searchLayout->addLayout(buttons);
  left->addWidget(search);
  auto* exams = new QGroupBox(QStringLiteral("Common Diagnostic Exams"));
  auto* examLayout = new QVBoxLayout(exams);
  auto* list = new controls::CheckList;
  list->setSorted(true);
  list->setFixedPitch(true);
  for (const char* t : {"CBC             LB", "URINALYSIS      LB", "FBS             LB", "CHEST PA        XR"})
    list->AddItem(QString::fromLatin1(t));
  list->setSelected(0, true);
  examLayout->addWidget(list);
  left->addWidget(exams);
  columns->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* grid = new controls::FlexGrid;
  grid->setObjectName(QStringLiteral("mshflexList"));
  grid->setSelectionMode(controls::flexSelectionByRow);
  grid->setCols(6);
  // A width of 1 hides column 0.
  grid->setColWidth(0, 1);
  grid->setColWidth(3, 3000);
  grid->setColWidth(4, 2400);
  // Binding comes after setCols and the widths, which stay. The five fields fill columns 1 to 5,
  // and Rows becomes 9, counting the heading row.
  grid->setDataSource(demoPatients());
  // The loop starts at row 1 to skip the heading. Rows alternate two back colours, and any row
  // whose BillingDate column holds text is recoloured; only row 4, the record with i = 3, has one.
  for (int r = 1; r < grid->Rows(); ++r) {
    grid->setRowBackColor(r, forms::VbColor(r % 2 ? 0xFFFFFF : 0xFEE2C5));
    if (!grid->TextMatrix(r, 5).isEmpty()) grid->setRowForeColor(r, forms::VbColor(0xFF0000));
  }
  // This runs after the loop, so row 6 keeps this fore colour over anything the loop set.
  grid->setRowForeColor(6, forms::VbColor(0xFF));
  grid->setRow(2);
  right->addWidget(grid, 3);
  auto* entry = new controls::FlexGrid;
  // The format string gives seven headed columns, so the grid grows to columns 0 to 6.
  entry->setFormatString(
      QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "));
  // There is one heading row and two item rows. Row 2 is left mostly blank for the editor to type
  // into.
  entry->setRows(3);
  entry->setTextMatrix(1, 0, QStringLiteral("1"));
  for (int c = 1; c < 7; ++c)
    entry->setTextMatrix(1, c, QStringList{"LB", "CBC001", "COMPLETE BLOOD COUNT", "1", "350.00", "350.00"}[c - 1]);
  entry->setTextMatrix(2, 0, QStringLiteral("2"));
  auto* editor = new controls::GridEditor(entry);
  editor->setExceptedColumns({0, 3, 6});
  right->addWidget(entry, 2);
  columns->addLayout(right, 1);
  window.setCentralWidget(central);

  auto* status = new controls::StatusBar(&window);
  status->AddPanel(QStringLiteral("ID"), 2293, QStringLiteral("USER'S INITIAL "));
  status->AddPanel(QStringLiteral("User"), 794, QStringLiteral("RN"));
  status->AddPanel(QStringLiteral("Menu"), 4000, QStringLiteral("RECOVERY NURSE"));
  // These last two panels have no key and no text; they take their content from the sbrCaps and
  // sbrDate styles.
  status->AddPanel(QString(), 1058, QString(), controls::sbrCaps);
  status->AddPanel(QString(), 1500, QString(), controls::sbrDate);
  window.setStatusBar(status);

  // The window is sized and shown before the editor is placed and typed into, so the grab captures
  // the laid-out form with the typed text.
  window.resize(1100, 560);
  window.show();
  // This makes row 2, column 1 (Dept.Code of the second item) the current cell. place puts the
  // editor there before the keys are typed, and processEvents lets pending work run before the
  // grab.
  entry->setCurrentCell(2, 1);
  editor->place();
  QTest::keyClicks(editor, QStringLiteral("xr"));
  QApplication::processEvents();

  // grab renders the window into a pixmap. The exit code is 0 when the file was written and 1
  // otherwise.
  const bool saved = window.grab().save(out, "png");
  std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(out));
  return saved ? 0 : 1;
}
