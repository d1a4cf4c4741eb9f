#pragma once
// The report engine: opens a template of the project's own format (FORMAT.md),
// takes parameter values in the template's order, runs its data on the shared
// connection, lays the pages out and renders them as plain text, PDF, on a
// printer or into the viewer (reportview.h).

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

#include "platform/ado/ado.h"
#include "platform/error.h"

class QPainter;
class QPrinter;

namespace report {

// What went wrong; a window's error trap shows message().
enum class ErrorKind {
  MissingTemplate,       // the template (or a sub-report file) cannot be read
  Syntax,                // the template text is malformed
  UnknownParameterType,  // a parameter field declares a type the engine does not know
  ParameterValue,        // a value cannot be given to a parameter field of that type
  UnknownParameter,      // a parameter field looked up by a name the template does not declare
  UnknownTable,          // a data block looked up by a name the template does not declare
  MissingSubreport,      // OpenSubreport of a name the template does not hold
  MissingField,          // the layout names a field the data does not return
  Data,                  // the server refused a data block (carries the server's message)
  Output,                // a PDF or print job could not be written
};

class Error : public platform::Error {
 public:
  Error(ErrorKind kind, const QString& message, const QString& statement = {});
  ErrorKind kind() const { return kind_; }
  // The statement that failed (Data errors only).
  const QString& statement() const { return statement_; }

 private:
  ErrorKind kind_;
  QString statement_;
};

enum class ParameterType { Text, Number, Date, DateTime, Flag };

// One parameter field of a template, in declaration order. A field that the
// program gave no value keeps hasValue false: it prints empty and reaches SQL as NULL.
struct ParameterField {
  QString name;
  ParameterType type = ParameterType::Text;
  QVariant value;  // converted to the field's type (QString, double/qlonglong, QDate, QDateTime, bool)
  bool hasValue = false;
};

// What a table is logged on with. Kept per table so that a connection other
// than the embedded one can hand it on; never written to any log.
struct LogOnInfo {
  QString server;
  QString database;
  QString user;
  QString password;
  bool isSet = false;
};

// One entry of the group tree: a group instance with the page its header is on (0-based).
struct GroupNode {
  QString label;
  int page = 0;
  QVector<GroupNode> children;
};

// Where PrintOut sent the report.
struct PrintOutcome {
  enum Target { Printer, File } target = File;
  QString where;  // the printer's name or the PDF file's full path
};

namespace detail {
struct Template;
struct Layout;
struct Placement;
struct Access;
}  // namespace detail

class Report {
 public:
  // Reads a template file. Backslashes in `path` are taken as folder separators,
  // and a file name that differs from the one on disk only by letter case is found.
  static std::shared_ptr<Report> open(const QString& path);
  // A template given as text (tests, generated templates); `folder` is where its
  // sub-report files are looked for.
  static std::shared_ptr<Report> fromText(const QString& text, const QString& name = QStringLiteral("report"),
                                          const QString& folder = {});
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  QString name() const;  // the template's file name (or the name given to fromText)
  QString path() const;  // empty for fromText

  // --- Parameter fields ------------------------------------------------------
  const QVector<ParameterField>& ParameterFields() const { return params_; }
  int parameterCount() const { return int(params_.size()); }
  // Gives field `index` its value; false (nothing changed) when the template has
  // no such field. Throws ParameterValue when the value does not fit the type.
  bool setParameter(int index, const QVariant& value);
  void setParameter(const QString& name, const QVariant& value);
  // Values in field order: extra values are ignored, later fields keep no value.
  void setParameters(const QVariantList& values);
  void clearParameter(int index);
  const ParameterField& parameter(const QString& name) const;

  // --- Report-level texts ----------------------------------------------------
  // Every template has HospitalName (0) and HospitalAddress (1) first; its
  // [texts] section may declare more.
  QStringList textNames() const;
  bool setText(int index, const QString& value);
  void setText(const QString& name, const QString& value);
  QString text(const QString& name) const;

  // --- Tables ----------------------------------------------------------------
  QStringList tables() const;  // the data blocks
  void setLogOnInfo(const QString& server, const QString& database, const QString& user, const QString& password);
  LogOnInfo logOnInfo(const QString& table) const;

  // --- Sub-reports -----------------------------------------------------------
  QStringList subreportNames() const;
  // Throws MissingSubreport when the template holds no sub-report of that name.
  Report& OpenSubreport(const QString& name);

  // --- Data ------------------------------------------------------------------
  // The statement of a data block as it will be sent (with its values in place,
  // or with '?' markers when the block binds them).
  QString statement(const QString& block) const;
  QVariantList boundValues(const QString& block) const;
  // Rows for a block without a connection; run() leaves a block given rows alone.
  void setData(const QString& block, ado::ResultSetPtr rows);
  ado::ResultSetPtr data(const QString& block) const;
  // Runs every block (and every sub-report's) that was not given rows. Throws Data.
  void run(ado::Connection& conn);

  // --- Output ----------------------------------------------------------------
  // The moment shown by {#PrintDate}/{#PrintTime}; the time of layout unless set.
  void setPrintTime(const QDateTime& when);
  QSizeF pageSizePoints() const;
  int pageCount();
  QVector<GroupNode> groupTree();
  QString renderText();
  void renderPdf(const QString& path);
  void print(QPrinter& printer);
  // Prints without a dialog on the system's default printer; with none (or with
  // RRS_PRINTER=pdf) writes a PDF file into PrintFolder().
  PrintOutcome PrintOut();
  // One page drawn at `dpi` (zoom 100 % is the screen's dpi).
  QImage pageImage(int page, double dpi);
  // The texts that print shortened (ending in "…") because they are wider
  // than their cells on the paper, and the texts of one line that run into
  // each other, one line each, as PaintPage tells them. Painted at `dpi`:
  // the paper's by default; the screen's at a viewer's zoom tells the same.
  QStringList cutTexts(double dpi = 600);
  void paintPage(QPainter& painter, int page, double dpi);

  // Layout is kept until a parameter, text or data changes.
  void invalidate();

 private:
  Report();
  friend struct detail::Access;
  const detail::Layout& layout();
  void load(const QString& text, const QString& name, const QString& folder, const QString& path, bool isSub);
  void runBlocks(ado::Connection& conn, const QVector<ParameterField>& params,
                 QHash<QString, ado::ResultSetPtr>& into) const;
  QString statementFor(int block, const QVector<ParameterField>& params, QVariantList* bound) const;
  int requireBlock(const QString& block) const;

  std::unique_ptr<detail::Template> tpl_;
  Report* parent_ = nullptr;  // a sub-report's main report, whose pages it prints on
  QString name_;
  QString path_;
  QVector<ParameterField> params_;
  QStringList textNames_;
  QStringList texts_;
  QVector<LogOnInfo> logOn_;
  QHash<QString, ado::ResultSetPtr> data_;  // by lower-case block name
  QSet<QString> given_;                     // blocks given rows by setData
  QDateTime printTime_;
  std::vector<std::unique_ptr<detail::Placement>> subs_;
  std::unique_ptr<detail::Layout> layout_;
};
using ReportPtr = std::shared_ptr<Report>;

// Where PrintOut writes PDF files: RRS_PRINT_DIR, else the folder set by
// SetPrintFolder, else "prints" beside the data folder (RRS_DATA_DIR's parent,
// or ~/.local/share/rrstation/prints).
QString PrintFolder();
void SetPrintFolder(const QString& folder);

}  // namespace report
