#pragma once
// Who performs an action: the user validation dialog, the supervisor dialog,
// the cancellation-remarks picker and the two-button message window.

#include <QDialog>
#include <QString>

#include "platform/controls/textarea.h"
#include "platform/forms/vb.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace controls {
class FlexGrid;
}

namespace core {

// The server's answer to an access check.
struct AccessCheck {
  enum Result { Accepted, Refused, Failed } result = Refused;
  QString name;     // "Lastname, FirstName MiddleName" when accepted
  QString failure;  // the server's message when the check itself failed
};
// Checks a user ID and access code for the recovery-room department on the
// server. The code is scrambled before it leaves, and neither form of it
// reaches the statement log; a code that cannot be scrambled
// (modEncryption::CanScramble) is refused without asking the server.
AccessCheck CheckUserAccess(const QString& userId, const QString& accessCode);

// "Unauthorized User for this department(RR-RECOVERY ROOM)"
QString UnauthorizedUserMessage();

// Adds a picked remark to a reason text: once, after ", " when the text is not empty.
QString AppendRemark(const QString& reasonText, const QString& remark);
// A reason as stored, on one line: every line break, tab, vertical tab and
// form feed (typed or pasted in) a blank, trimmed.
QString OneLineReason(const QString& text);

}  // namespace core

class frmTransaction_UserValidation : public QDialog {
  Q_OBJECT
 public:
  frmTransaction_UserValidation();
  // 0 posting; any other value shows the reason frame and takes the reason into
  // ValidationRemarks, which 1 (cancellation) requires when the hospital asks for
  // reasons. Back to 0 whenever the window closes.
  qint16 PostOrCancel() const { return postOrCancel_; }
  void setPostOrCancel(qint16 mode);

  QLineEdit* txtUserID;
  QLineEdit* txtAccessCode;
  QPushButton* cmdOK;
  QFrame* fraRemarks;
  controls::TextArea* txtRemarks;
  QToolButton* Command1;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void reject() override;

 private:
  void cmdOK_Click();
  void Command1_Click();
  void applyMode();
  QString reasonText() const;
  qint16 postOrCancel_ = 0;
};

class frmSupervisorAccessCode : public QDialog {
  Q_OBJECT
 public:
  frmSupervisorAccessCode();
  QLineEdit* txtUserID;
  QLineEdit* txtAccessCode;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // (0) "OK", (1) "Close"

 protected:
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void cmdOption_Click(int index);
};

class frmCMRemarks : public QDialog {
  Q_OBJECT
 public:
  frmCMRemarks();
  QString CMRemarks;
  QString CMRemarksID;
  QString SelectedRemarks() const { return selected_; }

  QLabel* lblDoctor;
  controls::FlexGrid* mshFlexCMRemarks;
  QToolButton* imgLegend;

  void LoadCMRemarks();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void choose();
  QString selected_;
};

class frmMessage : public QDialog {
  Q_OBJECT
 public:
  frmMessage();
  QLabel* lblMessage;
  QLabel* Image1;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // (0) "YES", (1) "NO"

 private:
  void cmdOption_Click(int index);
};
