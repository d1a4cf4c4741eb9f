#pragma once
// Pages as laid out from a template and its data: bands of cells at fixed
// heights, so that the text rendering, the PDF, the printer and the viewer
// all break pages in the same places. Internal to the engine.

#include <QHash>
#include <QString>
#include <QVector>

#include "platform/report/report.h"
#include "platform/report/template.h"

namespace report::detail {

// Marks standing for the page number and count until a page is drawn.
inline constexpr QChar kPageMark = QChar(0xE000);
inline constexpr QChar kPagesMark = QChar(0xE001);

struct LCell {
  QString text;
  double x = 0;  // in the band's width units
  double w = 0;
  Align align = Align::Left;
  bool bold = false;
  bool italic = false;
  double size = 0;  // points; 0: the report's font size
  bool wrapped = false;  // a line of a text block: already broken to the width, never cut
};

struct Rule {
  double x0 = 0, x1 = 0;  // width units
  bool top = true;        // above the band's text, else below
};

// A graph's points as laid out: one per row whose value is a number, in the
// order of their date-times; each with its band edges when it has both.
struct GraphPoint {
  QDateTime x;
  double y = 0;
  bool ranged = false;
  double low = 0, high = 0;
};
struct GraphPlot {
  QString xLabel, yLabel;
  QVector<GraphPoint> points;
};

struct Band {
  enum Kind { Title, Header, ColumnHeader, GroupHeader, Detail, Totals, Footer, Line, Graph } kind = Line;
  std::shared_ptr<const GraphPlot> graph;  // a Graph band's points
  double height = 0;  // points
  double units = 80;  // the width units spread over the printable width
  QVector<LCell> cells;
  QVector<Rule> rules;
  int repeatHeader = -1;  // a column header band shown again at the top of a page this band starts
  bool keepWithNext = false;
  bool newPageBefore = false;
  bool dynamic = false;  // holds page marks
};

// A sub-report's values for one group instance (linked sub-reports).
struct Instance {
  QVector<ParameterField> params;
  QHash<QString, ado::ResultSetPtr> data;  // by lower-case block name
};

// A sub-report where its template puts it, with the Report that OpenSubreport hands out.
struct Placement {
  const SubreportSpec* spec = nullptr;
  std::shared_ptr<Report> report;
  QHash<QString, Instance> linked;  // by LinkKey of the group's values
  // The parameter indexes of the sub-report its links set, with the main field each takes.
  QVector<QPair<int, QString>> links;
  static QString LinkKey(const QVariantList& values);
};

struct PlacedBand {
  int band;
  double y;  // points from the top of the printable area
};

struct Page {
  QVector<PlacedBand> bands;
};

struct TreeEntry {
  int level;
  QString label;
  int band;
};

struct Layout {
  QString fontFamily;
  double fontSize = 9;
  QSizeF page;          // points
  double margins[4]{};  // points: left, top, right, bottom
  double units = 80;    // the main report's width units
  QVector<Band> title;
  QVector<Band> pageHeader;
  QVector<Band> pageFooter;
  QVector<Band> form;  // one band per form text; its cell's x and w in points from the paper's corner
  QVector<double> formY;
  QVector<Band> body;
  QVector<Page> pages;
  QVector<TreeEntry> tree;
  QVector<GroupNode> groupTree;

  double printableWidth() const { return page.width() - margins[0] - margins[2]; }
  double printableHeight() const { return page.height() - margins[1] - margins[3]; }
};

// What a report (or one instance of a sub-report) is laid out from.
struct Source {
  const Template* tpl = nullptr;
  const QVector<ParameterField>* params = nullptr;
  QStringList texts;
  const QHash<QString, ado::ResultSetPtr>* data = nullptr;
  const std::vector<std::unique_ptr<Placement>>* subs = nullptr;
};

// The engine's view of a Report's state (defined beside Report).
struct Access {
  static Source source(const Report& r);
};

std::unique_ptr<Layout> BuildLayout(const Source& main, const QDateTime& printTime);

// The scales a graph is drawn on: the values with the band and a little air,
// in steps of 1, 2, 2.5 or 5 times a power of ten; the date-times from the
// midnight before the first to the midnight after the last, ticked every
// `days` days (every six hours when they fall on one day).
struct GraphScale {
  double yMin = 0, yMax = 1, yStep = 1;
  QDateTime xFrom, xTo;
  int days = 1;  // 0: six-hour ticks
};
GraphScale ScaleOf(const GraphPlot& plot);
QString GraphNumber(double value);

// Rendering of a laid-out report.
QString RenderText(const Layout& layout);
// Paints one page; where `cuts` is given, each text the painter had to
// shorten to fit its cell is told there ("page 2: \"WHOLE BLOOD (EDTA)\" needs 80 pt, has 61"),
// and so is each text of a line that runs into another ("page 1: \"Patient: ...\" runs into \"Room: ...\"").
void PaintPage(const Layout& layout, QPainter& painter, int page, double dpi, QStringList* cuts = nullptr);

// Row lookups shared with the data runs of linked sub-reports.
int FieldIndex(const ado::ResultSet& rows, const QString& name);

}  // namespace report::detail
