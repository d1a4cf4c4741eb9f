/*
 * Implements a recordset-style database layer over a Backend. Connection runs statements and
 * stored procedures and counts nested transaction levels. It also records when the server or an
 * inner rollback has ended the transaction, so that later statements and the final commit are
 * refused. Transaction is the scope guard around BeginTrans, CommitTrans and RollbackTrans. Every
 * statement passes through StatementLog, which masks registered secrets and trims old entries, and
 * through a check that stops non-finite numbers before the backend sees them. Recordset walks a
 * shared ResultSet with a cursor, and Field reads and edits its current row. Update writes those
 * edits back to a single source table, keyed by the values first read.
 */
#include "platform/ado/ado.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace ado {

// Keeps the statement and database beside the message, so the failing statement travels with the
// error.
Error::Error(ErrorKind kind, const QString& message, const QString& statement, const QString& database)
    : platform::Error(message), kind_(kind), statement_(statement), database_(database) {}

// --- StatementLog ------------------------------------------------------------

void StatementLog::add(const QString& text) {
  // A disabled log stores nothing and does no masking.
  if (!enabled) return;
  // The text is masked before it is measured, so the cap applies to the masked text.
  QString entry = mask(text);
  // An entry 50 characters over the cap keeps its first kMaxEntryChars characters plus " ... (50
  // more characters)". The suffix is counted in chars_, so a stored entry can exceed the cap by
  // the suffix's length.
  if (entry.size() > kMaxEntryChars) {
    const qsizetype more = entry.size() - kMaxEntryChars;
    entry.truncate(kMaxEntryChars);
    entry += QStringLiteral(" ... (%1 more characters)").arg(more);
  }
  chars_ += entry.size();
  entries_.append(std::move(entry));
  if (entries_.size() > kMaxEntries || chars_ > kMaxChars) {
    // Down to nine tenths at once, so the front is not cut for every statement.
    const qsizetype extraEntries = entries_.size() - qsizetype(kMaxEntries) * 9 / 10;
    const qsizetype extraChars = chars_ - kMaxChars * 9 / 10;
    qsizetype drop = 0, freed = 0;
    while (drop < entries_.size() - 1 && (drop < extraEntries || freed < extraChars)) freed += entries_[drop++].size();
    entries_.remove(0, drop);
    // Reduced by exactly what was dropped, so chars_ stays the sum of the stored entries' sizes.
    chars_ -= freed;
  }
}

QString StatementLog::mask(const QString& text) const {
  QString t = text;
  // Each registered secret becomes five asterisks, whatever its length, so the mask does not
  // reveal its size.
  for (const QString& s : secrets_) {
    if (s.isEmpty()) continue;
    // Quote() doubles apostrophes, so a secret holding one reaches the text doubled.
    if (s.contains(QLatin1Char('\''))) {
      QString quoted = s;
      quoted.replace(QLatin1Char('\''), QLatin1String("''"));
      // The doubled form is masked as well as the plain one, since statements built with Quote
      // carry it.
      t.replace(quoted, QStringLiteral("*****"));
    }
    t.replace(s, QStringLiteral("*****"));
  }
  return t;
}

// Empty secrets are never registered, so mask never has to replace an empty text.
void StatementLog::addSecret(const QString& secret) {
  if (!secret.isEmpty()) secrets_.append(secret);
}

// removeOne drops a single registration, so a secret added twice stays masked until it is removed
// twice.
void StatementLog::removeSecret(const QString& secret) { secrets_.removeOne(secret); }

// --- Connection --------------------------------------------------------------

Connection::Connection(std::unique_ptr<Backend> backend) { Open(std::move(backend)); }

// An open transaction is rolled back at destruction. The rollback's errors are swallowed, because
// a destructor must not throw.
Connection::~Connection() {
  if (backend_ && transactionLevel_ > 0) {
    try {
      backend_->rollback();
    } catch (...) {
    }
  }
}

// A new backend starts at level 0 with no abort reason, and the stored command timeout is applied
// to it.
void Connection::Open(std::unique_ptr<Backend> backend) {
  backend_ = std::move(backend);
  transactionLevel_ = 0;
  aborted_.clear();
  if (backend_) backend_->setTimeout(commandTimeout_);
}

// Rolls back an open transaction before releasing the backend. The level and reason are reset even
// when that rollback fails.
void Connection::Close() {
  if (backend_ && transactionLevel_ > 0) {
    try {
      backend_->rollback();
    } catch (...) {
    }
  }
  transactionLevel_ = 0;
  aborted_.clear();
  backend_.reset();
}

