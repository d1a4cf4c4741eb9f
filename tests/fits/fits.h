#pragma once
// Screens a nurse can read: every text a window shows must fit its control.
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
// The body runs inside a logged-in station (fits::Session: the demo supervisor,
// who holds every right, the chart's patient chosen with SelectPatient) with a
// main window of 1600x1000 around an MDI area. It returns the window to check:
// a top-level window is shown at its own size, an MDI child in the area. Every
// tab page of the window is checked in turn.

#include <QString>
#include <QStringList>
#include <QWidget>

class QTabWidget;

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

struct Registration {
  Registration(const char* name, Opener open);
};

// The texts of `window` and its visible controls that are wider (or taller)
// than their controls, one line each: "lblMeter: \"Loading Patient Records\" needs 180 px, has 150".
QStringList CutTexts(QWidget& window);

// Lets pending events and layouts run.
void Settle();

// Calls `visit` on `window` as it stands (tabs null, page -1), then on every
// page of every tab control on show, nested ones too. A page is shown without
// its tab control's change notice, so no loader or right test runs; each tab
// control is left on the page it had.
void VisitPages(QWidget& window, const std::function<void(QTabWidget* tabs, int page)>& visit);

// The fixture the openers run in.
class Session : public testsupport::LoggedInTest {
 public:
  // Makes `admission` the current patient as the patient list does (shared state and patient search component).
  void SelectPatient(const QString& admission);
  // The first field of the first row (empty when none).
  QString Text(const QString& sql, const QVariantList& values = {});
  void Exec(const QString& sql, const QVariantList& values = {});
  // The station's data folder.
  QString DataFolder() const { return station->folder(); }
  // The main window around the MDI area.
  QWidget* MainWindow() const { return main_; }
  // Runs `tidy` when the test ends, before the windows are unloaded (the last registered first).
  void AtEnd(std::function<void()> tidy) { atEnd_.push_back(std::move(tidy)); }
  using testsupport::LoggedInTest::script;

 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  QWidget* main_ = nullptr;
  std::vector<std::function<void()>> atEnd_;
};

}  // namespace fits

#define FITS_CONCAT2(a, b) a##b
#define FITS_CONCAT(a, b) FITS_CONCAT2(a, b)
// Registers the block that follows as the opener of window `name` (a name for the failure messages).
#define FITS_WINDOW(name)                                                                                     \
  static QWidget* FITS_CONCAT(fitsOpen_, name)(fits::Session & session);                                      \
  static const fits::Registration FITS_CONCAT(fitsRegistration_, name)(#name, &FITS_CONCAT(fitsOpen_, name)); \
  static QWidget* FITS_CONCAT(fitsOpen_, name)([[maybe_unused]] fits::Session & session)
