// Every text of the discharge windows fits its control, on the demo station's
// notices and stays: captions, boxes, buttons, frames, the pickers and every
// cell and heading of the notice list.

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>

#include "discharge_fixture.h"
#include "platform/controls/listview.h"
#include "platform/controls/pickers.h"

namespace {

using dischargetest::DischargeTest;

// Removes every '&' before measuring, so shortcut markers in captions are not counted as drawn
// characters.
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// The controls of `window` whose text is wider than the room they have.
QStringList Unfit(QWidget& window) {
  // Collects one line per control that overflows; an empty result means everything fits.
  QStringList out;
  // Records a message only when the text needs strictly more than the room, so equal widths pass.
  // For example, need 121 and room 120 give "lblName <text>: needs 121, has 120", while need 120
  // gives nothing.
  auto check = [&out](const QWidget* w, const QString& what, int need, int room) {
    if (need > room) out << QStringLiteral("%1 %2: needs %3, has %4").arg(w->objectName(), what).arg(need).arg(room);
  };
  // Hidden, word-wrapping or empty labels are skipped. The room is the contents rectangle, which
  // leaves out the label's frame and margins.
  for (QLabel* l : window.findChildren<QLabel*>()) {
    if (!l->isVisible() || l->wordWrap() || l->text().isEmpty()) continue;
    check(l, l->text(), l->fontMetrics().horizontalAdvance(Plain(l->text())), l->contentsRect().width());
  }
  // Buttons, check boxes, group boxes and pickers are measured even when hidden, against the whole
  // widget width, with a fixed number of pixels added to the text width.
  for (QPushButton* b : window.findChildren<QPushButton*>())
    check(b, b->text(), b->fontMetrics().horizontalAdvance(Plain(b->text())) + 8, b->width());
  for (QCheckBox* c : window.findChildren<QCheckBox*>())
    check(c, c->text(), c->fontMetrics().horizontalAdvance(Plain(c->text())) + 20, c->width());
  for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
    // The line edit that belongs to a spin box is skipped, as are hidden boxes.
    if (!e->isVisible() || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
    // Typed text is measured as it stands, without removing ampersands, because it is not a
    // caption.
    check(e, e->text(), e->fontMetrics().horizontalAdvance(e->text()) + 8, e->width());
  }
  for (QGroupBox* g : window.findChildren<QGroupBox*>())
    check(g, g->title(), g->fontMetrics().horizontalAdvance(g->title()) + 8, g->width());
  for (controls::DatePicker* p : window.findChildren<controls::DatePicker*>())
    check(p, p->text(), p->fontMetrics().horizontalAdvance(p->text()) + 24, p->width());
  // Each heading and each cell of every list view is measured against the width of its column.
  for (controls::ListView* v : window.findChildren<controls::ListView*>()) {
    for (int c = 0; c < v->ColumnHeaderCount(); ++c) {
      check(v, v->ColumnHeaderText(c), v->header()->fontMetrics().horizontalAdvance(v->ColumnHeaderText(c)) + 8,
            v->columnWidth(c));
      for (int r = 0; r < v->ListItemCount(); ++r) {
        // Only column 0 cells also hold the icon, so its width plus 4 is added there. With a
        // 16-pixel icon and 100 pixels of text, the need is 100+16+4+6 = 126.
        const int icon = c == 0 ? v->iconSize().width() + 4 : 0;
        check(v, v->SubItem(r, c), v->fontMetrics().horizontalAdvance(v->SubItem(r, c)) + icon + 6, v->columnWidth(c));
      }
    }
    // The window shows every column, unless it spans the screen already (the list then scrolls).
    const int screen = window.screen()->availableGeometry().width();
    // Only a window narrower than the screen less 80 must show all its columns. On a 1920-wide
    // screen that means windows under 1840; wider ones may scroll the list.
    if (window.width() < screen - 80)
      check(v, QStringLiteral("columns"), v->header()->length(), v->viewport()->width());
  }
  return out;
}

// The fixture for the fit checks, with a helper that reads one value as text.
class FitsTest : public DischargeTest {
 protected:
  // Reads a single value through the fixture's value() and turns it into a string.
  QString first(const QString& sql) { return value(sql).toString(); }
};

TEST_F(FitsTest, EveryTextOfTheDischargeWindowsFitsItsControl) {
  // A patient with a long name and a nurse with a long one, beside the demo notices.
  exec(
      QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'VILLAFRANCA-DE LOS SANTOS', "
                     "FirstName = 'MARIA CONCEPCION', MiddleName = 'BUENAVENTURA' WHERE HospNum = "
                     "(SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '900101')"));
  // A notice with a long remark and a long nurse name, so the notice list gets wide cells.
  exec(
      QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                     "Remarks, DischargeNurse) VALUES ('900101', 'F', '2026-12-28 11:58:59', '2026-12-28 10:00:00', "
                     "'Home medicines and wound care explained to the daughter.', "
                     "'MAGSAYSAY-ESTRELLA, ANNA FRANCESCA')"));
  // The admission of a notice that has already been cleared, used to open the clearing window in
  // its cleared state.
  const QString cleared = first(QStringLiteral(
      "SELECT IDNUM FROM STATION..TBNURSEDISCHARGENOTICE WHERE ClearDate IS NOT NULL AND RECORDSTATUS IN ('F','P')"));
  // Without such a notice, the "cleared" case would open on an empty admission number.
  ASSERT_FALSE(cleared.isEmpty());

  // Each case pairs the label shown in the trace with the call that opens the window.
  struct Case {
    const char* window;
    std::function<void()> open;
  };
  // Four windows are checked; the clearing window is opened twice, once on an open notice and once
  // on a cleared one.
  const Case cases[] = {
      {"frmDischargeNotice", [] { discharge::ShowDischargeNotice(); }},
      {"frmClearPatient (open)", [] { discharge::ShowClearPatient(QStringLiteral("900101")); }},
      {"frmClearPatient (cleared)", [&] { discharge::ShowClearPatient(cleared); }},
      {"frmRRStay",
       [] {
         // The caption is long, so the stay window's title and header texts are tested at full
         // length.
         discharge::ShowRRStay(QStringLiteral("900101"),
                               QStringLiteral("Stay Time - VILLAFRANCA-DE LOS SANTOS, MARIA CONCEPCION BUENAVENTURA"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // The modal window's name is the label up to its first space: "frmClearPatient (open)" gives
    // "frmClearPatient".
    const QString name = QString::fromLatin1(c.window).section(QLatin1Char(' '), 0, 0);
    QStringList unfit;
    QSize size;
    // The handler is registered before the window opens, so it runs while the modal window is up.
    script().onModal(name, [&](QWidget& w) {
      // Lets pending layout and show events settle before anything is measured.
      QApplication::processEvents();
      unfit = Unfit(w);
      size = w.size();
      // Unloading closes the modal window, so c.open() returns.
      forms::Unload(&w);
    });
    c.open();
    // Comparing with an empty list prints every misfit when the check fails.
    EXPECT_EQ(unfit, QStringList());
    // Each window must also fit within 1600 by 1000.
    EXPECT_LE(size.width(), 1600);
    EXPECT_LE(size.height(), 1000);
  }
}

}  // namespace
