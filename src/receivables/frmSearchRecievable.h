#pragma once
// The patient search of the receivable update: discharged in-patients or
// ended out-patient visits found by one criterion (last name, hospital or
// admission number), coloured blue when billed and red when on cash basis.
// A pick (double click or Enter on the list) is refused unless the server says
// the account may still take late charges; an accepted pick writes RecvHospNum,
// RecvIDNum, RecvCompany and the shared patient values the receivable window
// reads, enables the main window's ledger and request-status items and hides
// the window.
//
// The receivable window shows it modally and, once it is hidden, loads the
// header when RecvHospNum and RecvIDNum both hold a number. Pick and Close
// hide the window, so its boxes, option and list stay for the next search;
// the receivable window unloads it when it closes itself, and the unload takes
// the main window's patient items (mnuInfo, mnuLedger, mnuRS) away.

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>

#include "platform/forms/vb.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace controls {
class FlexGrid;
}

namespace receivables {

// The list's heading row.
extern const QString kSearchFormat;
// The list's width in twips, which its column widths are taken from.
constexpr int kSearchListTwips = 7215;
// Column widths 0 to 6 for a list of that width: the two numbers a
// thirteenth of it plus 350, the name four times that, the dates 1050 more.
std::array<int, 7> SearchColumnWidths(int listTwips = kSearchListTwips);

// How a found row is coloured: billed (a billing date) wins over cash basis,
// which the server is asked only for rows without one.
enum class RowState { Plain, Billed, CashBasis };
bool IsBilledRow(const QString& billingDate);
QColor RowColour(RowState state);

}  // namespace receivables

class frmSearchRecievable : public QWidget {
  Q_OBJECT
 public:
  frmSearchRecievable();
  ~frmSearchRecievable() override;

  // (0) last name, (1) hospital number, (2) admission number.
  forms::ControlArray<QLineEdit> txtSearch{QStringLiteral("txtSearch")};
  // (0) "In Patient", (1) "Out Patient"; read by the receivable window after a pick.
  forms::ControlArray<QRadioButton> optPatientType{QStringLiteral("optPatientType")};
  QPushButton* Command1;  // "&Search"
  QPushButton* Command2;  // "&Close"
  controls::FlexGrid* mshflexList;
  QLabel* lblMessage;
  QProgressBar* ProgressBar1;
  // The background tile.
  QLabel* Image4;

  // The search by the boxes as typed; a failure is reported and leaves the list empty.
  void SearchPatients();
  // Each found row coloured by its billing date and the server's cash-basis answer.
  void MarkCashBasis();
  // The list emptied and disabled (the patient type switched).
  void ResetList();
  // The pick of the list's current row.
  void PickPatient();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layoutList();
  bool pick();
  void txtSearch_KeyPress(int Index, int& KeyAscii);
};
