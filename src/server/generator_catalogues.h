#pragma once
// The catalogues of BUILD_FILE in any size: the departments' exams, other
// revenue of every section, diets, dosages and ICD codes, for tests and
// benchmarks that need many of them. The demo station's own catalogue
// (topics/catalogues.cpp) is hand-written; these rows are added beside it.

#include <QString>
#include <QVariantList>
#include <span>

#include "platform/ado/ado.h"

namespace server {

// One department's exam table: every one has the code, Description, Status,
// Common and its rates; the laboratory, x-ray and ultrasound also the
// quantity columns (Isprocedure, Openquantity, MaxQty).
struct ExamTable {
  const char* dept;   // "LB", "XR", ...
  const char* table;  // "BUILD_FILE..tbCoLabExam"
  const char* code;   // its key column
  int rates;          // rate letters from "A": 6 or 8
};
std::span<const ExamTable> ExamTables();
const ExamTable* ExamTableOf(const QString& dept);

// The sections whose other revenue the station charges and requests.
std::span<const char* const> OtherRevenueSections();

// A price for each rate letter from "A", from the price of class A: the
// classes cost more or less than A the same way in every catalogue, to the
// nearest 5.
QVariantList RatesFrom(double priceA, int letters);
// The price for rate letter `letter` ("A" to "H") of an item whose class A
// price is `priceA`: what the catalogues hold for that letter, as RatesFrom.
double ClassPrice(double priceA, const QString& letter);
// The rate letter a stay's charges are priced by: the class of the
// admission's room, "A" for an out-patient visit.
QString RateLetterOf(ado::Connection& conn, const QString& admission);

struct CatalogueOptions {
  quint32 seed = 1;
  // Records added to each exam table and to each catalogue below (other
  // revenue spread over the sections, diets, dosages, ICD codes).
  int items = 0;
};

// Adds the records through `conn` (inside the caller's transaction, if
// any; GenerateStation turns the statement log off around it, a caller of
// its own may want to). Codes are four characters or more beginning with a digit, so they
// never meet the demo's codes; records whose code exists are skipped. Of
// the names, one in four begins with each of four leading words, and every
// record whose name begins with the first word is active (tests and
// benchmarks count on it). Returns the number of rows written.
int GenerateCatalogues(ado::Connection& conn, const CatalogueOptions& options);

// The leading words of the generated names (exam tables and other revenue).
std::span<const char* const> GeneratedLeadingWords();

}  // namespace server
