#pragma once
// The small window in which the user chooses a room when a room is asked for
// without a number: rooms with their class, station, rate and free beds.

#include <QDialog>
#include <QList>
#include <QString>

#include "components/patientsearch.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class RoomPickerWindow : public QDialog {
  Q_OBJECT

 public:
  explicit RoomPickerWindow(const QList<patientsearch::RoomChoice>& rooms, QWidget* parent = nullptr);
  // Shows the window modally; the chosen room number, empty when none was chosen.
  QString choose();
  QString SelectedRoom;

 private Q_SLOTS:
  void cmdOK_Click();
  void cmdCancel_Click();
  void txtSearch_Change();

 private:
  QLineEdit* txtSearch;
  QTableWidget* grdRooms;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QList<patientsearch::RoomChoice> rooms_;
};