// Every entry point calls this first. A closed connection throws the closed-object message, naming
// the statement.
Backend& Connection::requireOpen(const QString& statement) const {
  if (!backend_)
    throw Error(ErrorKind::Connection, QStringLiteral("Operation is not allowed when the object is closed."),
                statement);
  return *backend_;
}

// Returns an empty mark when the connection is closed or inside a transaction, so a mark is only
// taken outside one.
QByteArray Connection::DataMark() {
  if (!backend_ || transactionLevel_ > 0) return {};
  return backend_->dataMark();
}

// Stored for a backend opened later, and applied at once to the current one.
void Connection::setCommandTimeout(int seconds) {
  commandTimeout_ = seconds;
  if (backend_) backend_->setTimeout(seconds);
}

// An error's message and statement may end up on screen: secrets are masked
// there as in the log.
static Error masked(const Error& e, const StatementLog& log) {
  // Masks both texts; the database name is passed through unchanged.
  return Error(e.kind(), log.mask(e.message()), log.mask(e.statement()), e.database());
}

// After a rollback inside the transaction, a statement would run on its own
// and be saved while the rest of the transaction is gone.
void Connection::refuseWhileAborted(const QString& statement) const {
  // Once the transaction is marked aborted, every statement until the outermost level ends throws
  // instead of reaching the server.
  if (transactionLevel_ > 0 && !aborted_.isEmpty())
    throw Error(ErrorKind::General,
                log_.mask(QStringLiteral("The transaction was rolled back (%1), so this statement was not run; end the "
                                         "transaction first.")
                              .arg(aborted_)),
                log_.mask(statement));
}

void Connection::noticeServerEnd(const Backend& b, const QString& why) {
  // Marks the transaction aborted when this connection still counts a level but the backend
  // reports no transaction. Only the first reason is kept.
  if (transactionLevel_ > 0 && aborted_.isEmpty() && b.transactionState() == 0)
    aborted_ = why.isEmpty() ? QStringLiteral("the server ended it") : why;
}

// No literal stands for a number that is not finite, and any number written
// in its place (an infinite amount as 0) would be stored as if it were the value.
static Error notFinite(double value) {
  // Used by Number, by refuseUnwritable, and through Literal by the rendering of statements.
  return Error(ErrorKind::Conversion,
               QStringLiteral("The number %1 is not finite, so it cannot be sent to the server.").arg(value));
}

// Refuses a value that no literal stands for, as Literal does.
static void refuseUnwritable(const QVariantList& values) {
  // Every value of every statement passes here: each is read where it lies,
  // its type from the value itself (typeId() is a call of its own), and a
  // null number holds 0, which is finite.
  for (const QVariant& v : values) {
    // Only Double and Float values can be non-finite; integers, text and nulls pass untouched.
    switch (v.data_ptr().type().id()) {
      case QMetaType::Double:
        if (const double d = *static_cast<const double*>(v.constData()); !std::isfinite(d)) throw notFinite(d);
        break;
      case QMetaType::Float:
        if (const float f = *static_cast<const float*>(v.constData()); !std::isfinite(f)) throw notFinite(f);
        break;
      default:
        break;
    }
  }
}

// The statement sent, into the log with its values rendered while the log is
// on (the rendering costs more than the server's work on a bound statement,
// so it is not done for a log that is off). Either way a value that no
// literal stands for (a number that is not finite) stops the statement here,
// before the server sees it, bound or not; the error then names the statement.
template <class Render>
static void logSent(StatementLog& log, const QString& statement, const QVariantList& values, const Render& render) {
  try {
    // With the log on, the rendering goes through Literal and Number, which refuse a non-finite
    // value in the same way.
    if (log.enabled)
      log.add(render());
    else
      refuseUnwritable(values);
  } catch (const Error& e) {
    // Rethrown with the masked statement that was sent, not the rendered text, as the error's
    // statement.
    throw Error(e.kind(), e.message(), log.mask(statement));
  }
}

