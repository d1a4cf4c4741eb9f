#pragma once
// The parsed form of a template (see FORMAT.md). Internal to the engine.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QVector>
#include <memory>

#include "platform/report/report.h"

namespace report::detail {

enum class Align { Auto, Left, Center, Right };

struct Format {
  enum Kind { Text, Number, Date, Time, DateTime, Flag, Rtf } kind = Text;
  int decimals = 2;
  bool seconds = false;
};
// "number:2", "date", "datetime:seconds", ...; false when the name is unknown.
bool ParseFormat(const QString& text, Format* out);

// A piece of a text with substitutions: literal text or a reference.
struct Segment {
  enum Kind { Literal, Param, Text, Field, BlockField, Page, Pages, PrintDate, PrintTime, Records } kind = Literal;
  QString text;   // the literal, or the name referred to
  QString block;  // BlockField: the block's name
  bool hasFormat = false;
  Format format;
};
using Expr = QVector<Segment>;

struct Cell {
  Align align = Align::Left;
  bool bold = false;
  bool italic = false;
  double size = 0;  // points; 0: the report's font size
  Expr text;
};
// One line of a title, header or footer: cells overlaid across the full width.
// A text block (`text =`) is one cell whose paragraphs wrap across the width
// over as many lines, and pages, as they need.
struct Line {
  QVector<Cell> cells;
  bool wrap = false;
};

// A text at a fixed place of every page (pre-printed forms), in mm from the paper's corner.
struct FormText {
  double x = 0, y = 0;
  double w = 0;  // 0: up to the right margin
  Cell cell;
};

struct Column {
  QString field;
  QString caption;
  double width = 10;
  Align align = Align::Auto;
  Format format;
  // A text wider than the column runs on over further lines of its row. Set
  // for every column of text (format text or rtf); the option `grow` says the same.
  bool grow = false;
};

struct Total {
  enum Kind { Sum, Count } kind = Sum;
  QString field;
  int column = -1;  // the column it is printed under
};

struct Group {
  QString name;
  QString field;
  enum Sort { Ascending, Descending, None } sort = Ascending;
  QVector<Line> header;
  Line footer;  // label of the totals row
  bool hasFooter = false;
  QVector<Total> totals;
  Expr tree;  // label in the group tree
  bool newPage = false;
};

struct Footer {
  Line label;
  bool hasLabel = false;
  QVector<Total> totals;
  QVector<Line> lines;
};

struct DataBlock {
  QString name;
  QString query;
  bool bind = false;  // '?' markers with bound values instead of literals in the text
  bool call = false;  // the query is a procedure call ("DB..name {?A}, {?B}"), not a statement
  int result = 1;     // which record set of the statement (1-based)
  int line = 0;
  // The query split at its placeholders: literal SQL and parameter indexes alternating.
  QStringList sqlParts;  // sqlParts.size() == placeholders.size() + 1
  QVector<int> placeholders;
};

// [graph]: one numeric field over a date-time field, with the normal band
// between two range fields, drawn once above the detail rows.
struct Graph {
  QString data;       // the block of its rows; empty: the detail block
  int block = -1;     // resolved
  QString x, y;       // the date-time and the number
  QString low, high;  // the band's edges (both or neither)
  QString text;       // what a value not drawn is listed as (default: y)
  Expr xLabel, yLabel;
  double height = 70;  // mm
  int line = 0;
};

struct SubreportSpec;

struct Template {
  QString name;
  QString folder;
  // [report]
  int detailBlock = -1;
  QString fontFamily = QStringLiteral("DejaVu Sans");
  double fontSize = 9;
  // [page]
  QPageSize::PageSizeId pageSize = QPageSize::A4;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  double margins[4] = {12.7, 12.7, 12.7, 12.7};  // mm: left, top, right, bottom
  // [parameters], [texts]
  QVector<ParameterField> params;
  QStringList textNames;
  QStringList textDefaults;
  QVector<DataBlock> blocks;
  QVector<Line> title;
  QVector<Line> pageHeader;
  QVector<Column> columns;
  bool hasColumns = false;
  QVector<Group> groups;
  QVector<Line> detail;  // [detail]: lines and text blocks printed for every detail row
  Footer reportFooter;
  QVector<Line> pageFooter;
  QVector<FormText> form;
  bool hasGraph = false;
  Graph graph;
  std::vector<std::unique_ptr<SubreportSpec>> subreports;

  int paramIndex(const QString& name) const;
  int blockIndex(const QString& name) const;
  int columnIndex(const QString& field) const;
  int textIndex(const QString& name) const;
};

struct SubreportSpec {
  QString name;
  QString file;                            // when the sub-report lives in a file of its own
  QString text;                            // its template text (inline sections or the file's content)
  int groupIndex = -1;                     // -1: after the main body; else in this group's footer
  QVector<QPair<QString, QString>> links;  // sub-report parameter <- main field
};

// Throws Error (Syntax, UnknownParameterType, MissingTemplate for sub-report files).
std::unique_ptr<Template> Parse(const QString& text, const QString& name, const QString& folder, bool isSub);

// Conversions shared by parameters, columns and substitutions.
QVariant ConvertParameter(const ParameterField& field, const QVariant& value);
QString FormatValue(const QVariant& value, const Format& format);
QString DisplayParameter(const ParameterField& field);
// The value as an SQL literal. A negative number stands in parentheses where
// it may follow an operator ("10-{?N}" with -5 is "10-(-5)", never "10--5",
// which would start a comment); a procedure call's values are constants,
// which the server takes signed (`inCall`).
QString ParameterLiteral(const ParameterField& field, bool inCall = false);
// Whether a query is a procedure call rather than a statement.
bool IsProcedureCall(const QString& query);
QVariant ParameterBound(const ParameterField& field);
QString ParameterTypeName(ParameterType type);
// A value held as a number (not text that looks like one).
bool IsNumeric(const QVariant& v);

}  // namespace report::detail
