#pragma once
// The patient header of the windows on the charge-entry engine: the charge
// window, both assessment windows and the receivable window. Sixteen
// read-only boxes named as the chart's header boxes (txtPatient, txtId, ...),
// each right of its caption, in a frame laid out from one table
// (patientheader.cpp): each box with its caption and its place in each
// window's header, then each window's columns (the text a column shows whole
// and its share of the room left).
//
//   class frmCharge : public QWidget, public charges::PatientHeaderBoxes { ... };
//   fraHeader = new charges::PatientHeader(this, QStringLiteral("fraHeader"), charges::HeaderLayout::Charge, *this);
//
// The window derives from PatientHeaderBoxes, so the boxes are its own members
// (w.txtPatient). The chart's hand-over fills them by those names
// (chart::ApplyHandOver); the receivable window fills them from its own
// patient search.

#include <QGroupBox>
#include <QList>
#include <QString>

class QLineEdit;

namespace charges {

// The boxes of the header, named as the chart's.
struct PatientHeaderBoxes {
  QLineEdit *txtPatient = nullptr, *txtDoctor1 = nullptr, *txtDoctor2 = nullptr, *txtDoctor3 = nullptr,
            *txtId = nullptr, *txtPno = nullptr, *txtDateAdmitted = nullptr, *txtDateDischarged = nullptr,
            *txtDob = nullptr, *txtRoom = nullptr, *txtAge = nullptr, *txtSex = nullptr, *txtBloodType = nullptr,
            *txtStatus = nullptr, *txtAdiet = nullptr, *txtDiagnosis = nullptr;
};

// Whose header: each window lays the boxes out its own way.
enum class HeaderLayout {
  Charge,      // "Post Charges": five columns of three rows; the second attending doctor carried, not shown
  Assessment,  // both assessment windows: six columns, close together, the diagnosis over three
  Receivable,  // "Recievable Update": five columns of four rows
};

class PatientHeader : public QGroupBox {
 public:
  // Makes the boxes into `boxes`, in the window's order (the order focus
  // takes), and lays them out as the window's header.
  PatientHeader(QWidget* parent, const QString& objectName, HeaderLayout layout, PatientHeaderBoxes& boxes);

  // Empties every box.
  void Clear();

 private:
  QList<QLineEdit*> boxes_;
};

}  // namespace charges
