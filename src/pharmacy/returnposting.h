#pragma once
// The posting of a return: every line under one credit memo number, in one
// transaction. For each line the stock card takes the returned quantity back
// at the location (drug data component), the log-book line is marked
// with the station, the pharmacy or central supply gets its notice of the
// return, and the bill an adjustment line (with the reason on the stock
// card). Under the hospital's NoDirectReturnSupplies only the notices are
// written: the pharmacy or central supply posts the return itself.
//
// The number is drawn inside the transaction from the drug component's
// counter, passing over numbers some stock card line already carries, and
// the counter is advanced once; two stations posting at once therefore get
// two numbers. A failing statement rolls everything back (the counter too)
// and reaches the caller.
//
// What the window showed as left to return may be gone by the time it posts
// (another station returned the same items meanwhile). So the first thing
// inside the transaction reads again what remains of each line's issue on
// its charge slip; when any line asks for more, nothing is written and the
// posting comes back refused, naming those lines.

#include <QString>
#include <QStringList>
#include <QVector>

namespace returns {

// One ready row of the entry, its cells as they stand.
struct PostingLine {
  QString ChargeSlip, Code, QtyIssued, QtyReturned, Amount;
  int Line = 0;           // the entry row, as a refusal names it
  QString Description{};  // the item as the entry shows it
};

// The refusal of a line whose quantity returned is more than `remaining`
// (what its issue still holds): "line n (item): only m remain to be
// returned", the item by its description (its code when that is blank).
// "" when the line fits.
QString OverReturn(const PostingLine& line, double remaining);

struct Posting {
  bool csr = false;           // central supply ("CC", "21"); else the pharmacy ("PC", "20")
  bool noDirectReturn = false;
  // The window's hidden Save: pharmacy codes always, the notices' numbers as
  // typed, no log-book mark, no bill adjustment, no reason.
  bool hiddenSave = false;
  QString hospitalNumber, admission, doctor, room;
  QString user;        // the validated user, recorded on every line
  QString supervisor;  // the approving supervisor, "" when none was asked for
  QString reason;      // the reason typed in the validation
  QString station;
  // A posting tried before under this window's number first erases the memo
  // print lines of that user, admission and number.
  bool eraseBefore = false;
  QString eraseUser, eraseMemo;
};

struct PostOutcome {
  QString memo;         // the credit memo number the lines went under; "" when refused
  QStringList refused;  // OverReturn of each line that asks too much; then nothing was written
};

// Posts the lines, or refuses them all when one asks for more than remains.
PostOutcome PostReturns(const Posting& posting, const QVector<PostingLine>& lines);

}  // namespace returns
