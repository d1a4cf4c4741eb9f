#pragma once
// "Discharge Notice": the discharge notices that reached the recovery room,
// each marked cleared or not yet cleared. The nurse picks one with "&Select";
// the caller then reads Valid and IDNum and opens its clearance. While the
// list is open the main window's notice count is off; the window turns it on
// again when it unloads, whichever way it closes.
//
//   forms::ShowModal(forms::Form<frmDischargeNotice>::instance());   // loads as it is shown
//   if (frmDischargeNotice::Valid()) ShowClearance(frmDischargeNotice::IDNum());

#include <QPixmap>
#include <QString>

#include "discharge/modaldialog.h"

class QLabel;
class QPushButton;

namespace controls {
class ImageList;
class ListView;
}  // namespace controls

namespace discharge {
// The legend's and rows' pictures, drawn here: "open" (not cleared) and "clear".
QPixmap NoticePicture(const QString& key);
}  // namespace discharge

class frmDischargeNotice : public discharge::ModalDialog {
  Q_OBJECT
 public:
  frmDischargeNotice();

  // The choice, valid once the window has closed (and kept until it is opened
  // again): the admission number of the notice taken with "&Select" and True,
  // or empty and False.
  static const QString& IDNum() { return idNum_; }
  static bool Valid() { return valid_; }

  QLabel* Label1;
  controls::ListView* lvwRequest;
  controls::ImageList* imlStatus;
  QLabel* Label2;
  QLabel* imgClear;
  QLabel* Label3;
  QLabel* imgOpen;
  QLabel* Label4;
  QPushButton* cmdSelect;
  QPushButton* cmdClose;

  // Reads the notices afresh (the first showing does it).
  void Form_Load() override;
  void cmdSelect_Click();
  void cmdClose_Click();

 protected:
  void reject() override;
  void Form_Unload() override;

 private:
  inline static QString idNum_;
  inline static bool valid_ = false;
};
