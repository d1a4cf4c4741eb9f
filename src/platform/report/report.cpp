/*
 * Loads a report template into a Report, keeps its parameter values, texts and per-block rows,
 * runs its data blocks on a connection and turns a cached layout into text, images, PDF files or
 * printer output. open and fromText both go through load, which parses the template and loads each
 * sub-report as a child Report whose parent_ points back. Every setter for parameters, texts, data
 * or print time calls invalidate. That drops the cached layout up the parent chain, and layout()
 * rebuilds it on the next output call. run queries blocks not given rows by setData, runs unlinked
 * sub-reports whole, and runs linked ones once per distinct combination of link values in the
 * detail rows.
 */
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/report/layout.h"
#include "platform/report/template.h"

namespace report {

// Keeps the kind and, for data failures, the SQL text that failed, next to the base error's
// message.
Error::Error(ErrorKind kind, const QString& message, const QString& statement)
    : platform::Error(message), kind_(kind), statement_(statement) {}

namespace detail {

// Gives the layout builder pointers into this report's template, parameters, data and sub-report
// placements, and a copy of the texts. The pointers are only good while this Report lives and is
// not reloaded.
Source Access::source(const Report& r) {
  Source s;
  s.tpl = r.tpl_.get();
  s.params = &r.params_;
  s.texts = r.texts_;
  s.data = &r.data_;
  s.subs = &r.subs_;
  return s;
}

}  // namespace detail

Report::Report() = default;
Report::~Report() = default;

std::shared_ptr<Report> Report::open(const QString& path) {
  QString p = path;
  // Backslashes become slashes so that Windows-style paths resolve on any platform.
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QFileInfo info(p);
  if (!info.isFile()) {
    // Templates are named as the windows spell them; the file on disk may differ in letter case.
    const QDir dir = info.absoluteDir();
    // Only the file name is matched without regard to case; the folder must exist as spelled. The
    // first match in listing order wins.
    for (const QString& entry : dir.entryList(QDir::Files))
      if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0) {
        info = QFileInfo(dir.filePath(entry));
        break;
      }
  }
  QFile f(info.filePath());
  // info is checked again because the case-insensitive search may have found nothing.
  if (!info.isFile() || !f.open(QIODevice::ReadOnly))
    throw Error(ErrorKind::MissingTemplate, QStringLiteral("The report template '%1' cannot be found.").arg(path));
  const QString text = QString::fromUtf8(f.readAll());
  // The constructor is private, so make_shared cannot reach it.
  std::shared_ptr<Report> r(new Report);
  r->load(text, info.fileName(), info.absolutePath(), info.absoluteFilePath(), false);
  return r;
}

std::shared_ptr<Report> Report::fromText(const QString& text, const QString& name, const QString& folder) {
  std::shared_ptr<Report> r(new Report);
  // The path stays empty, so path() returns empty for text templates; sub-report files are looked
  // for in folder.
  r->load(text, name, folder, {}, false);
  return r;
}

void Report::load(const QString& text, const QString& name, const QString& folder, const QString& path, bool isSub) {
  tpl_ = detail::Parse(text, name, folder, isSub);
  name_ = name;
  path_ = path;
  // Parameters and texts start as copies of the template's declarations and defaults; the setters
  // change only these copies.
  params_ = tpl_->params;
  textNames_ = tpl_->textNames;
  texts_ = tpl_->textDefaults;
  // One LogOnInfo per data block, each unset until setLogOnInfo.
  logOn_.resize(tpl_->blocks.size());
  for (const auto& spec : tpl_->subreports) {
    auto p = std::make_unique<detail::Placement>();
    p->spec = spec.get();
    p->report.reset(new Report);
    // Parsed with isSub true under a combined name, so parse errors say which report holds the
    // sub-report. name_ is then set to the bare sub-report name for later messages.
    p->report->load(spec->text, QStringLiteral("%1 (sub-report %2)").arg(name, spec->name), folder, {}, true);
    p->report->name_ = spec->name;
    p->report->parent_ = this;
    // Each link pairs a sub-report parameter name with a field of the main report's detail rows.
    // The name is resolved to an index here, so a misnamed parameter fails at load rather than at
    // run.
    for (const auto& link : spec->links) {
      const int idx = p->report->tpl_->paramIndex(link.first);
      if (idx < 0)
        throw Error(
            ErrorKind::Syntax,
            QStringLiteral("%1: sub-report '%2' has no parameter '%3' to link").arg(name, spec->name, link.first));
      p->links.append({idx, link.second});
    }
    subs_.push_back(std::move(p));
  }
}

