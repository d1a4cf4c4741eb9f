#pragma once
// What the topic files (server/topics/) share: the one table form that
// declares their named procedures and demo rows, and the helpers their
// procedures and demo rows use. A helper two topics need lives here, never
// copied between them.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>

#include "platform/ado/ado.h"
#include "platform/engine/engine.h"

namespace server {

// One procedure of the embedded server: the database it lives in, its name
// (called as DATABASE..name, ignoring case) and the C++ that answers a call.
struct NamedProcedure {
  const char* database;
  const char* name;
  void (*run)(engine::ProcContext&);
};

// Writes a topic's demo rows when a data folder is made.
using DemoRows = void (*)(ado::Connection&);

// What a topic declares: its procedures and its demo rows (nullptr: none).
// `where` names the topic when a procedure is declared twice.
struct Topic {
  std::span<const NamedProcedure> procedures;
  DemoRows demo = nullptr;
  engine::Registry::Where where;
};
inline Topic TopicOf(std::span<const NamedProcedure> procedures, DemoRows demo,
                     const engine::Registry::Where& where = engine::Registry::Where::current()) {
  return Topic{procedures, demo, where};
}

// --- Helpers --------------------------------------------------------------------

inline QString Latin1(const char* text) { return QString::fromLatin1(text); }

// "LAST, FIRST MIDDLE" from the three parts of a name, leaving out what is blank.
QString PersonName(const QVariant& last, const QVariant& first, const QVariant& middle);
// "DR. LAST, FIRST MIDDLE"; empty when the doctor has no name.
QString DoctorName(const QVariant& last, const QVariant& first, const QVariant& middle);
// Whole years from a birth date to a day; Null when the birth date is unknown.
QVariant AgeOn(const QVariant& birth, const QDate& day);

// Out-patient visit numbers end in "B"; their bill lines are kept apart.
bool IsOutPatientNumber(const QString& id);
// An item or generic code as the catalogue keys it (ItemKey, GenericKey): blanks and leading zeros dropped.
QString ItemCodeKey(const QString& code);
// The bill table of an admission or visit number ("BILLING..tbBillDailyBill" or "BILLING..tbBillOPDailyOut").
QString BillTable(const QString& id);
// The stay table of an admission or visit number ("PATIENT_DATA..tbPatient" or "PATIENT_DATA..tbOutPatient").
QString StayTable(const QString& id);

// A date argument of a call; a missing or unreadable date is refused rather
// than read as an open end ("The <what> is not a date ('<text>').").
QDate DateArg(engine::ProcContext& c, int i, const char* what);
// The same for a date and time, kept whole.
QDateTime DateTimeArg(engine::ProcContext& c, int i, const char* what);
// A station code argument; refused when blank.
QString StationArg(engine::ProcContext& c, int i);
// The stored form of a day's first instant, for comparisons with date-times.
QString StartOf(const QDate& day);

// A record set a procedure builds row by row.
ado::ResultSetPtr NewRows(const QStringList& names, const QVector<ado::DataTypeEnum>& types);
void AddRow(ado::ResultSet& rows, const QVariantList& values);

// The admission or out-patient visit `id` as the server holds it (numbers
// compare ignoring case); the call is refused ("The admission <id> does not
// exist.") when there is none.
QString RequireStay(engine::ProcContext& c, const QString& id);
// A credit of a line billed to a stay: what `CreditBillLine` writes.
struct BillCredit {
  QString stay;         // the admission or visit number as the server holds it
  QString slip;         // the reference the line was billed under
  QString dept;         // its revenue code
  QString item;         // its item code
  double amount = 0;    // what is credited, as a positive number
  double quantity = 0;  // likewise
  QDateTime when;
  QString user;        // who credits it
  QString supervisor;  // who approved; empty when nobody had to
  QString remarks;     // why, as typed
};
// What is left of a line billed to a stay (the credit's stay, slip,
// department and item): its charges and every credit of it together, by
// whoever wrote them. `posted` is false when the bill has no such line.
struct BilledLine {
  bool posted = false;
  double amount = 0;
  double quantity = 0;
  QVariant description;  // the first line's
  // Nothing left to credit: no amount, and no quantity to give back either.
  bool Spent() const;
};
BilledLine BillLineLeft(engine::ProcContext& c, const BillCredit& line);
// Credits a line of the stay's bill: a line of its own under the same slip,
// department and item, the amount and quantity negated (TransType "C"), with
// the posted line's description, so that the line nets to what is left of it.
// Refused when the bill has no such line ("The charge <item> of <dept> under
// <slip> was not posted to <stay>.") or when less of it is left than the
// credit ("The charge <item> under <slip> was already revoked."), so that a
// line is never credited twice.
void CreditBillLine(engine::ProcContext& c, const BillCredit& credit);
// Whether a request of the stay is still pending at a department: sent, and
// neither processed nor revoked.
bool HasPendingRequests(engine::ProcContext& c, const QString& id);
// The hospital number of an admission or out-patient visit; Null when there is none.
QVariant HospitalNumberOf(ado::Connection& conn, const QString& admission);
// An inventory item as the station names it on requests, lists and forms:
// its drug name, a blank and its description (a medicine's strength and
// form, a supply's size), "TORADOL 30 MG/ML AMPULE"; the code itself when
// the catalogue has no such item.
QString ItemDescription(ado::Connection& conn, const QString& item);
// The pharmacy's issue of a medicine request on the stock card at `when`,
// under slip `slip`: the quantity requested, at the in-patient's or the
// out-patient's price, the line bearing the request's number.
void IssueRequest(ado::Connection& conn, const QString& request, const QString& slip, const QDateTime& when);

// A radiology interpretation as the section's word processor keeps it (rich
// text): the headings "FINDINGS:" and "IMPRESSION:" in bold, each paragraph
// ("\n" between them) ended with \par; findings alone without a heading when
// there is no impression.
QString InterpretationRtf(const QString& findings, const QString& impression);

// Whether a query on the connection gives a row.
bool HasRow(ado::Connection& conn, const QString& sql, const QVariantList& values = {});

}  // namespace server