// The order is: open check, abort check, log or value check, then the backend. A refused statement
// therefore never reaches the server.
ExecResult Connection::run(const QString& sql, const QVariantList& params) {
  Backend& b = requireOpen(sql);
  refuseWhileAborted(sql);
  logSent(log_, sql, params, [&] { return params.isEmpty() ? sql : RenderWithParams(sql, params); });
  try {
    ExecResult r = b.execute(sql, params);
    // Checked after success as well as after failure. Whenever the backend reports no transaction
    // while the level is above zero, later statements are refused.
    noticeServerEnd(b, {});
    return r;
  } catch (const Error& e) {
    // The failure's message is masked before it becomes the abort reason, because that reason is
    // repeated in later errors.
    noticeServerEnd(b, log_.mask(e.message()));
    throw masked(e, log_);
  }
}

ExecResult Connection::runProcedure(const QString& name, std::vector<Parameter>& params) {
  Backend& b = requireOpen(name);
  refuseWhileAborted(name);
  QVariantList values;
  for (const Parameter& p : params) {
    // The return-value parameter is output only, so it is neither logged nor checked.
    if (p.Direction != adParamReturnValue) values.append(p.Value);
  }
  logSent(log_, name, values, [&] { return ProcCall(name, values); });
  try {
    // The parameters go by reference, so the backend can write output values back into them.
    ExecResult r = b.callProcedure(name, params);
    noticeServerEnd(b, {});
    return r;
  } catch (const Error& e) {
    noticeServerEnd(b, log_.mask(e.message()));
    throw masked(e, log_);
  }
}

namespace {

// The memory of the last record sets freed, kept for the next ones (per
// thread): every statement gives one, a closed one when it brings no rows,
// and the system's allocator took as long to hand out and take back its
// block as a bound INSERT spends outside SQLite on all else.
template <class T>
struct KeptBlocks {
  using value_type = T;
  // The default and converting constructors carry no state, so any two instances are
  // interchangeable.
  KeptBlocks() = default;
  template <class U>
  KeptBlocks(const KeptBlocks<U>&) noexcept {}
  T* allocate(std::size_t n) {
    // Only single-object requests use the cache, as allocate_shared makes them. Requests for
    // arrays, and any request after the thread's cache is gone, go straight to std::allocator.
    if (n == 1 && !gone) {
      Kept& kept = blocks();
      // Blocks are reused last in, first out.
      if (kept.count > 0) return static_cast<T*>(kept.free[--kept.count]);
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1 && !gone) {
      Kept& kept = blocks();
      // At most kMost blocks (8) are kept; beyond that, a block is freed at once.
      if (kept.count < Kept::kMost) {
        kept.free[kept.count++] = p;
        return;
      }
    }
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const KeptBlocks<U>&) const noexcept {
    // Every instance compares equal, so memory taken through one may be given back through any
    // other on the same thread.
    return true;
  }

 private:
  struct Kept {
    static constexpr int kMost = 8;
    void* free[kMost];
    int count = 0;
    ~Kept() {
      while (count > 0) std::allocator<T>().deallocate(static_cast<T*>(free[--count]), 1);
      gone = true;
    }
  };
  static Kept& blocks() {
    // thread_local gives each thread its own cache, so no locking is needed.
    thread_local Kept kept;
    return kept;
  }
  // Set once the thread's blocks are given back (at its end): a record set
  // that outlives them (one held by a static) is given back at once.
  static thread_local bool gone;
};
template <class T>
thread_local bool KeptBlocks<T>::gone = false;

// The Recordset and its shared_ptr control block come from one allocation, drawn from the
// per-thread cache.
RecordsetPtr newRecordset() { return std::allocate_shared<Recordset>(KeptBlocks<Recordset>()); }

}  // namespace

// Executes without parameters.
RecordsetPtr Connection::Execute(const QString& sql, qint64* recordsAffected) {
  return Execute(sql, QVariantList{}, recordsAffected);
}

RecordsetPtr Connection::Execute(const QString& sql, const QVariantList& params, qint64* recordsAffected) {
  ExecResult r = run(sql, params);
  if (recordsAffected) *recordsAffected = r.rowsAffected;
  // The caller always receives a recordset. adopt runs only when the statement returned result
  // sets; otherwise the newly made recordset is returned as it is.
  RecordsetPtr rs = newRecordset();
  rs->CursorLocation = CursorLocation;
  // weak_from_this().lock() yields a shared owner only when the connection is held by a
  // shared_ptr. The raw pointer is passed as well, for when it is not.
  if (!r.sets.empty()) rs->adopt(std::move(r), sql, weak_from_this().lock(), this);
  return rs;
}

