#pragma once
// Screens a nurse can read: every window fits the screen's work area, every
// control lies within its window, and every text a window shows fits its control.
//
// Each built window registers how to open it on the demo station, one file per
// window under windows/ (the folder is globbed, so a new window adds a file and
// touches nothing shared):
//
//   // windows/frmInfo.cpp
//   #include "fits/fits.h"
//   FITS_WINDOW(frmInfo) {
//     ...                                        // make the state the window shows
//     return &forms::Form<frmInfo>::instance();  // the window to check; fits shows it
//   }
//
// A window that lists what a patient or the station holds is registered in
// its empty state as well (FITS_STATE(<window>_Empty): a patient with no
// lines, a station list with none), and a window with a note it shows for
// some lines only in the state that shows it too
// (FITS_STATE(frmAdministeredMeds_NotIssued)): a banner or note that shows
// only then takes room the window already has, beside merlin too.
//
// The body runs inside a logged-in station (fits::Session: the demo supervisor,
// who holds every right, the chart's patient chosen with SelectPatient) with the
// program's main window around its MDI area. It returns the window to check:
// a top-level window is shown at its own size, an MDI child in the area. Every
// tab page of the window is checked in turn.
//
// A window the program makes, shows modally and destroys within one call (a
// component's pick list) is checked while it is on show, through Modal:
//
//   FITS_WINDOW(frmDrugList) {
//     return session.Modal("frmDrugList", [] { drugs.ShowList("para", false); });
//   }
//
// The screens. Every window is checked on two screens, one test run each
// (RRS_FITS_SCREEN names the screen; CTest runs both):
//   1366x768  the smallest screen in use, a laptop's, and the default;
//   1600x1000 the nurses' station.
// What a window may use of a screen is its work area: the screen less a 40 px
// taskbar at its foot (1366x728, 1600x960). The offscreen platform knows no
// taskbar, so its screen is configured at the size of the work area
// (screen-<size>.json): there, as on the desktop, a window that centres
// itself or grows to its screen sees the work area. The platform draws no
// frame either (windowFrameMargins off), so the check counts the frame a
// desktop puts around a top-level window itself: a 30 px title bar and 4 px
// borders at the sides and foot (kTitleBar, kBorder; as forms::FrameMargins
// assumes before a window manager has framed the window). So:
//   - a top-level window's frame (its client area and that frame) fits the
//     work area; one the program placed (moved) lies wholly inside it. Where
//     the window manager places it is the window manager's business, and so
//     is a maximised window's size: its least size (and title bar) fits.
//     Restored, a maximised window comes back where and as large as the
//     program had it before: that frame lies wholly inside (RestoredCuts).
//   - the main window is maximised: its client area is the work area less the
//     title bar, and in it the menu bar, toolbar and status bar leave the MDI
//     area (about 1366x600 at 1366x768; the characters' strip at the right
//     takes room only while a character shows). An MDI child's frame fits
//     that area and lies inside it, and the area shows no scroll bar: every
//     window in it is whole in sight. With RRS_FITS_CHARACTER=merlin (a run of
//     its own on the laptop) merlin comes on show once each window is open,
//     and his strip narrows the area under it: the same holds beside him.
//   - a control lies wholly inside its parent (so inside its window), unless
//     it is content scrolled inside a scroll area: a grid or form wider than
//     its window scrolls inside itself.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTabWidget;
namespace agent {
class Character;
}

#include <functional>
#include <ostream>
#include <vector>

#include "support/windows.h"

