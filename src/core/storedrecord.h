#pragma once
// A record as a window loaded it, and the check a save makes inside its
// transaction that the record is still stored so: one nurse's edit is never
// written over another's that she did not see.
//
// The contract:
//
// - The window keeps a StoredRecord beside what it shows, taken when it loads
//   what it shows: from the record set of its own load (Loaded: no statement
//   of its own), or, where the window shows what another load gave it (a
//   header box), from those values (Shown). A window that writes the record
//   and goes on showing what it wrote takes it again (Read) inside the same
//   transaction, after its writes.
// - The record is what the Source's select answers now: the rows it returns,
//   compared on the columns that were loaded (by name, ignoring case), every
//   value exactly (text case and blanks count; Null is not an empty text).
//   The order of the rows does not count. The select may answer more columns
//   than were loaded: who last wrote a row and when (changedBy, changedOn).
// - CheckUnchanged runs inside the save's transaction, after every question
//   and validation dialog and before the first write. When the rows differ it
//   throws core::ChangedMeanwhile (core/meanwhile.h) in plain words: what was
//   changed, entered or removed at another workstation, by whom (worded by
//   core::ByWhomAndWhen: the user's name and code where the station knows
//   him) and when, where
//   the record says; then the window's own words (what was not saved, what
//   stays on screen). The transaction guard rolls back as it unwinds, so
//   nothing is written. A record never loaded is not checked.
// - Nothing is shown, and nothing on screen is touched, by this class: the
//   window's handler tells the nurse (core::SaveOrReload or its error trap)
//   and decides what to reload; the nurse's typed text is hers to keep.
//
//   // the load
//   ado::RecordsetPtr rs = conn.Execute(noteSelect, {number});
//   chart.NoteRecord = core::StoredRecord::Loaded({.select = noteSelect, .values = {number}}, *rs);
//   // the save
//   ado::Transaction t(conn);
//   chart.NoteRecord.CheckUnchanged(conn, QStringLiteral("This nurse's note"),
//                                   QStringLiteral("Nothing was saved."));
//   ...writes...
//   t.Commit();

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace core {

class StoredRecord {
 public:
  // Where the record is kept. Every value enters `select` through its '?'
  // markers (or ado::Quote where the select is the load's own text).
  struct Source {
    QString select{};
    QVariantList values{};
    // Columns of `select` naming who last wrote a row (an employee code, or
    // a user's name as a validation records it) and when; empty when the
    // record does not say.
    QString changedBy{};
    QString changedOn{};
    // Where the record's rows no longer say it (a row removed, or a select
    // without those columns): a statement, run with `values`, whose first row
    // answers changedBy and changedOn of the record's latest write.
    QString latestChange{};
  };

  StoredRecord() = default;

  // The rows of `rows` (all of them, wherever its cursor stands), as the
  // window's load read them through a statement answering what `source`
  // answers.
  static StoredRecord Loaded(Source source, const ado::Recordset& rows);
  // One row of `columns` holding `values`, as the window shows them.
  static StoredRecord Shown(Source source, const QStringList& columns, const QVariantList& values);
  // The record as it is stored now.
  static StoredRecord Read(ado::Connection& conn, Source source);

  bool isLoaded() const { return loaded_; }
  const Source& source() const { return source_; }

  // Throws ChangedMeanwhile, "<what> was changed at another workstation by
  // <who> on <when> since it was opened here. <afterwards>", when the record
  // is no longer stored as it was loaded. To be called inside the save's
  // transaction.
  void CheckUnchanged(ado::Connection& conn, const QString& what, const QString& afterwards) const;
  // As above, where the words after the change name what is stored now:
  // `afterwards` is given the select's answer (its cursor on the first row).
  void CheckUnchanged(ado::Connection& conn, const QString& what,
                      const std::function<QString(const ado::Recordset& now)>& afterwards) const;

 private:
  Source source_;
  QStringList columns_;
  QVector<QVariantList> rows_;
  bool loaded_ = false;
};

}  // namespace core
