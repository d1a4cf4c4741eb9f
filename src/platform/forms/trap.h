#pragma once
// The windows' one error trap: a handler that fails is ended and its error
// reported, never carried into the event loop.
//
//   forms::On(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
//   forms::On(grid, &controls::FlexGrid::RowColChange, this, [this] { RowEntry(); }, [this] { grid->setRedraw(true);
//   }); forms::Trapped([this] { Form_Load(); });   // a handler run directly (a load, a timer tick)
//
// The report is the system's error report (modGlobals::ShowErrorMessage):
// core installs it through SetErrorReport when its shared state is linked in,
// because this layer cannot see core. Before that, a bare message box with the
// error's text stands in.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace forms {

using ErrorReport = std::function<void(const std::exception& error)>;

// Replaces the error report; an empty function brings back the stand-in.
void SetErrorReport(ErrorReport report);
// Shows `error` through the installed report.
void ReportError(const std::exception& error);

// Runs `handler`; an error ends it, runs `onError` (to put the window back in
// order, say a grid's drawing) and is reported. True when the handler ran to
// its end.
template <class Handler, class OnError>
bool Trapped(Handler&& handler, OnError&& onError) {
  try {
    std::forward<Handler>(handler)();
    return true;
  } catch (const std::exception& e) {
    std::forward<OnError>(onError)();
    ReportError(e);
    return false;
  }
}

template <class Handler>
bool Trapped(Handler&& handler) {
  return Trapped(std::forward<Handler>(handler), [] {});
}

// Connects `signal` of `sender` to `handler`, trapped. The handler takes the
// signal's arguments (as a reference where the signal passes one, so a key
// handler may set KeyAscii to 0) or none.
template <class Sender, class Signal, class Handler, class OnError>
QMetaObject::Connection On(Sender* sender, Signal signal, const QObject* context, Handler handler, OnError onError) {
  return QObject::connect(sender, signal, context,
                          [handler = std::move(handler), onError = std::move(onError)](auto&&... args) {
                            Trapped(
                                [&] {
                                  if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                                    handler(std::forward<decltype(args)>(args)...);
                                  else
                                    handler();
                                },
                                onError);
                          });
}

template <class Sender, class Signal, class Handler>
QMetaObject::Connection On(Sender* sender, Signal signal, const QObject* context, Handler handler) {
  return On(sender, signal, context, std::move(handler), [] {});
}

}  // namespace forms