QString Report::name() const { return name_; }
QString Report::path() const { return path_; }

void Report::invalidate() {
  layout_.reset();
  // Goes up the parent chain because a sub-report prints on its main report's pages, so the main
  // report's layout is stale too.
  if (parent_) parent_->invalidate();
}

// --- Parameters ------------------------------------------------------------------

bool Report::setParameter(int index, const QVariant& value) {
  // An index out of range returns false without throwing; only the by-name overload throws.
  if (index < 0 || index >= params_.size()) return false;
  ParameterField& f = params_[index];
  // If the conversion throws, the field keeps its old value and the layout is not invalidated.
  f.value = detail::ConvertParameter(f, value);
  f.hasValue = true;
  invalidate();
  return true;
}

void Report::setParameter(const QString& name, const QVariant& value) {
  const int idx = tpl_->paramIndex(name);
  if (idx < 0)
    throw Error(ErrorKind::UnknownParameter,
                QStringLiteral("The report %1 has no parameter field '%2'.").arg(name_, name));
  // The result is ignored: idx comes from the template, so it is in range.
  setParameter(idx, value);
}

void Report::setParameters(const QVariantList& values) {
  // Fields beyond the given values are left as they are. For example, 3 values for 5 fields set
  // fields 0 to 2 and leave 3 and 4 untouched.
  const int n = std::min(int(values.size()), parameterCount());
  for (int i = 0; i < n; ++i) setParameter(i, values[i]);
}

void Report::clearParameter(int index) {
  if (index < 0 || index >= params_.size()) return;
  // Returns the field to the no-value state, the same as a field never set.
  params_[index].value = QVariant();
  params_[index].hasValue = false;
  invalidate();
}

const ParameterField& Report::parameter(const QString& name) const {
  const int idx = tpl_->paramIndex(name);
  if (idx < 0)
    throw Error(ErrorKind::UnknownParameter,
                QStringLiteral("The report %1 has no parameter field '%2'.").arg(name_, name));
  return params_[idx];
}

// --- Texts -----------------------------------------------------------------------

QStringList Report::textNames() const { return textNames_; }

bool Report::setText(int index, const QString& value) {
  // Same bounds rule as setParameter(int): false and no change when out of range.
  if (index < 0 || index >= texts_.size()) return false;
  texts_[index] = value;
  invalidate();
  return true;
}

void Report::setText(const QString& name, const QString& value) {
  const int idx = tpl_->textIndex(name);
  if (idx < 0)
    throw Error(ErrorKind::UnknownParameter, QStringLiteral("The report %1 has no text '%2'.").arg(name_, name));
  setText(idx, value);
}

QString Report::text(const QString& name) const {
  const int idx = tpl_->textIndex(name);
  // An unknown name gives an empty string here, while setText with that name throws.
  return idx < 0 ? QString() : texts_[idx];
}

// --- Tables ------------------------------------------------------------------------

QStringList Report::tables() const {
  QStringList out;
  // In template order, the same order as the block indices used elsewhere.
  for (const auto& b : tpl_->blocks) out << b.name;
  return out;
}

void Report::setLogOnInfo(const QString& server, const QString& database, const QString& user,
                          const QString& password) {
  // Every table gets the same log-on. The data runs on the connection handed to
  // run(), which is already logged on; the values are kept for a backend that
  // opens a table's source itself, and are never written anywhere.
  for (LogOnInfo& l : logOn_) l = LogOnInfo{server, database, user, password, true};
}

// logOn_ was sized to the block count in load, so a valid block index always has an entry.
LogOnInfo Report::logOnInfo(const QString& table) const { return logOn_.value(requireBlock(table)); }

int Report::requireBlock(const QString& block) const {
  const int idx = tpl_->blockIndex(block);
  if (idx < 0)
    throw Error(ErrorKind::UnknownTable, QStringLiteral("The report %1 has no data block '%2'.").arg(name_, block));
  return idx;
}

// --- Sub-reports -------------------------------------------------------------------

QStringList Report::subreportNames() const {
  QStringList out;
  for (const auto& p : subs_) out << p->spec->name;
  return out;
}

Report& Report::OpenSubreport(const QString& name) {
  // Matched without regard to case; the first placement with that name wins.
  for (const auto& p : subs_)
    if (p->spec->name.compare(name, Qt::CaseInsensitive) == 0) return *p->report;
  throw Error(ErrorKind::MissingSubreport, QStringLiteral("The report %1 has no sub-report '%2'.").arg(name_, name));
}