void Connection::BeginTrans() {
  Backend& b = requireOpen(QStringLiteral("BEGIN TRANSACTION"));
  // Only the outermost level sends BEGIN and clears an old abort reason. For example, two
  // BeginTrans calls give level 2 and one server BEGIN.
  if (transactionLevel_ == 0) {
    aborted_.clear();
    log_.add(QStringLiteral("BEGIN TRANSACTION"));
    b.begin();
  }
  ++transactionLevel_;
}

void Connection::CommitTrans() {
  Backend& b = requireOpen(QStringLiteral("COMMIT TRANSACTION"));
  if (transactionLevel_ == 0)
    throw Error(ErrorKind::General, QStringLiteral("No transaction is active."), QStringLiteral("COMMIT"));
  // The server work is already gone, so nothing is sent. This level is counted down, the reason is
  // cleared at level 0, and the call throws. For example, an inner rollback at level 2 makes the
  // outer commit at level 1 throw.
  if (!aborted_.isEmpty()) {
    const QString why = aborted_;
    if (--transactionLevel_ == 0) aborted_.clear();
    throw Error(ErrorKind::General,
                QStringLiteral("The transaction cannot be committed: it was rolled back (%1), and nothing written in "
                               "it was saved.")
                    .arg(why),
                QStringLiteral("COMMIT TRANSACTION"));
  }
  // An inner commit only counts down; the server commits at the outermost level.
  if (transactionLevel_ > 1) {
    --transactionLevel_;
    return;
  }
  // A commit that fails must not leave a transaction open behind the caller's
  // back: later statements would join it and be lost.
  transactionLevel_ = 0;
  log_.add(QStringLiteral("COMMIT TRANSACTION"));
  try {
    // If the commit fails, a rollback is attempted and its own error ignored, then the commit's
    // error is rethrown.
    b.commit();
  } catch (...) {
    try {
      b.rollback();
    } catch (...) {
    }
    throw;
  }
}

void Connection::RollbackTrans() {
  Backend& b = requireOpen(QStringLiteral("ROLLBACK TRANSACTION"));
  if (transactionLevel_ == 0)
    throw Error(ErrorKind::General, QStringLiteral("No transaction is active."), QStringLiteral("ROLLBACK"));
  // A rollback always rolls the whole transaction back, nested or not; an
  // inner one leaves the outer levels to end it.
  if (--transactionLevel_ == 0)
    aborted_.clear();
  else if (aborted_.isEmpty())
    aborted_ = QStringLiteral("an inner part of it failed");
  // ROLLBACK reaches the server at every level, inner ones included.
  log_.add(QStringLiteral("ROLLBACK TRANSACTION"));
  b.rollback();
}

// --- Transaction -------------------------------------------------------------

Transaction::Transaction(Connection& conn) : conn_(conn) { conn_.BeginTrans(); }

// Rolls back only when Commit or Rollback was not called and the connection still counts a level,
// so leaving the scope by an exception or an early return undoes the work. Errors are swallowed.
Transaction::~Transaction() {
  if (open_ && conn_.TransactionLevel() > 0) {
    try {
      conn_.RollbackTrans();
    } catch (...) {
    }
  }
}

void Transaction::Commit() {
  // open_ is cleared before CommitTrans. A commit that throws has already tried its own rollback,
  // so the destructor does not try again.
  if (!open_) return;
  open_ = false;
  conn_.CommitTrans();
}

void Transaction::Rollback() {
  if (!open_) return;
  open_ = false;
  // Skipped when the connection has already left every level, for example after Close.
  if (conn_.TransactionLevel() > 0) conn_.RollbackTrans();
}

// --- Field -------------------------------------------------------------------

QString Field::Name() const { return rs_->fieldName(index_); }

// Throws NoCurrentRecord at BOF or EOF, or on a deleted position.
QVariant Field::Value() const {
  rs_->requireCurrent();
  return rs_->data_->at(int(rs_->row_), index_);
}

DataTypeEnum Field::Type() const {
  rs_->requireOpen();
  // A column with no recorded type reads as adVarChar.
  return rs_->data_->types.value(index_, adVarChar);
}

