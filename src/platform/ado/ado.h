#pragma once
// The one data-access API of the program: connection, record sets, commands
// and parameters, modelled on the object model the windows were written for.
// Every value that reaches SQL text goes through Quote()/ProcCall() or is bound
// as a parameter; nothing typed is ever spliced raw.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

#include "platform/error.h"

namespace ado {

enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum CommandTypeEnum { adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4 };
enum ParameterDirectionEnum { adParamInput = 1, adParamOutput = 2, adParamInputOutput = 3, adParamReturnValue = 4 };
enum DataTypeEnum {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBoolean = 11,
  adBigInt = 20,
  adNumeric = 131,
  adDBTimeStamp = 135,
  adChar = 129,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
};

// Kinds a caller can act on; everything else is General. Arithmetic: division
// by zero or a value too large for its type; Conversion: a value that is no
// value of the type asked for (CONVERT(int, 'abc')), or a number that is not
// finite sent to the server; NotPermitted: a statement the server takes from
// no program or report, since it would change how the data is kept (PRAGMA,
// ATTACH, DETACH, VACUUM INTO on the embedded server), named in the message.
enum class ErrorKind {
  General,
  Busy,
  Constraint,
  NotFound,
  Syntax,
  Connection,
  NoCurrentRecord,
  Server,
  Arithmetic,
  Conversion,
  NotPermitted,
};

// The one error the data layer throws. It never shows anything itself: the
// window's error trap catches it and reports Description().
class Error : public platform::Error {
 public:
  Error(ErrorKind kind, const QString& message, const QString& statement = {}, const QString& database = {});
  ErrorKind kind() const { return kind_; }
  const QString& statement() const { return statement_; }
  const QString& database() const { return database_; }

 private:
  ErrorKind kind_;
  QString statement_;
  QString database_;
};

// One result of a statement: column names, their types and the rows, read
// whole (client-side) so a record set never holds the server busy.
struct ResultSet {
  QStringList names;
  QVector<DataTypeEnum> types;
  QVector<QVariant> cells;  // row-major, rowCount * names.size()
  int rowCount = 0;
  int columnCount() const { return names.size(); }
  const QVariant& at(int row, int col) const { return cells[row * names.size() + col]; }
  QVariant& at(int row, int col) { return cells[row * names.size() + col]; }
};
using ResultSetPtr = std::shared_ptr<ResultSet>;

struct Parameter;

struct ExecResult {
  std::vector<ResultSetPtr> sets;
  qint64 rowsAffected = -1;
};

// What sits behind a connection: the embedded server or an ODBC data source.
class Backend {
 public:
  virtual ~Backend() = default;
  // Runs one statement text; `params` are bound to its '?' markers in order.
  virtual ExecResult execute(const QString& sql, const QVariantList& params) = 0;
  // Calls a procedure with typed parameters; output values are written back into `params`.
  virtual ExecResult callProcedure(const QString& name, std::vector<Parameter>& params) = 0;
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual void setTimeout(int seconds) = 0;
  // Whether the transaction begin() opened still stands: 1 yes, 0 no (none was
  // begun, or the server ended it), -1 when the backend cannot tell.
  virtual int transactionState() const { return -1; }
  virtual QString serverName() const = 0;
  virtual QString databaseName() const = 0;
  // See Connection::DataMark; empty when the backend cannot tell.
  virtual QByteArray dataMark() { return {}; }
  // The UPDATE that Recordset::Update sends for the row it holds; a backend
  // whose server can limit it to one row says so here.
  virtual QString rowUpdateStatement(const QString& table, const QString& assignments,
                                     const QString& condition) const {
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, assignments, condition);
  }
};

// The statement log: every text sent, in order, with bound values rendered.
// Off unless its reader turns it on: the program itself reads none, and a log
// kept costs every statement the rendering of its values and the memory of
// its text. Tests turn it on for the connection whose statements they read.
class StatementLog {
 public:
  void add(const QString& text);
  const QStringList& entries() const { return entries_; }
  void clear() {
    entries_.clear();
    chars_ = 0;
  }
  // Texts that must never appear in the log (an access code, scrambled or not).
  void addSecret(const QString& secret);
  void removeSecret(const QString& secret);
  // `text` with every secret masked, also where quoting doubled its apostrophes.
  QString mask(const QString& text) const;
  // Off, nothing is kept and no statement's values are rendered (the values
  // are still checked as rendering checks them). Secrets are masked in the
  // data layer's errors either way.
  bool enabled = onWhenMade;
  // Whether the log of a connection made from now on starts on; off in the
  // program. For a test that reads, from its first statement, a connection
  // the program makes itself (the login's).
  inline static bool onWhenMade = false;
  // A station runs for days: the log keeps the most recent statements only,
  // and no more text than this all told; a very long statement (a large
  // value) is kept in part.
  static constexpr int kMaxEntries = 20000;
  static constexpr qsizetype kMaxChars = 8 * 1024 * 1024;
  static constexpr qsizetype kMaxEntryChars = 64 * 1024;
  qsizetype characters() const { return chars_; }