// --- Data ----------------------------------------------------------------------------

QString Report::statementFor(int block, const QVector<ParameterField>& params, QVariantList* bound) const {
  // sqlParts holds the text around the placeholders, one more part than placeholders. With parts
  // "SELECT * FROM t WHERE a=", " AND b=", "" and placeholders 2 and 0, a binding block gives
  // "SELECT * FROM t WHERE a=? AND b=?" and binds parameter 2, then parameter 0. value() yields an
  // empty part if one is missing.
  const detail::DataBlock& b = tpl_->blocks[block];
  QString out = b.sqlParts.value(0);
  for (int i = 0; i < b.placeholders.size(); ++i) {
    const ParameterField& f = params[b.placeholders[i]];
    if (b.bind) {
      out += QLatin1Char('?');
      if (bound) *bound << detail::ParameterBound(f);
    } else {
      // A non-binding block gets the value written into the text as a literal shaped by
      // ParameterLiteral and the block's call flag.
      out += detail::ParameterLiteral(f, b.call);
    }
    out += b.sqlParts.value(i + 1);
  }
  return out;
}

QString Report::statement(const QString& block) const { return statementFor(requireBlock(block), params_, nullptr); }

QVariantList Report::boundValues(const QString& block) const {
  QVariantList bound;
  // Only the bound values are wanted here; the built statement is discarded.
  statementFor(requireBlock(block), params_, &bound);
  return bound;
}

void Report::setData(const QString& block, ado::ResultSetPtr rows) {
  // The template's own block name, lower-cased, is the key, so lookups are case-insensitive and
  // match the keys run() writes.
  const QString key = tpl_->blocks[requireBlock(block)].name.toLower();
  // Null rows are stored as an empty result, so the block reads as having returned no rows.
  data_[key] = rows ? rows : std::make_shared<ado::ResultSet>();
  // Marks the block so that run() does not overwrite the rows given here.
  given_.insert(key);
  invalidate();
}

ado::ResultSetPtr Report::data(const QString& block) const {
  // Null when neither run() nor setData has filled the block.
  return data_.value(tpl_->blocks[requireBlock(block)].name.toLower());
}

// Const, and writes into `into` rather than data_, so linked sub-report instances can fill their
// own copies without touching the sub-report's data.
void Report::runBlocks(ado::Connection& conn, const QVector<ParameterField>& params,
                       QHash<QString, ado::ResultSetPtr>& into) const {
  for (int i = 0; i < tpl_->blocks.size(); ++i) {
    const detail::DataBlock& b = tpl_->blocks[i];
    const QString key = b.name.toLower();
    if (given_.contains(key)) continue;
    QVariantList bound;
    const QString sql = statementFor(i, params, &bound);
    try {
      ado::RecordsetPtr rs = b.bind ? conn.Execute(sql, bound) : conn.Execute(sql);
      // b.result counts result sets from 1, and the loop steps to it. For result 3, k=1 moves to
      // the second set and k=2 to the third. It stops early when the recordset is missing or no
      // longer open.
      for (int k = 1; k < b.result && rs && rs->State() == ado::adStateOpen; ++k) rs = rs->NextRecordset();
      ado::ResultSetPtr rows = rs && rs->State() == ado::adStateOpen ? rs->data() : nullptr;
      // A missing or closed result is stored as an empty result set, so layout always finds an
      // entry for the block.
      into[key] = rows ? rows : std::make_shared<ado::ResultSet>();
    } catch (const ado::Error& e) {
      // The server's error is wrapped with the statement text, so the caller can show which SQL
      // failed.
      throw Error(ErrorKind::Data,
                  QStringLiteral("The report %1 could not read its data '%2': %3").arg(name_, b.name, e.message()),
                  sql);
    }
  }
}