void Field::setValue(const QVariant& v) {
  rs_->requireCurrent();
  if (rs_->LockType == adLockReadOnly)
    throw Error(ErrorKind::General,
                QStringLiteral("Current Recordset does not support updating. This may be a limitation of the "
                               "provider, or of the selected locktype."),
                rs_->Source);
  // The first edit on a row snapshots the whole row. CancelUpdate restores from that snapshot, and
  // Update uses it as the row's key.
  const int cols = rs_->data_->columnCount();
  if (rs_->original_.isEmpty()) {
    rs_->original_.resize(cols);
    rs_->dirty_.fill(false, cols);
    for (int c = 0; c < cols; ++c) rs_->original_[c] = rs_->data_->at(int(rs_->row_), c);
  }
  // The edit goes into the shared ResultSet itself and marks only that column dirty.
  rs_->data_->at(int(rs_->row_), index_) = v;
  rs_->dirty_[index_] = true;
}

// --- Recordset ---------------------------------------------------------------

Recordset::Recordset(ResultSetPtr data, ConnectionPtr conn, const QString& source)
    : Source(source), data_(std::move(data)), conn_(std::move(conn)) {
  // The raw pointer is kept beside the owner, because the owner may be null when the connection is
  // not managed by a shared_ptr.
  rawConn_ = conn_.get();
  row_ = 0;
  // An empty set starts at BOF; a null data pointer starts outside BOF.
  bof_ = data_ && data_->rowCount == 0;
}

void Recordset::adopt(ExecResult&& result, const QString& source, const ConnectionPtr& conn, Connection* raw) {
  Source = source;
  conn_ = conn;
  rawConn_ = raw;
  // Adopting a new result discards unsaved edits and the extra sets of any earlier result.
  original_.clear();
  dirty_.clear();
  more_.clear();
  if (result.sets.empty()) {
    // A statement without rows still opens as an empty set, so callers can test EOF.
    data_ = std::make_shared<ResultSet>();
  } else {
    data_ = result.sets.front();
    // The first set becomes current; the rest wait for NextRecordset in their order.
    for (size_t i = 1; i < result.sets.size(); ++i) more_.push_back(result.sets[i]);
  }
  row_ = 0;
  bof_ = data_->rowCount == 0;
}

void Recordset::Open(const QString& source, const ConnectionPtr& conn, CursorTypeEnum cursor, LockTypeEnum lock) {
  // The lock type set here governs whether Field::setValue is allowed.
  if (!conn) throw Error(ErrorKind::Connection, QStringLiteral("The connection cannot be used to perform this operation."), source);
  CursorType = cursor;
  LockType = lock;
  ExecResult r = conn->run(source, {});
  adopt(std::move(r), source, conn, conn.get());
}

void Recordset::Open(const QString& source, Connection& conn, CursorTypeEnum cursor, LockTypeEnum lock) {
  CursorType = cursor;
  LockType = lock;
  ExecResult r = conn.run(source, {});
  adopt(std::move(r), source, conn.weak_from_this().lock(), &conn);
}

void Recordset::Close() {
  // Closing an already closed recordset throws.
  requireOpen();
  data_.reset();
  more_.clear();
  original_.clear();
  dirty_.clear();
}

void Recordset::requireOpen() const {
  if (!data_)
    throw Error(ErrorKind::General, QStringLiteral("Operation is not allowed when the object is closed."), Source);
}

void Recordset::requireCurrent() const {
  requireOpen();
  if (bof_ || row_ < 0 || row_ >= data_->rowCount)
    throw Error(ErrorKind::NoCurrentRecord,
                QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                               "operation requires a current record."),
                Source);
}

bool Recordset::Eof() const {
  requireOpen();
  // Past the last row. An empty set is at EOF at once, because row 0 is not below a count of 0.
  return row_ >= data_->rowCount;
}

bool Recordset::Bof() const {
  requireOpen();
  // Reports BOF for any empty set, even when bof_ was cleared.
  return bof_ || data_->rowCount == 0;
}

long Recordset::RecordCount() const {
  requireOpen();
  return data_->rowCount;
}

long Recordset::AbsolutePosition() const {
  requireOpen();
  // 1-based, so the first row is 1; -1 at BOF or EOF.
  if (bof_ || row_ >= data_->rowCount) return -1;
  return row_ + 1;
}

