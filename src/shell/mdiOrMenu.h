#pragma once
// The program's main window: the multiple-document parent of every work
// window, and the start of the program. Its load handler refuses a second copy,
// logs the nurse in, fixes the station identity, creates and connects the
// suite's components and arms the start-up timer; its unload handler releases
// them again. It also carries the discharge watch (a blinking button and the
// character "genie") and the discharge-notice count (the character "merlin").
//
//   mdiOrMenu::SetStartOptions(options);
//   mdiOrMenu& w = forms::Form<mdiOrMenu>::instance();
//   if (w.Form_Load()) w.showMaximized();   // false: the program ends (the window unloaded itself)

#include <QDateTime>
#include <QLockFile>
#include <QMainWindow>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/forms/vb.h"

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QTimer;

namespace agent {
class Character;
class Characters;
}  // namespace agent

namespace controls {
class ProgressBar;
class StatusBar;
class ToolBar;
}  // namespace controls

namespace shell {

// The suite's name: at the head of the main window's caption and on the splash.
inline const QString kSuiteTitle = QStringLiteral("Brisa Tolvane");

// The program's version as major.minor.revision.
QString ProgramVersion();
// The previous-instance lock of a data folder: beside the folder, named from
// its canonical path, so that every spelling of the folder (a trailing slash,
// "..", a link) finds the same lock.
QString InstanceLockFile(const QString& dataFolder);
// The main window's caption for the station mode (the PACU name or the recovery room's).
QString MainWindowTitle(bool pacuName, const QString& version);

// The colour (&HBBGGRR) the discharge button takes at blink step 0..11: from
// light red to near black and back.
quint32 BlinkColour(int step);
// The step after `step` (11 goes back to 0).
int NextBlinkStep(int step);
// How many minute boundaries lie between two times (seconds do not count; a
// `to` before `from` gives a negative number); none when either is no time.
std::optional<qint64> MinuteBoundaries(const QDateTime& from, const QDateTime& to);
// "genie" speaks once the first patient's "Good Up To" lies this many minutes back.
constexpr qint64 kGenieMinutes = 20;

// Where a window goes when the display changes: narrowed to the work area's
// width (and moved to its left edge) when it is wider, then lowered to its
// height (and moved to its top) when it is taller.
QRect RefitToWorkArea(const QRect& window, const QRect& workArea);

}  // namespace shell

// Where the program finds what it needs at start-up.
struct StartOptions {
  QString programFolder;      // "Main Menu1.jpg"; empty: the program's folder
  QString characterFolder;    // "merlin.acs", "genie.acs"; empty: programFolder
  QString dataFolder;         // the embedded data folder the login uses when it names none
  bool dataFolderNamed = false;  // named at start (RRS_DATA_DIR): the login opens it, not the one it remembers
  QString loginSettingsFile;  // where the login remembers the user and server; empty: the program's settings
  QString instanceLockFile;   // held while the program runs; another copy finds it taken
};

class mdiOrMenu : public QMainWindow {
  Q_OBJECT

 public:
  mdiOrMenu();
  ~mdiOrMenu() override;

  static void SetStartOptions(const StartOptions& options);
  static const StartOptions& StartOptionsInUse();

  // The start-up. True when the nurse is logged in and the program goes on;
  // false when it ends (a second copy, no connection, a component that cannot
  // be created or connected, a failed server call): the window has then
  // unloaded itself and must not be used after the event loop runs again.
  bool Form_Load();

  // Event handlers, public so that tests drive them as the event loop would.
  void Timer1_Timer();
  void tmrChkDischarge_Timer();  // the discharge watch
  void tmrDischarge_Timer();     // the blink
  void tmrNotice_Timer();        // the discharge-notice count
  // The next charge slip number read again, so that slips drawn on other
  // workstations of the station show too.
  void tmrChargeSlip_Timer();
  void Form_Activate();
  void SysInfo1_DisplayChanged();
  void cmdDischarge_Click();
  void Agent1_DblClick(const QString& characterName);
  void mnuOpen_Click();
  void mnuExitApps_Click();
  void mnuListDischargeNotice_Click();
  // The radiology examination inquiries (frmXray) of the current patient, one
  // per section; no menu item, button or other code runs them.
  void mnuXrayInquiry_Click();
  void mnuUltrasoundInquiry_Click();
  void mnuCTInquiry_Click();

  // The characters by name; null while not loaded.
  agent::Character* Merlin() const;
  agent::Character* Genie() const;
  // Whether the discharge button is on show (it sits on the toolbar).
  bool DischargeButtonShown() const;

  // Controls.
  QMdiArea* mdiArea = nullptr;
  // Where the assistant characters stand: a strip at the right of the work
  // area, beside the MDI area. The characters are part of this window there,
  // so any other window of the program comes over them. The strip is on show
  // only while a character is; otherwise the MDI area has the whole width.
  QFrame* fraCharacters = nullptr;
  controls::StatusBar* StbEr = nullptr;
  controls::ToolBar* Toolbar1 = nullptr;
  QWidget* Picture2 = nullptr;
  forms::ControlArray<QLabel> lblCS{QStringLiteral("lblCS")};  // (0) the caption, (1) the number
  QPushButton* cmdDischarge = nullptr;
  controls::ProgressBar* ProgressBar1 = nullptr;
  agent::Characters* Agent1 = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* tmrChkDischarge = nullptr;
  QTimer* tmrDischarge = nullptr;
  QTimer* tmrNotice = nullptr;
  QTimer* tmrChargeSlip = nullptr;
  QAction* mnuOpen = nullptr;
  QAction* mnuStayLogbook = nullptr;
  QAction* mnuListDischargeNotice = nullptr;
  QAction* mnuExitApps = nullptr;
  QMenu* mnuWindow = nullptr;

  // The index of the next blink colour; kept when the blink stops.
  int BlinkStep = 0;
  // Whether the background picture was found at start-up.
  bool BackgroundLoaded() const { return !background_.isNull(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The characters' strip: laid out at once as it comes and goes, its characters placed as it resizes.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct StartupEnded {};

  void buildMenus();
  void buildToolbar();
  void buildStatusBar();
  void fillWindowMenu();
  void Form_Unload();
  // Ends a start-up that cannot go on: the window unloads, which runs the shutdown.
  void endStartUp();
  bool takeInstanceLock();
  bool loadCharacter(const QString& name, const QString& fileName);
  // Stands the loaded characters on fraCharacters, one above the other.
  void placeCharacters();
  void AnnounceNotice();
  void runDischargeWatch();
  void refreshCurrentAdmission();
  // Creates a component by class identifier; when it cannot be created the
  // nurse is told and the start-up ends (throws StartupEnded).
  template <class T>
  std::shared_ptr<T> CreateComponent(const QString& classId);
  void createComponents();
  void connectComponents();

  QPixmap background_;
  std::unique_ptr<QLockFile> instanceLock_;
  bool shutDown_ = false;
  QAction* cmdDischargeAction_ = nullptr;
};