void Report::run(ado::Connection& conn) {
  runBlocks(conn, params_, data_);
  for (const auto& p : subs_) {
    Report& sub = *p->report;
    if (p->links.isEmpty()) {
      // An unlinked sub-report runs with its own parameters into its own data_, including its own
      // sub-reports.
      sub.run(conn);
      continue;
    }
    // A linked sub-report runs once for every value its group takes.
    p->linked.clear();
    // With no detail block, or no detail columns, a linked sub-report gets no instances at all.
    if (tpl_->detailBlock < 0) continue;
    const ado::ResultSetPtr rows = data_.value(tpl_->blocks[tpl_->detailBlock].name.toLower());
    if (!rows || rows->columnCount() == 0) continue;
    QVector<int> fields;
    for (const auto& link : p->links) {
      // link.second names a field of the main report's detail rows; a field the data does not
      // return is an error rather than an empty link.
      const int idx = detail::FieldIndex(*rows, link.second);
      if (idx < 0)
        throw Error(ErrorKind::MissingField, QStringLiteral("The report %1 links sub-report '%2' to the field '%3', "
                                                            "which its data does not return.")
                                                 .arg(name_, sub.name_, link.second));
      fields << idx;
    }
    for (int r = 0; r < rows->rowCount; ++r) {
      QVariantList values;
      for (int f : fields) values << rows->at(r, f);
      // Rows with the same combination of link values share one instance. For example, detail rows
      // with link values 7, 7 and 9 run the sub-report twice.
      const QString key = detail::Placement::LinkKey(values);
      if (p->linked.contains(key)) continue;
      detail::Instance inst;
      // Each instance gets copies of the sub-report's parameters and rows, so linking never
      // changes the sub-report's own values. Blocks given by setData are copied and then skipped
      // by runBlocks.
      inst.params = sub.params_;
      for (int i = 0; i < p->links.size(); ++i) {
        ParameterField& pf = inst.params[p->links[i].first];
        pf.value = detail::ConvertParameter(pf, values[i]);
        pf.hasValue = true;
      }
      inst.data = sub.data_;
      sub.runBlocks(conn, inst.params, inst.data);
      p->linked.insert(key, inst);
    }
  }
  // New rows in this report and its instances make any cached layout stale.
  invalidate();
}

// --- Output ------------------------------------------------------------------------

void Report::setPrintTime(const QDateTime& when) {
  printTime_ = when;
  invalidate();
}

const detail::Layout& Report::layout() {
  // The layout is built once until invalidated. An unset print time is taken at build, so each
  // rebuild shows a fresh time.
  if (!layout_)
    layout_ = detail::BuildLayout(detail::Access::source(*this),
                                  printTime_.isValid() ? printTime_ : QDateTime::currentDateTime());
  return *layout_;
}

QSizeF Report::pageSizePoints() const {
  QSizeF pt = QPageSize(tpl_->pageSize).size(QPageSize::Point);
  // QPageSize gives the portrait size, so landscape swaps width and height.
  if (tpl_->orientation == QPageLayout::Landscape) pt.transpose();
  return pt;
}

int Report::pageCount() { return int(layout().pages.size()); }

QVector<GroupNode> Report::groupTree() { return layout().groupTree; }

QString Report::renderText() { return detail::RenderText(layout()); }

void Report::paintPage(QPainter& painter, int page, double dpi) { detail::PaintPage(layout(), painter, page, dpi); }

QImage Report::pageImage(int page, double dpi) {
  const QSizeF pt = pageSizePoints();
  // Points are 1/72 inch. An A4 width of 595.28 pt at 96 dpi gives ceil(793.7) = 794 px.
  const QSize px(int(std::ceil(pt.width() * dpi / 72.0)), int(std::ceil(pt.height() * dpi / 72.0)));
  QImage img(px, QImage::Format_RGB32);
  // 0.0254 m to the inch, so 96 dpi becomes 3780 dots per meter; this gives text the same metrics
  // as on a device of that dpi.
  const int dpm = int(std::lround(dpi / 0.0254));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  // Format_RGB32 starts with undefined pixels, so the page background is filled white first.
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  paintPage(p, page, dpi);
  return img;
}

QStringList Report::cutTexts(double dpi) {
  const detail::Layout& L = layout();
  // A 1×1 image at the requested dpi is enough: nothing is kept from the painting. PaintPage is
  // called only to collect, into cuts, the texts that do not fit at that resolution.
  QImage probe(1, 1, QImage::Format_RGB32);
  const int dpm = int(std::lround(dpi / 0.0254));
  probe.setDotsPerMeterX(dpm);
  probe.setDotsPerMeterY(dpm);
  QStringList cuts;
  for (int i = 0; i < L.pages.size(); ++i) {
    QPainter p(&probe);
    detail::PaintPage(L, p, i, dpi, &cuts);
  }
  return cuts;
}

