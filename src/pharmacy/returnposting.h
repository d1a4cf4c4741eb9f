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

#include <QString>
#include <QVector>

namespace returns {

// One ready row of the entry, its cells as they stand.
struct PostingLine {
  QString ChargeSlip, Code, QtyIssued, QtyReturned, Amount;
};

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

// Posts the lines; the credit memo number they went under.
QString PostReturns(const Posting& posting, const QVector<PostingLine>& lines);

}  // namespace returns