void Recordset::setAbsolutePosition(long position) {
  requireOpen();
  // The position must be within 1 to RecordCount; unsaved edits are then discarded.
  if (position < 1 || position > data_->rowCount)
    throw Error(ErrorKind::General, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."), Source);
  CancelUpdate();
  row_ = position - 1;
  bof_ = false;
}

void Recordset::MoveFirst() {
  requireOpen();
  // Every move discards unsaved edits through CancelUpdate, so Update must come before moving.
  CancelUpdate();
  row_ = 0;
  bof_ = data_->rowCount == 0;
}

void Recordset::MoveNext() {
  requireOpen();
  // Throws at EOF. From BOF, the next move lands on the first row: MovePrevious from row 0 and
  // then MoveNext returns to row 0.
  if (row_ >= data_->rowCount)
    throw Error(ErrorKind::NoCurrentRecord,
                QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                               "operation requires a current record."),
                Source);
  CancelUpdate();
  if (bof_) {
    bof_ = false;
    row_ = 0;
    return;
  }
  ++row_;
}

void Recordset::MovePrevious() {
  requireOpen();
  CancelUpdate();
  // Moving before the first row sets BOF and leaves row_ at 0.
  if (row_ <= 0) {
    bof_ = true;
    row_ = 0;
    return;
  }
  --row_;
}

void Recordset::MoveLast() {
  requireOpen();
  CancelUpdate();
  // On an empty set, row_ stays 0 with BOF set.
  row_ = data_->rowCount > 0 ? data_->rowCount - 1 : 0;
  bof_ = data_->rowCount == 0;
}

int Recordset::FieldCount() const {
  requireOpen();
  return data_->columnCount();
}