void Report::renderPdf(const QString& path) {
  const detail::Layout& L = layout();
  QFile file(path);
  // Opening the file first gives an error message that carries the file's own reason.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Error(ErrorKind::Output,
                QStringLiteral("The PDF file '%1' cannot be written: %2").arg(path, file.errorString()));
  {
    // The writer and painter are scoped so that they finish writing into the file before it is
    // closed and checked.
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Recovery Room Station"));
    writer.setTitle(name_);
    // Zero margins make the painter's origin the paper's corner, matching the layout's full-page
    // coordinates.
    writer.setPageLayout(QPageLayout(QPageSize(tpl_->pageSize), tpl_->orientation, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(600);
    QPainter p;
    if (!p.begin(&writer))
      throw Error(ErrorKind::Output, QStringLiteral("The PDF file '%1' cannot be written.").arg(path));
    for (int i = 0; i < L.pages.size(); ++i) {
      // The writer starts on its first page, so a new page is added only before each later one.
      if (i > 0) writer.newPage();
      detail::PaintPage(L, p, i, writer.resolution());
    }
    p.end();
  }
  file.close();
  // Write errors that show only at close are caught here, after the PDF is complete.
  if (file.error() != QFileDevice::NoError)
    throw Error(ErrorKind::Output,
                QStringLiteral("The PDF file '%1' cannot be written: %2").arg(path, file.errorString()));
}

void Report::print(QPrinter& printer) {
  const detail::Layout& L = layout();
  // Full-page mode puts the origin at the paper's corner, as the zero margins expect.
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(tpl_->pageSize), tpl_->orientation, QMarginsF(0, 0, 0, 0)));
  printer.setDocName(name_);
  QPainter p;
  if (!p.begin(&printer))
    throw Error(ErrorKind::Output,
                QStringLiteral("The report %1 could not be sent to the printer %2.").arg(name_, printer.printerName()));
  for (int i = 0; i < L.pages.size(); ++i) {
    if (i > 0) printer.newPage();
    detail::PaintPage(L, p, i, printer.resolution());
  }
  p.end();
}

PrintOutcome Report::PrintOut() {
  // RRS_PRINTER set to "pdf" forces a file; any other value names a printer; empty means the
  // system default.
  const QString forced = QString::fromLocal8Bit(qgetenv("RRS_PRINTER")).trimmed();
  if (forced.compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0) {
    const QPrinterInfo info = forced.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(forced);
    // An unknown printer name or no default printer falls through to writing a PDF file.
    if (!info.isNull()) {
      QPrinter printer(info, QPrinter::HighResolution);
      print(printer);
      return PrintOutcome{PrintOutcome::Printer, info.printerName()};
    }
  }
  const QString folder = PrintFolder();
  if (!QDir().mkpath(folder))
    throw Error(ErrorKind::Output, QStringLiteral("The print folder '%1' cannot be created.").arg(folder));
  QString base = QFileInfo(name_).completeBaseName();
  // Characters outside letters, digits, '_' and '-' collapse to '_'. For example, "Ward list.rpt"
  // becomes "Ward_list".
  base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
  if (base.isEmpty()) base = QStringLiteral("report");
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
  const QDir dir(folder);
  QString path = dir.filePath(QStringLiteral("%1_%2.pdf").arg(base, stamp));
  // Two prints in the same second get _2, _3 and so on, so no earlier file is overwritten.
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = dir.filePath(QStringLiteral("%1_%2_%3.pdf").arg(base, stamp).arg(n));
  renderPdf(path);
  return PrintOutcome{PrintOutcome::File, QFileInfo(path).absoluteFilePath()};
}

// --- Print folder ------------------------------------------------------------------------

namespace {
QString& configuredFolder() {
  // A function-local static, so it is set up on first use whatever the order of static
  // initialisation.
  static QString folder;
  return folder;
}
}  // namespace

void SetPrintFolder(const QString& folder) { configuredFolder() = folder; }

QString PrintFolder() {
  const QString env = QString::fromLocal8Bit(qgetenv("RRS_PRINT_DIR"));
  if (!env.isEmpty()) return env;
  if (!configuredFolder().isEmpty()) return configuredFolder();
  // Beside the data folder (same rule as the data folder's own default).
  const QString data = QString::fromLocal8Bit(qgetenv("RRS_DATA_DIR"));
  if (!data.isEmpty()) {
    // The parent of the cleaned absolute data folder. For example, a data folder of /srv/app/data
    // gives /srv/app/prints.
    const QString parent = QFileInfo(QDir::cleanPath(QDir(data).absolutePath())).absolutePath();
    return QDir(parent).filePath(QStringLiteral("prints"));
  }
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // Used when the platform reports no writable data location.
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
  return base + QStringLiteral("/rrstation/prints");
}

}  // namespace report
