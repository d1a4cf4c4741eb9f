#pragma once
// "Post New Diet": the chart's window for changing its patient's diet. It
// shows the admission's diet as stored when it opens (not the chart header's,
// which may be hours old), with its code and remarks, and posts a diet picked
// from the diet list (or the stored one again, with new remarks or an extra
// meal) after the user validation. The chart opens it modally and re-reads
// its diet name afterwards:
//
//   frmPostDiet& w = forms::Form<frmPostDiet>::instance();
//   w.Chart = &chart;           // admission, hospital number and diet name come from its header
//   forms::ShowModal(w);        // loads as it is shown
//   forms::Form<frmPostDiet>::unload();
//
// The diet and the station's log of the change are written in one
// transaction; a failure writes neither and leaves the window as it was,
// for a retry. A diet changed at another workstation since the window showed
// it is not posted over: the save names the diet now ordered and shows it as
// the old diet, keeping the nurse's new diet and remarks. The window drops
// the apostrophe typed into any of its boxes.

#include <QPointer>
#include <QString>

#include "core/storedrecord.h"
#include "discharge/modaldialog.h"
#include "platform/forms/vb.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class frmFinal;

namespace discharge {

// The station log's text of a diet change: old and new diet and remarks, as
// shown and typed.
QString DietLogText(const QString& oldDiet, const QString& oldRemarks, const QString& newDiet,
                    const QString& newRemarks);

}  // namespace discharge

class frmPostDiet : public discharge::ModalDialog {
  Q_OBJECT
 public:
  frmPostDiet();

  // The chart whose patient's diet is posted; set before the window is shown.
  QPointer<frmFinal> Chart;

  QLineEdit* txtOldDiet;
  QLineEdit* txtNewDiet;
  QPushButton* cmdSearchDiet;
  QLineEdit* txtDietCode;  // hidden
  QPlainTextEdit* txtRemarks;
  QCheckBox* chkExtraMeal;
  // (0) "Save New diet", (1) "Cancel".
  forms::ControlArray<QPushButton> Command1{QStringLiteral("Command1")};

  // The remarks as loaded (as stored again after a refusal), for the log.
  QString OldRemarks;
  // "Y" when an extra meal was ticked at the last save, else empty.
  QString ExtraMealFlag;

  // Event handlers, as the window's controls run them.
  void Form_Load() override;
  void cmdSearchDiet_Click();
  void Command1_Click(int Index);

 private:
  // Reads the admission's stored diet into the code and remarks; false when
  // the admission has no row of diet and flags.
  bool LoadCurrentDiet();
  // The old diet's name, code and remarks as stored now.
  void ShowStoredDiet();
  // The diet list from `text`; a pick fills the new diet, its code and remarks.
  void SearchDiet(const QString& text);
  void SaveNewDiet();
  QString admissionNumber() const;

  // The diet as the window showed it: the save posts over it.
  core::StoredRecord shown_;
};
