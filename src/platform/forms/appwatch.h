#pragma once
// The platform's watchers of the whole program's events (her keys and clicks,
// windows coming on show), heard through one application event filter. Every
// event of the program passes the application's event filters, a window's
// opening by the thousand (paints, layouts, polishes, children added), and the
// toolkit's dispatch to each filter costs more than the filter's own look at
// the event's type: one filter that knows which types any watcher acts on
// lets the others pass at the cost of one.

#include <QEvent>
#include <initializer_list>

class QObject;

namespace forms::detail {

// `watcher`'s eventFilter hears every event of `types` that any object of the
// program is sent, and stops it by returning true, as an application event
// filter does: ahead of the watchers added before it, behind those added
// after it. The first watcher puts the one filter in place, where an
// application event filter installed at that moment would stand, and the
// watchers added later hear the events from that place: add together the
// watchers that would have been installed together. A watcher that is
// destroyed is heard no more.
void WatchApplication(QObject* watcher, std::initializer_list<QEvent::Type> types);

}  // namespace forms::detail
