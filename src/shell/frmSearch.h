#pragma once
// The patient list: the station's in-patients or out-patients, narrowed by
// one criterion, coloured by billing and cash-basis state. A click makes the
// row's patient the current patient of the shared state; the chart links and
// a double-click open the chart on that patient.

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <functional>

#include "chart/openchart.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/openers.h"
#include "platform/forms/vb.h"

class QFrame;
class QPushButton;
class PatientSearchComponent;

namespace patientlist {

// The list's layout before a load.
extern const char* const kFormatString;
constexpr int kColumns = 9;
// Column widths in twips, column 0 to 8 (1 twip hides a column).
extern const int kColumnWidths[kColumns];

// Colours of the list (blue-green-red order).
constexpr quint32 kOddRowBack = 0xFFFFFF;
constexpr quint32 kEvenRowBack = 0xFEE2C5;    // light blue
constexpr quint32 kBilledText = 0xFF0000;     // blue
constexpr quint32 kCashBasisText = 0x0000FF;  // red

// How one data row looks, from its row number (1 = first data row), its
// billing date (column 6) and cash-basis flag (column 7) as the grid holds them.
struct RowLook {
  QColor back;
  QColor fore;
  bool billed = false;  // column 7 then reads "0"
};
// The list's colours, the text's as the desktop gives it now; a list of
// thousands of rows takes them once.
struct ListColours {
  QColor oddBack, evenBack, text, billed, cashBasis;
};
ListColours CurrentListColours();
RowLook LookOfRow(int row, QStringView billingDate, QStringView cashBasisFlag,
                  const ListColours& colours = CurrentListColours());

// A bound value's text as the list shows it, read in place where it can be:
// in `value`, in `buf`, or made in `text`.
QStringView ShownText(const QVariant& value, forms::VbTextBuffer& buf, QString& text);

// The cash-basis flag of column 7 as a number: a text that is no number counts as 0.
bool IsCashBasisFlag(QStringView cashBasisFlag);

// The legend's text of a row on cash basis: column 8 trimmed, less its last
// character (a separator).
QString LegendText(const QString& cashBasisText);

// "3  out of  12".
QString RecordCounter(int row, int dataRows);

}  // namespace patientlist

class frmSearch : public QWidget {
  Q_OBJECT
 public:
  frmSearch();
  ~frmSearch() override;

  QFrame* Frame1 = nullptr;
  QFrame* Frame2 = nullptr;
  QFrame* Picture1 = nullptr;
  // (0) "In Patient", (1) "Out Patient"; other windows read optPatientType(0).
  forms::ControlArray<QRadioButton> optPatientType{QStringLiteral("optPatientType")};
  // (0) last name, (1) hospital number, (2) admission number.
  forms::ControlArray<QLineEdit> txtSearch{QStringLiteral("txtSearch")};
  QPushButton* Command1 = nullptr;  // "&Search"
  QPushButton* Command2 = nullptr;  // "&Refresh"
  QLabel* lblRecNum = nullptr;
  forms::ControlArray<QLabel> lblLegend{QStringLiteral("lblLegend")};
  // Chart links: (0) Send Requests, (1) View Results, (2) Clinical Summary.
  // The chart disables them again when it closes.
  forms::ControlArray<QLabel> lblProcedures{QStringLiteral("lblProcedures")};
  controls::FlexGrid* mshflexList = nullptr;

  // True while the in-patient list is chosen.
  bool InPatientList() const;

  // How the list opens the chart: chart::OpenChart until something else is
  // set (tests put a recorder here).
  static constexpr forms::OpenerKey<void(chart::ChartTab)> ChartOpener{"frmSearch.ChartOpener", &chart::OpenChart};

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  void Form_Load();
  void Search();
  void LoadPatientList();
  // Colours the rows of the list just bound to `records`.
  void ColorPatientRows(const ado::ResultSet& records);
  void LayoutList();
  void RowEntry();
  bool SelectPatient();
  void OpenChart(chart::ChartTab tab, bool fromDoubleClick);
  void optPatientType_Click(int Index);
  void txtSearch_Change(int Index);
  void txtSearch_GotFocus(int Index);
  void txtSearch_KeyPress(int Index, int& KeyAscii);
  void mshflexList_KeyPress(int& KeyAscii);
  void mshflexList_MouseDown(int Button);
  void lblProcedures_MouseMove(int Index);
  void SetChartLinksEnabled(bool on);
  int DataRows() const;
  PatientSearchComponent& PatientSearch();
  // The window's error trap (forms::Trapped): the list draws again before the error shows.
  template <class F>
  void trapped(F&& handler);

  // The list row of the current patient; 0 while none is chosen.
  int selectedRow_ = 0;
  bool enteringRow_ = false;
  // How many times the record counter was set: a load that has not set it by
  // its end leaves it empty.
  int recordCounterSets_ = 0;
};
