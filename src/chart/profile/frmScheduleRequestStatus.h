#pragma once
// "List of Request Entered": the operating-room schedule requests of this
// station, newest first, with what became of them (pending, confirmed,
// revoked), and the revocation of a request that is neither confirmed nor
// revoked. The schedule tab's "List of Requests Entered" shows it modally,
// loaded anew each time.
//
// Revoke acts on the request the nurse chose in the list (controls::ChosenRow):
// a click on it or the arrow keys standing on it turn Revoke on; the list as
// it is read (at opening, after a revocation or a refusal) shows none chosen
// and Revoke off.

#include <QDialog>
#include <QString>

#include "platform/forms/vb.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace controls {
class ChosenRow;
class FlexGrid;
}  // namespace controls

class frmScheduleRequestStatus : public QDialog {
  Q_OBJECT
 public:
  frmScheduleRequestStatus();

  QGroupBox* fraPendingRequest;
  controls::FlexGrid* mshflexPending;
  forms::ControlArray<QPushButton> cmdPending{QStringLiteral("cmdPending")};  // (1) "Revoke", (2) "Exit"
  QLabel* lbl1;
  QLabel* lblRecNum;
  QLabel* lblInstructions;
  QLabel* imgMaouse;

  // Lays the list out and fills it with the station's requests; none chosen, Revoke disabled.
  void Form_Load();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void cmdPending_Click(int Index);
  void mshflexPending_EnterCell();
  void revoke();

  // The request she chose: what Revoke takes.
  controls::ChosenRow* chosen_;
};

namespace chart {

// The grid columns the window relies on: the request's two identities (sent
// to the revoke in this order) and its status.
inline constexpr int kRequestNumberColumn = 6;
inline constexpr int kRequestAdmissionColumn = 7;
inline constexpr int kRequestStatusColumn = 8;

// Why a request's status refuses a revoke: the notice to show, or an empty
// text when it may be revoked ("Confirmed" and "Revoked" refuse, compared
// exactly after trimming).
QString RevokeRefusal(const QString& status);

// The row counter: "<row>  out of  <rows less the heading>".
QString RequestCounterText(int row, int rows);

// Shows the list of requests modally, loaded anew.
void ShowScheduleRequestList();

}  // namespace chart
