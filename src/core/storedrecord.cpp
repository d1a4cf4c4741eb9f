/*
 * Keeps a snapshot of a record's rows and compares it with what the same select answers now.
 * Loaded and Shown copy rows into the snapshot, and Read runs the select itself. CheckUnchanged
 * reruns the select and maps the loaded column names onto the new answer. It then matches the two
 * sets of rows as multisets through text keys built by keyOf and rowKey. When any row is left over
 * on either side, latestOf or the source's latestChange statement supplies who and when, and
 * ChangedMeanwhile is thrown with the caller's words appended.
 */
#include "core/storedrecord.h"

#include <QHash>
#include <stdexcept>

#include "core/meanwhile.h"
#include "platform/ado/ado.h"
#include "platform/forms/format.h"

namespace core {

namespace {

// A value as it is compared: exactly, Null apart from every text, numbers by
// their value whatever type the server gave them.
QString keyOf(const QVariant& v) {
  // Null and an invalid variant share one control-character key, so Null never matches an empty
  // text.
  if (!v.isValid() || v.isNull()) return QStringLiteral("\x01");
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      // Instants are keyed in ISO form with milliseconds, so they match only to the millisecond.
      return v.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
      return v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
    case QMetaType::Float:
      // Seventeen significant digits keep distinct doubles distinct, and a float is widened first;
      // 5.0 gives "5".
      return QString::number(v.toDouble(), 'g', 17);
    // Everything else goes through toString, so an integer 5 and a double 5.0 both key as "5".
    default:
      return v.toString();
  }
}

QString rowKey(const QVariantList& row) {
  QString key;
  for (const QVariant& v : row) {
    key += keyOf(v);
    // A separator after every value keeps ("ab","c") apart from ("a","bc").
    key += QChar(0x02);
  }
  return key;
}

int columnOf(const ado::ResultSet& set, const QString& name) {
  // An empty name means the source does not say, so no column is looked up.
  if (name.isEmpty()) return -1;
  for (int c = 0; c < set.columnCount(); ++c)
    if (set.names[c].compare(name, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

struct Change {
  QString who;
  QDateTime when;
  bool said() const { return !who.isEmpty() || when.isValid(); }
};

// Who and when of the latest of `rows` of `set`, where its columns say.
Change latestOf(const ado::ResultSet& set, const QVector<int>& rows, const StoredRecord::Source& source) {
  const int by = columnOf(set, source.changedBy);
  const int on = columnOf(set, source.changedOn);
  Change latest;
  // Without either column there is nothing to say: an empty Change.
  if (by < 0 && on < 0) return latest;
  bool first = true;
  for (int r : rows) {
    const QDateTime when = on < 0 ? QDateTime() : forms::ToDateTime(set.at(r, on));
    // The later write wins; of two at one time, the row the select gives last.
    if (!first && when.isValid() && latest.when.isValid() && when < latest.when) continue;
    if (!first && !when.isValid() && latest.when.isValid()) continue;
    latest.when = when;
    latest.who = by < 0 ? QString() : set.at(r, by).toString().trimmed();
    first = false;
  }
  return latest;
}

}  // namespace

// Copies every row of the result set regardless of the cursor. A recordset with no result set
// gives a record that is not loaded, which is then never checked.
StoredRecord StoredRecord::Loaded(Source source, const ado::Recordset& rows) {
  StoredRecord record;
  record.source_ = std::move(source);
  const ado::ResultSetPtr& set = rows.data();
  if (!set) return record;
  record.columns_ = set->names;
  for (int r = 0; r < set->rowCount; ++r) {
    QVariantList row;
    for (int c = 0; c < set->columnCount(); ++c) row << set->at(r, c);
    record.rows_ << row;
  }
  record.loaded_ = true;
  return record;
}

// One row in the order of `columns`. CheckUnchanged looks each name up in the select's answer, so
// every name must be a column the select returns.
StoredRecord StoredRecord::Shown(Source source, const QStringList& columns, const QVariantList& values) {
  StoredRecord record;
  record.source_ = std::move(source);
  record.columns_ = columns;
  record.rows_ << values;
  record.loaded_ = true;
  return record;
}

StoredRecord StoredRecord::Read(ado::Connection& conn, Source source) {
  ado::RecordsetPtr rs = conn.Execute(source.select, source.values);
  StoredRecord record = Loaded(std::move(source), *rs);
  // A statement that answers no record set still answers: no rows.
  record.loaded_ = true;
  return record;
}

void StoredRecord::CheckUnchanged(ado::Connection& conn, const QString& what, const QString& afterwards) const {
  // Wraps the fixed words in a function that ignores the answer, so a single overload holds the
  // check.
  CheckUnchanged(conn, what, [&afterwards](const ado::Recordset&) { return afterwards; });
}

void StoredRecord::CheckUnchanged(ado::Connection& conn, const QString& what,
                                  const std::function<QString(const ado::Recordset& now)>& afterwards) const {
  if (!loaded_) return;
  ado::RecordsetPtr rs = conn.Execute(source_.select, source_.values);
  const ado::ResultSet none;
  // A statement without a result set is compared as no rows, so a record that had rows reads as
  // removed.
  const ado::ResultSet& now = rs->data() ? *rs->data() : none;

  QVector<int> at;
  for (const QString& column : columns_) {
    const int c = columnOf(now, column);
    // A loaded column that the select no longer returns is thrown as logic_error, not as
    // ChangedMeanwhile.
    if (c < 0)
      throw std::logic_error(QStringLiteral("The record's statement no longer answers the column %1: %2")
                                 .arg(column, source_.select)
                                 .toStdString());
    at << c;
  }

  // Rows as loaded, each matched once; what is left over either way changed.
  QHash<QString, int> loaded;
  // Each key counts how many loaded rows hold it, so equal rows must appear as often now. Two
  // equal rows loaded and one now leaves a count of 1, which reads as removed.
  for (const QVariantList& row : rows_) ++loaded[rowKey(row)];
  QVector<int> added;
  for (int r = 0; r < now.rowCount; ++r) {
    QVariantList row;
    for (int c : at) row << now.at(r, c);
    auto found = loaded.find(rowKey(row));
    if (found != loaded.end() && found.value() > 0)
      --found.value();
    else
      added << r;
  }
  bool removed = false;
  for (int left : std::as_const(loaded)) removed = removed || left > 0;
  if (added.isEmpty() && !removed) return;

  // Who and when come from the added rows. When rows were only removed there are none, and
  // latestChange is run instead if the source gives it.
  Change change = latestOf(now, added, source_);
  if (!change.said() && !source_.latestChange.isEmpty()) {
    ado::RecordsetPtr latest = conn.Execute(source_.latestChange, source_.values);
    // Only the first row of that statement is read.
    if (latest->data() && latest->data()->rowCount > 0) change = latestOf(*latest->data(), {0}, source_);
  }

  // No added rows means a removal, added rows with nothing loaded means an entry, and anything
  // else is a change.
  const QString done = added.isEmpty()   ? QStringLiteral("removed")
                       : rows_.isEmpty() ? QStringLiteral("entered")
                                         : QStringLiteral("changed");
  QString message = what + QStringLiteral(" was ") + done + QStringLiteral(" at another workstation") +
                    ByWhomAndWhen(conn, change.who, change.when) + QStringLiteral(" since it was opened here.");
  // The caller's words are built from the select's answer, its cursor on the first row; empty
  // words add nothing to the message.
  const QString after = afterwards(*rs);
  if (!after.isEmpty()) message += QLatin1Char(' ') + after;
  throw ChangedMeanwhile(message);
}

}  // namespace core