int Recordset::fieldIndex(const QString& name) const {
  requireOpen();
  const QStringList& names = data_->names;
  for (int i = 0; i < names.size(); ++i) {
    // Names match case-insensitively; with duplicate names, the first one wins.
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString Recordset::fieldName(int index) const {
  requireOpen();
  return data_->names.value(index);
}

static Error itemNotFound(const QString& what, const QString& source) {
  return Error(ErrorKind::NotFound,
               QStringLiteral("Item cannot be found in the collection corresponding to the requested name or "
                              "ordinal. (%1)")
                   .arg(what),
               source);
}

Field Recordset::Fields(int index) {
  requireOpen();
  // Checks the range against the column count; fieldIndex's -1 is never used as an index.
  if (index < 0 || index >= data_->columnCount()) throw itemNotFound(QString::number(index), Source);
  return Field(this, index);
}

Field Recordset::Fields(const QString& name) {
  const int i = fieldIndex(name);
  if (i < 0) throw itemNotFound(name, Source);
  return Field(this, i);
}

QVariant Recordset::value(const QString& name) const {
  const int i = fieldIndex(name);
  // Unlike Fields, this gives a null variant for an unknown name or when there is no current row.
  // A closed set still throws through fieldIndex.
  if (i < 0 || bof_ || row_ >= data_->rowCount) return {};
  return data_->at(int(row_), i);
}

void Recordset::CancelUpdate() {
  // Restores the snapshot only while the row is still in range; the snapshot and the dirty flags
  // are cleared either way.
  if (!data_ || original_.isEmpty()) return;
  if (row_ >= 0 && row_ < data_->rowCount) {
    for (int c = 0; c < original_.size(); ++c) data_->at(int(row_), c) = original_[c];
  }
  original_.clear();
  dirty_.clear();
}

// The single table that "select <cols> from <table> [where ...]" reads, if any.
static QString singleSourceTable(const QString& source) {
  // Accepts "select ... from name" with an optional where or order by clause and a trailing
  // semicolon. For example, "select a from DB..tbl where x=1" gives "DB..tbl".
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*select\s+.+?\s+from\s+([A-Za-z_][\w]*(?:\.{1,2}[A-Za-z_][\w]*)*)\s*(?:where\b.*|order\s+by\b.*)?;?\s*$)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(source);
  if (!m.hasMatch()) return {};
  const QString rest = source.mid(m.capturedEnd(1));
  // A join or comma anywhere after the table name counts as more than one source, including a
  // comma in the where clause, as in "x in (1,2)".
  if (rest.contains(QRegularExpression(QStringLiteral(R"(\bjoin\b|,)"), QRegularExpression::CaseInsensitiveOption)))
    return {};
  return m.captured(1);
}

// A column name as SQL text: bracketed unless it is a plain identifier.
static QString columnName(const QString& name) {
  // For example, "Item No" becomes "[Item No]" and "a]b" becomes "[a]]b]".
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (plain.match(name).hasMatch()) return name;
  QString n = name;
  n.replace(QLatin1Char(']'), QLatin1String("]]"));
  return QLatin1Char('[') + n + QLatin1Char(']');
}

void Recordset::Update() {
  requireOpen();
  if (original_.isEmpty()) return;  // nothing assigned
  // With edits pending, the row must still be current.
  requireCurrent();
  Connection* conn = rawConn_;
  const QString table = singleSourceTable(Source);
  if (!conn || table.isEmpty())
    throw Error(ErrorKind::General,
                QStringLiteral("Insufficient base table information for updating or refreshing."), Source);
  if (!conn->backend())
    throw Error(ErrorKind::Connection, QStringLiteral("Operation is not allowed when the object is closed."), Source);
  QStringList sets;
  QVariantList params;
  // SET lists only the changed columns. Their values come first in params, in the order of their
  // markers.
  for (int c = 0; c < dirty_.size(); ++c) {
    if (!dirty_[c]) continue;
    sets << columnName(data_->names[c]) + QStringLiteral(" = ?");
    params << data_->at(int(row_), c);
  }
  QStringList where;
  // The WHERE clause compares every column with its first-read value, null as IS NULL. The update
  // therefore matches only a row still unchanged since it was read.
  for (int c = 0; c < original_.size(); ++c) {
    if (original_[c].isNull()) {
      where << columnName(data_->names[c]) + QStringLiteral(" IS NULL");
    } else {
      where << columnName(data_->names[c]) + QStringLiteral(" = ?");
      params << original_[c];
    }
  }
  const QString sql = conn->backend()->rowUpdateStatement(table, sets.join(QStringLiteral(", ")),
                                                          where.join(QStringLiteral(" AND ")));
  ExecResult r = conn->run(sql, params);
  // Zero rows means the row changed or vanished, so the edits are discarded and an error names the
  // statement.
  if (r.rowsAffected == 0) {
    CancelUpdate();
    throw Error(ErrorKind::General,
                QStringLiteral("Row cannot be located for updating. Some values may have been changed since it "
                               "was last read."),
                sql);
  }
  original_.clear();
  dirty_.clear();
}

RecordsetPtr Recordset::NextRecordset() {
  // Always returns a recordset: the next set with the remaining ones after it, or an empty new one
  // when none remain. The current recordset is left as it is.
  RecordsetPtr next = newRecordset();
  if (!more_.empty()) {
    ResultSetPtr d = more_.front();
    *next = Recordset(d, conn_, Source);
    // Set after the assignment so the raw pointer travels with the next set.
    next->rawConn_ = rawConn_;
    next->more_.assign(more_.begin() + 1, more_.end());
  }
  return next;
}

// --- Command -----------------------------------------------------------------

Parameter Command::CreateParameter(const QString& name, DataTypeEnum type, ParameterDirectionEnum direction,
                                   long size, const QVariant& value) const {
  // Returns the parameter without adding it to this command's list.
  Parameter p;
  p.Name = name;
  p.Type = type;
  p.Direction = direction;
  p.Size = size;
  p.Value = value;
  return p;
}

Parameter& Command::Parameters(int index) {
  if (index < 0 || index >= int(params_.size())) throw itemNotFound(QString::number(index), CommandText);
  return params_[size_t(index)];
}

Parameter& Command::Parameters(const QString& name) {
  for (Parameter& p : params_) {
    // Names match case-insensitively; the first match is returned.
    if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return p;
  }
  throw itemNotFound(name, CommandText);
}

RecordsetPtr Command::Execute(qint64* recordsAffected) {
  if (!ActiveConnection)
    throw Error(ErrorKind::Connection, QStringLiteral("The connection cannot be used to perform this operation."),
                CommandText);
  ExecResult r;
  // Stored procedures take the parameter objects themselves. Any other command binds only their
  // values, in order, to the '?' markers.
  if (CommandType == adCmdStoredProc) {
    r = ActiveConnection->runProcedure(CommandText, params_);
  } else {
    QVariantList values;
    for (const Parameter& p : params_) values << p.Value;
    r = ActiveConnection->run(CommandText, values);
  }
  if (recordsAffected) *recordsAffected = r.rowsAffected;
  RecordsetPtr rs = newRecordset();
  if (!r.sets.empty()) rs->adopt(std::move(r), CommandText, ActiveConnection, ActiveConnection.get());
  return rs;
}

// --- Quoting -----------------------------------------------------------------

QString Quote(const QString& text) {
  // Wraps the text in apostrophes and doubles any inside it: it's becomes 'it''s'.
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('\'');
  for (QChar c : text) {
    if (c == QLatin1Char('\'')) out += QLatin1Char('\'');
    out += c;
  }
  out += QLatin1Char('\'');
  return out;
}

QString LikeStartsWith(const QString& text) {
  QString out;
  out.reserve(text.size() + 4);
  for (const QChar ch : text) {
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('['))
      out += QLatin1Char('\\');
    out += ch;
  }
  return out + QLatin1Char('%');
}