 private:
  QStringList entries_;
  QStringList secrets_;
  qsizetype chars_ = 0;
};

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection() = default;
  explicit Connection(std::unique_ptr<Backend> backend);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Open(std::unique_ptr<Backend> backend);
  void Close();
  ObjectStateEnum State() const { return backend_ ? adStateOpen : adStateClosed; }

  // Runs a statement; returns its first record set (closed when it gave none).
  // What the server refuses to run throws before anything is written: a text
  // it cannot translate (Syntax), or one that would change how it keeps the
  // data (NotPermitted).
  RecordsetPtr Execute(const QString& sql, qint64* recordsAffected = nullptr);
  // Runs a statement with '?' markers bound to `params`. A number among them
  // that is not finite is refused (Conversion) before the statement is sent.
  RecordsetPtr Execute(const QString& sql, const QVariantList& params, qint64* recordsAffected = nullptr);

  // Nested BeginTrans calls count levels of one transaction. A rollback at an
  // inner level rolls the whole transaction back; the outer levels stay open
  // until their own end, refusing statements meanwhile, and their CommitTrans
  // reports that nothing was saved. The same holds when the server ends the
  // transaction on its own.
  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  int TransactionLevel() const { return transactionLevel_; }
  // Why the open transaction was rolled back before its end ("" while it stands).
  const QString& TransactionAborted() const { return aborted_; }

  int CommandTimeout() const { return commandTimeout_; }
  void setCommandTimeout(int seconds);
  CursorLocationEnum CursorLocation = adUseServer;
  QString ConnectionString;

  StatementLog& log() { return log_; }
  Backend* backend() const { return backend_.get(); }

  // A mark of the station's data as this connection sees it now, for what a
  // window keeps of data it read: two equal marks mean that nothing was
  // committed to the data in between, by this connection or by any other
  // program or workstation, so what was read at the first still stands. Any
  // commit changes the mark, whatever it wrote. Empty (never equal to
  // anything kept) when the backend cannot tell, while a transaction is open,
  // and when the connection is closed: then read again.
  QByteArray DataMark();

  // Used by Recordset and Command; every path to the backend goes through here.
  ExecResult run(const QString& sql, const QVariantList& params);
  ExecResult runProcedure(const QString& name, std::vector<Parameter>& params);

 private:
  Backend& requireOpen(const QString& statement) const;
  void refuseWhileAborted(const QString& statement) const;
  void noticeServerEnd(const Backend& b, const QString& why);
  std::unique_ptr<Backend> backend_;
  int commandTimeout_ = 30;
  int transactionLevel_ = 0;
  QString aborted_;
  StatementLog log_;
};
using ConnectionPtr = std::shared_ptr<Connection>;

// Rolls back on scope exit unless committed, so an exception anywhere in a save
// leaves nothing half-written.
class Transaction {
 public:
  explicit Transaction(Connection& conn);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();
  void Rollback();

 private:
  Connection& conn_;
  bool open_ = true;
};

class Field {
 public:
  Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
  QString Name() const;
  QVariant Value() const;
  DataTypeEnum Type() const;
  void setValue(const QVariant& v);
  Field& operator=(const QVariant& v) {
    setValue(v);
    return *this;
  }
  operator QVariant() const { return Value(); }
  bool isNull() const { return Value().isNull(); }
  QString toString() const { return Value().toString(); }

 private:
  Recordset* rs_;
  int index_;
};

class Recordset {
 public:
  Recordset() = default;
  explicit Recordset(ResultSetPtr data, ConnectionPtr conn = {}, const QString& source = {});

  CursorLocationEnum CursorLocation = adUseServer;
  CursorTypeEnum CursorType = adOpenForwardOnly;
  LockTypeEnum LockType = adLockReadOnly;
  QString Source;