namespace fits {

class Session;
using Opener = std::function<QWidget*(Session& session)>;

struct Entry {
  QString name;
  Opener open;
};
inline void PrintTo(const Entry& entry, std::ostream* os) { *os << entry.name.toStdString(); }
// Every registered window, in name order.
std::vector<Entry> Entries();
// The entries that show a window of their own: every one but those that
// show one more content in a window another entry shows already (a report
// template in the viewer, a window's empty state). What a window does (its
// keys, where it stands) is checked once per window; what it shows, on every
// entry.
std::vector<Entry> WindowEntries();

// What an entry is for: a window of the program, or one more content or
// state of a window that another entry shows.
enum class Shows { Window, Content };

struct Registration {
  Registration(const char* name, Opener open, Shows shows = Shows::Window);
};

// The frame a desktop puts around a top-level window (see above).
constexpr int kTitleBar = 30;
constexpr int kBorder = 4;

// The screen of this run: RRS_FITS_SCREEN ("1366x768", the default, or
// "1600x1000"), and its work area.
QSize ScreenSize();
QSize WorkArea();
// Puts the offscreen platform (where no other platform is named) on the
// screen of this run. Called before the QApplication is made.
void UseScreen();

// The texts of `window` and its visible controls that are wider (or taller)
// than their controls, one line each: "lblMeter: \"Loading Patient Records\" needs 180 px, has 150".
// Also cut:
//   - a window whose frame is larger than the work area (or an MDI child's
//     than the MDI area), one placed partly off it, a scroll bar in the MDI
//     area around an MDI child, a control lying outside its parent;
//   - controls of one parent lying over one another (save a panel floated
//     over them for a moment, forms::FloatOver, and a notice over an empty
//     list);
//   - a list whose columns run past its right edge in a window narrower than
//     the work area; a grid column past the grid's right edge where the
//     columns up to it would fit, each as wide as its texts;
//   - a list box item wider than the list (or taller than its row where the
//     list wraps), a scroll bar across a list box, and columns laid out with
//     runs of blanks in a list box whose type does not line them up;
//   - in a schedule's day view, rooms that do not fit across it, a room's
//     name wider than its column and a case's text that does not fit its block;
//   - a sunken or raised box whose light or dark sides have the colour of
//     its face (it looks cut open);
//   - in the report viewer, a page wider than the viewer at its zoom, and a
//     text of the report that prints shortened or runs into another on its
//     line (windows/station_reports.cpp shows every report with the longest
//     values the station draws).
QStringList CutTexts(QWidget& window);
// The window as the nurse meets it once she restores it: a window shown
// maximised (a top-level window, or an MDI child in its area) is restored,
// checked and maximised again. Restored, its frame, title bar included, fits
// the work area and lies inside it (an MDI child's, the MDI area): a window
// manager restores a window to where and how large the program had it before
// it was first shown maximised. Nothing for a window not shown maximised
// (CutTexts checks it as it stands).
QStringList RestoredCuts(QWidget& window);
// CutTexts on every tab page of the window (see VisitPages), each cut once.
QStringList CutsOnEveryPage(QWidget& window);

// Lets pending events and layouts run.
void Settle();

// Calls `visit` on `window` as it stands (tabs null, page -1), then on every
// page of every tab control on show, nested ones too. A page is shown without
// its tab control's change notice, so no loader or right test runs; each tab
// control is left on the page it had.
void VisitPages(QWidget& window, const std::function<void(QTabWidget* tabs, int page)>& visit);

// Opens `entry` in `session` and calls `inspect` on every window it opens, on
// show and settled: the window the opener returns, or each modal window it
// checked through Session::Modal, then each message box the opening showed
// (the script answers them unseen; each is made and shown as the program
// shows it, forms::MakeMsgBox, so its title is measured too). Returns how
// many windows were inspected (0: the window did not open).
int Inspect(const Entry& entry, Session& session, const std::function<void(QWidget& window)>& inspect);

// The fixture the openers run in.
class Session : public testsupport::LoggedInTest {
 public:
  // Runs `show`, which shows the modal window named `name` (through
  // forms::ShowModal); while it is on show, `prepare` runs on it (the state to
  // check: a search typed, a row chosen), the window is inspected, and it then
  // closes as Esc would, so `show` returns. An opener returns what this
  // returns (no window left to check). A window of that name that never shows
  // fails the test.
  QWidget* Modal(const QString& name, const std::function<void()>& show,
                 const std::function<void(QWidget& window)>& prepare = {});
  // Makes `admission` the current patient as the patient list does (shared state and patient search component).
  void SelectPatient(const QString& admission);
  // The first field of the first row (empty when none).
  QString Text(const QString& sql, const QVariantList& values = {});
  void Exec(const QString& sql, const QVariantList& values = {});
  // The station's data folder.
  QString DataFolder() const { return station->folder(); }
  // The main window around the MDI area.
  QWidget* MainWindow() const { return main_.data(); }
  // Runs `tidy` when the test ends, before the windows are unloaded (the last registered first).
  void AtEnd(std::function<void()> tidy) { atEnd_.push_back(std::move(tidy)); }
  using testsupport::LoggedInTest::script;

 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  friend int Inspect(const Entry&, Session&, const std::function<void(QWidget&)>&);
  void inspect(QWidget& window);
  QPointer<QWidget> main_;
  // The character shown beside the windows checked (RRS_FITS_CHARACTER); null for none.
  QPointer<agent::Character> character_;
  std::vector<std::function<void()>> atEnd_;
  std::function<void(QWidget&)> inspect_;
  int inspected_ = 0;
};

}  // namespace fits

#define FITS_CONCAT2(a, b) a##b
#define FITS_CONCAT(a, b) FITS_CONCAT2(a, b)
#define FITS_REGISTER(name, shows)                                                                                   \
  static QWidget* FITS_CONCAT(fitsOpen_, name)(fits::Session & session);                                             \
  static const fits::Registration FITS_CONCAT(fitsRegistration_, name)(#name, &FITS_CONCAT(fitsOpen_, name), shows); \
  static QWidget* FITS_CONCAT(fitsOpen_, name)([[maybe_unused]] fits::Session & session)
// Registers the block that follows as the opener of window `name` (a name for the failure messages).
#define FITS_WINDOW(name) FITS_REGISTER(name, fits::Shows::Window)
// Registers the block that follows as the opener of one more state of a
// window another entry shows already (its empty state): what it shows is
// checked, what the window does is its other entry's.
#define FITS_STATE(name) FITS_REGISTER(name, fits::Shows::Content)