QString LikeContains(const QString& text) { return QLatin1Char('%') + LikeStartsWith(text); }

QString Number(double value) {
  if (!std::isfinite(value)) throw notFinite(value);
  // Whole values below 1e15 print as integers, so 3.0 gives "3". Others print with 15 significant
  // digits, so 0.1 gives "0.1".
  if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qlonglong(value));
  return QString::number(value, 'g', 15);
}

QString Number(qlonglong value) { return QString::number(value); }

QString Literal(const QVariant& value) {
  // Null or invalid values give NULL and booleans give 1 or 0. The date-time format goes through
  // QLocale::c(), so AM/PM stays English. Types not listed are quoted as text.
  if (value.isNull() || !value.isValid()) return QStringLiteral("NULL");
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return Number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return Number(value.toDouble());
    case QMetaType::QDateTime:
      return Quote(QLocale::c().toString(value.toDateTime(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP")));
    case QMetaType::QDate:
      return Quote(value.toDate().toString(QStringLiteral("MM/dd/yyyy")));
    default:
      return Quote(value.toString());
  }
}

QString ProcCall(const QString& name, const QVariantList& values) {
  if (values.isEmpty()) return name;
  QStringList parts;
  parts.reserve(values.size());
  for (const QVariant& v : values) parts << Literal(v);
  // For example, name "p" with values {1, "a"} gives "p 1,'a'"; with no values, only the name.
  return name + QLatin1Char(' ') + parts.join(QLatin1Char(','));
}

// Replaces '?' markers from left to right. Markers beyond the values stay '?': "select ?, '?'"
// with {5} gives "select 5, '?'".
QString RenderWithParams(const QString& sql, const QVariantList& params) {
  QString out;
  out.reserve(sql.size() + params.size() * 8);
  int next = 0;
  // A '?' is a marker where the server reads one: not inside a text, a
  // bracketed or quoted name, or a comment, whose apostrophes do not open a
  // text either.
  const qsizetype n = sql.size();
  qsizetype i = 0;
  const auto copyThrough = [&](qsizetype end) {
    out += QStringView(sql).mid(i, end - i);
    i = end;
  };
  // Past a text or name closed by `close`, where a doubled `close` stands for itself.
  const auto closedBy = [&](QChar close) {
    qsizetype k = i + 1;
    while (k < n) {
      if (sql[k] == close) {
        if (k + 1 < n && sql[k + 1] == close) {
          k += 2;
          continue;
        }
        return k + 1;
      }
      ++k;
    }
    // A text or name left unclosed runs to the end of the statement.
    return n;
  };
  while (i < n) {
    const QChar c = sql[i];
    if (c == QLatin1Char('\'')) {
      copyThrough(closedBy(c));
    } else if (c == QLatin1Char('[')) {
      copyThrough(closedBy(QLatin1Char(']')));
    } else if (c == QLatin1Char('"')) {
      copyThrough(closedBy(c));
    } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
      const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
      // A line comment is copied up to its newline.
      copyThrough(eol < 0 ? n : eol);
    } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
      // A block comment with no close runs to the end.
      const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
      copyThrough(close < 0 ? n : close + 2);
    } else if (c == QLatin1Char('?') && next < params.size()) {
      out += Literal(params[next++]);
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  // Values past the markers found are still values sent: one that no literal
  // stands for (a number that is not finite) stops the statement all the same.
  for (; next < params.size(); ++next) Literal(params[next]);
  return out;
}

// Null is false. Numeric text is true when not zero, other text only when it reads "true" in any
// case: " 0 " and "yes" are false. Other types are true when they convert to a non-zero number.
bool ToBool(const QVariant& v) {
  if (v.isNull()) return false;
  switch (v.typeId()) {
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::QString: {
      const QString s = v.toString().trimmed();
      bool ok = false;
      const double d = s.toDouble(&ok);
      if (ok) return d != 0;
      return s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    default: {
      bool ok = false;
      const double d = v.toDouble(&ok);
      return ok && d != 0;
    }
  }
}

}  // namespace ado