  void Open(const QString& source, const ConnectionPtr& conn, CursorTypeEnum cursor = adOpenForwardOnly,
            LockTypeEnum lock = adLockReadOnly);
  void Open(const QString& source, Connection& conn, CursorTypeEnum cursor = adOpenForwardOnly,
            LockTypeEnum lock = adLockReadOnly);
  void Close();
  ObjectStateEnum State() const { return data_ ? adStateOpen : adStateClosed; }

  bool Eof() const;
  bool Bof() const;
  long RecordCount() const;
  // 1-based position of the current row, for progress meters over a set; -1 at BOF/EOF, where no row is
  // current and a position would count a row that is not there.
  long AbsolutePosition() const;
  void setAbsolutePosition(long position);
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();

  int FieldCount() const;
  Field Fields(int index);
  Field Fields(const QString& name);
  QVariant value(const QString& name) const;  // current row's value; Null when absent
  int fieldIndex(const QString& name) const;  // -1 when absent
  QString fieldName(int index) const;

  // Writes the current row's assigned fields back to the single table the
  // record set was opened over, matching the row by its values as read.
  void Update();
  void CancelUpdate();
  // The next record set of a statement that returned several; closed when none.
  RecordsetPtr NextRecordset();

  const ResultSetPtr& data() const { return data_; }

 private:
  friend class Field;
  friend class Connection;
  friend class Command;
  void requireOpen() const;
  void requireCurrent() const;
  void adopt(ExecResult&& result, const QString& source, const ConnectionPtr& conn, Connection* raw);
  ResultSetPtr data_;
  std::vector<ResultSetPtr> more_;
  ConnectionPtr conn_;
  Connection* rawConn_ = nullptr;
  long row_ = 0;  // 0-based; == rowCount at EOF
  bool bof_ = false;
  QVector<QVariant> original_;   // values of the current row before assignment
  QVector<bool> dirty_;
};

struct Parameter {
  QString Name;
  DataTypeEnum Type = adVarChar;
  ParameterDirectionEnum Direction = adParamInput;
  long Size = 0;
  QVariant Value;
};

class Command {
 public:
  ConnectionPtr ActiveConnection;
  QString CommandText;
  CommandTypeEnum CommandType = adCmdText;

  Parameter CreateParameter(const QString& name, DataTypeEnum type, ParameterDirectionEnum direction,
                            long size = 0, const QVariant& value = {}) const;
  void Append(const Parameter& p) { params_.push_back(p); }
  Parameter& Parameters(int index);
  Parameter& Parameters(const QString& name);
  int ParameterCount() const { return int(params_.size()); }
  RecordsetPtr Execute(qint64* recordsAffected = nullptr);

 private:
  std::vector<Parameter> params_;
};

// --- Quoting: the only way a value enters SQL text ---------------------------

// Text in single quotes with apostrophes doubled.
QString Quote(const QString& text);
// A value as an SQL literal: Null -> NULL, numbers formatted from the number,
// flags 1/0, date-times as 'mm/dd/yyyy hh:mm:ss AM/PM', anything else as quoted text.
// Throws Error (Conversion) for a number that is not finite (NaN, infinity):
// no literal stands for it.
QString Literal(const QVariant& value);
// A number formatted from a number (never from typed text); a number that is
// not finite throws as in Literal.
QString Number(double value);
QString Number(qlonglong value);
inline QString Number(int value) { return Number(qlonglong(value)); }
// "NAME 'v1','v2',3": text values quoted, numbers unquoted; no values gives "NAME".
QString ProcCall(const QString& name, const QVariantList& values);

// Typed text as a LIKE pattern to bind, to be followed in the statement by
// LikeEscape: the text's %, _, [ and \ stay plain characters.
// LikeStartsWith gives "text%", LikeContains "%text%".
QString LikeStartsWith(const QString& text);
QString LikeContains(const QString& text);
inline const char* const kLikeEscape = " ESCAPE '\\'";

// Renders '?' markers with their values as literals, for the statement log.
QString RenderWithParams(const QString& sql, const QVariantList& params);

// A flag as the server's columns hold it, whether a bit, a number or a text column ("1", "0", "True"): set
// bits, non-zero numbers and "true" in any case are true; null and anything else are false.
bool ToBool(const QVariant& v);

}  // namespace ado
