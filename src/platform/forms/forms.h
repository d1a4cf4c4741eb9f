#pragma once
// Windows as the program uses them: every window class has one instance,
// loaded (created hidden) on first access and destroyed when it is unloaded;
// windows are shown modally, modelessly or as MDI children of the main window.
//
//   frmSearch& w = forms::Form<frmSearch>::instance();   // loads it when needed
//   w.txtSearch0->setText(...);
//   forms::ShowMdiChild(&w);
//   forms::Form<frmSearch>::unload();                     // the next access makes a new one
//
// Closing a loaded window (its close box, close(), Unload) unloads it: the
// window's own closeEvent may refuse by ignoring the event, as a window that
// asks "save changes?" does.
//
// A window shown by ShowMdiChild, ShowModeless or ShowModal hands the nurse
// back to the window it was opened from when it closes (activation.h), and
// its buttons take Enter as the platform's did (keys.h, InstallPlatformKeys).
// Between the windows inside the main window she goes as on that platform
// (switching.h: Ctrl+Tab, Ctrl+F6, minimising, the Window menu).

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <stdexcept>

class QMdiArea;

namespace forms {

// The main window's MDI area; ShowMdiChild places windows in it.
void SetMdiArea(QMdiArea* area);
QMdiArea* MdiArea();

// The window that UnloadAllForms leaves loaded. Defaults to the MDI area's window.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// The application's title: message boxes without a title of their own carry it.
void SetAppTitle(const QString& title);
QString AppTitle();

// Shows `window` modelessly: inside the main window's MDI area when one is set
// (its frame made no larger than the area, as far as its minimum size allows,
// and placed inside it), otherwise as a top-level window.
void ShowMdiChild(QWidget* window);
// Shows `window` as a top-level window and brings it to the front.
void ShowModeless(QWidget& window);
// Shows `window` modally and returns when it is hidden, closed or destroyed; the
// result of a QDialog, else 0. This is the program's only nested event loop;
// while a test script runs, the script's handler for the window runs instead.
// At every showing the window stands centred over the window that opened it,
// or on the screen where it was made to stand there (widgets.h, CenterDialog).
int ShowModal(QWidget& window);

// Closes and destroys `window` (the MDI frame around it too). False when the
// window's close handler refused. The object itself goes on the next pass of
// the event loop (FlushUnloaded() forces that).
bool Unload(QWidget* window);
// Unloads every loaded Form window, the last loaded first, leaving the main
// window; a window that refuses or fails is passed over.
void UnloadAllForms();
// Loaded Form windows in the order they were loaded.
QList<QWidget*> LoadedForms();
// Destroys the windows unloaded since the event loop last ran (tests call it).
void FlushUnloaded();

// Memory freed is kept for the program's next use rather than given back to
// the system: a list of thousands of rows is rebuilt at each search, and
// memory given back is paid for again, page by page, by whatever comes next.
// Called once at start, before the windows.
void KeepFreedMemory();

namespace detail {
using DetachFn = void (*)();
// Records a newly loaded window; `detach` forgets the Form's pointer to it.
void RegisterForm(QWidget* window, DetachFn detach);
}  // namespace detail

// One instance of T per program. T is a QWidget (window) class with a default constructor.
template <class T>
class Form {
 public:
  // The loaded window; the first access (and the first after an unload) creates it, hidden.
  static T& instance() {
    if (!window_) {
      if (constructing_) throw std::logic_error("a window's constructor reached its own Form<>::instance()");
      constructing_ = true;
      T* w = nullptr;
      try {
        w = new T();
      } catch (...) {
        constructing_ = false;
        throw;
      }
      constructing_ = false;
      window_ = w;
      detail::RegisterForm(w, &Form<T>::detach);
    }
    return *window_;
  }
  static bool isLoaded() { return window_ != nullptr; }
  // The loaded window, or nullptr.
  static T* loaded() { return window_; }
  // Unloads the window; true when it is gone (or was not loaded).
  static bool unload() { return window_ ? Unload(window_) : true; }

 private:
  static void detach() { window_ = nullptr; }
  inline static T* window_ = nullptr;
  inline static bool constructing_ = false;
};

}  // namespace forms
