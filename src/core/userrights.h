#pragma once
// The rights editor, the user picker and the administrator password window.
// The editor saves the rights of the employee chosen, and only while the
// server still holds them as they were ticked when he was chosen: rights saved
// at another workstation meanwhile are not written over (the administrator is
// told who saved them and when, and her ticks stay).

#include <QDialog>

#include "core/storedrecord.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class CheckList;
class FlexGrid;
}  // namespace controls

// Search of nurse users shared by the editor and the picker.
class UserSearchPanel;

class frmUserRights : public QDialog {
  Q_OBJECT
 public:
  frmUserRights();

  QGroupBox* Frame1;
  QLineEdit* txtEmployeeID;
  QLineEdit* txtEmployee;
  QPushButton* cmdSearch;
  QGroupBox* fmeUsers;
  controls::FlexGrid* grdUsers;
  QGroupBox* Frame2;
  QCheckBox* chkSelectAll;
  controls::CheckList* lstRights;
  QPushButton* cmdSave;
  QPushButton* cmdClose;

  // The code of a list item: its last two characters, trimmed.
  static QString ItemCode(const QString& item);

  void cmdSearch_Click();
  void ChooseEmployee();
  void cmdSave_Click();

 private:
  void LoadRights();
  // Ticks the chosen employee's stored rights; false (reported) when they could not be read.
  bool LoadUserRights();
  // The employee chosen from the grid, and his rights as they were ticked from
  // the server: the save writes his, and only over those (typing in the
  // search box after the choice changes neither).
  QString chosen_;
  core::StoredRecord shown_;
};

class frmUser : public QDialog {
  Q_OBJECT
 public:
  frmUser();

  QLineEdit* txtEmployeeID;
  QLineEdit* txtEmployee;
  QPushButton* cmdSearch;
  QGroupBox* fmeUsers;
  controls::FlexGrid* grdUsers;
  QPushButton* cmdClose;

  void cmdSearch_Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void choose();
};

class frmAccessCode : public QDialog {
  Q_OBJECT
 public:
  frmAccessCode();
  QLineEdit* txtAccessCode;

 private:
  void txtAccessCode_Enter();
};

namespace core {
// Lays the users grid out and fills it from the station's nurse users matching `text`;
// true when someone was found.
bool SearchNurseUsers(controls::FlexGrid& grid, QGroupBox& frame, const QString& text);
// The rights text the editor saves for the ticked codes: each code followed by "|".
QString RightsTextOf(const QStringList& codes);
}  // namespace core
