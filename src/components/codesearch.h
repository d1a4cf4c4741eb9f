#pragma once
// The suite's code search component: it finds one record of a catalogue
// (doctors, stations, diets, dosages, the departments' exams, other revenue)
// by its code or by the first letters of its name, and lets the nurse pick
// from a modal list when the text does not name one record by itself.
//
//   CodeSearch->OtherSectionID = QStringLiteral("OR");        // kind 21 only
//   if (!CodeSearch->SearchListing(typed.trimmed(), codesearch::OtherRevenue)) return;  // nothing chosen
//   code = CodeSearch->OtherRevenueRecord.ResultCode;
//   if (auto rate = CodeSearch->OtherRevenueRecord.Rate(RoomClassID)) amount = *rate;   // letter it lacks: unwritten
//
// SearchListing(text, kind), the text trimmed:
// - Only active records (Status "A") are searched.
// - A text equal to the code of one record (case ignored) gives that record
//   at once, without a window: true.
// - Otherwise, an empty text included, the modal list "frmCodeSearchList"
//   (caption naming the catalogue) shows every record whose code or name
//   begins with the text: code, name and the kind's own column (laboratory
//   section, diet remarks, dosage frequency). Typing in its box "txtSearch"
//   narrows (or widens) the list the same way. A double-click, Enter or
//   "Select" picks the current row: true. Esc or "Close" picks nothing: false.
//   A doctor's name is the last name, or "LAST, FIRST" as the list shows it.
//   For a text, its first row is current when the list opens.
// - A text that no code and no name begins with opens the same list on the
//   whole catalogue, its box empty, under the words "No item of LB begins
//   with "CBC". ..." (the section of kind 21, else the list's caption), so
//   the nurse learns that nothing matches and can choose or close; an empty
//   catalogue opens it empty, saying so ("There is no item of LB."). With
//   codesearch::NoMatch::Quiet (a caller that says in its own words that the
//   code does not exist, or a first search that another catalogue's search
//   follows) such a text gives false at once, without a window; an empty
//   text still opens the whole list.
// - A whole list, shown for an empty text or for a text nothing begins with,
//   has no current row until the nurse moves to one (arrow or page keys, a
//   click) or types: the Enter that follows her code, or a reflex Enter in
//   the list, takes nothing.
// - After true the record of the kind holds the record found; after false
//   every record is as it was before the call.
// - Kind 21 searches only the other revenue of the section (department code)
//   in OtherSectionID, trimmed; an empty section finds nothing.
// - The text reaches the server bound as a value: %, _ and [ typed are data.
//
// Errors: an unknown kind throws codesearch::UnknownListKind naming it; a
// search before Initialize_Classes or without a Connection throws ado::Error
// (kind Connection); a failing server throws its ado::Error. Nothing is
// shown for them: the caller's error trap reports them.
//
// Values are text as the windows write them into their cells: codes and
// names as stored (not trimmed), numbers without grouping ("350", "1250.5"),
// an empty text for a value the catalogue leaves unset.

#include <QString>
#include <optional>
#include <stdexcept>

#include "platform/ado/ado.h"

namespace codesearch {

// The list kinds callers pass to SearchListing.
enum ListKind {
  Doctors = 1,
  Diets = 6,
  Stations = 10,
  CTExams = 14,
  Dosages = 16,
  HSExams = 17,  // heart station
  LabExams = 18,
  NuclearExams = 20,
  OtherRevenue = 21,  // of OtherSectionID
  PTExams = 23,       // physical therapy
  RTSExams = 25,      // pulmonary
  UltrasoundExams = 27,
  XrayExams = 29,
};

// What SearchListing does with a text that no record begins with.
enum class NoMatch {
  ShowCatalogue,  // the list of the whole catalogue, saying that nothing begins with the text
  Quiet,          // false at once, without a window: the caller says so itself, or searches another catalogue next
};

// A kind SearchListing does not know; kind() is the number passed.
class UnknownListKind : public std::invalid_argument {
 public:
  explicit UnknownListKind(int kind);
  int kind() const { return kind_; }

 private:
  int kind_;
};

// The prices of the laboratory, x-ray and ultrasound exams: rate classes A to F.
struct RatesAToF {
  QString RateA, RateB, RateC, RateD, RateE, RateF;
  // The price for a rate letter ("A" gives RateA; the letter is trimmed and
  // must be a capital). No value when the record has no rate of that letter
  // ("G", "H", "", anything else): the caller then leaves its price unwritten.
  std::optional<QString> Rate(const QString& letter) const;
};

// The prices of every other exam and of other revenue: rate classes A to H.
struct RatesAToH : RatesAToF {
  QString RateG, RateH;
  std::optional<QString> Rate(const QString& letter) const;
};

struct DoctorRecord {  // kind 1
  QString ResultCode, Lastname, FirstName;
};
struct DietRecord {  // kind 6
  QString ResultCode, Diet, Remarks;
};
struct StationRecord {  // kind 10
  QString ResultCode, Station;
};
struct DosageRecord {  // kind 16; Frequency: doses a day, the quantity a dosage stands for
  QString ResultCode, Frequency;
};
struct LabExamRecord : RatesAToF {  // kind 18
  QString ResultCode, LabExam, LabSectionID;
};
struct UltrasoundRecord : RatesAToF {  // kind 27
  QString ResultCode, UltraExam;
};
struct XrayExamRecord : RatesAToF {  // kind 29
  QString ResultCode, XrayExam;
};
struct CTExamRecord : RatesAToH {  // kind 14
  QString ResultCode, CTExam;
};
struct HSExamRecord : RatesAToH {  // kind 17
  QString ResultCode, HSExam;
};
struct NuclearExamRecord : RatesAToH {  // kind 20
  QString ResultCode, NuclearExam;
};
struct PTExamRecord : RatesAToH {  // kind 23
  QString ResultCode, PTExam;
};
struct RTSExamRecord : RatesAToH {  // kind 25
  QString ResultCode, RTSExam;
};
struct OtherRevenueRecord : RatesAToH {  // kind 21
  QString ResultCode, OtherRevenue;
};

}  // namespace codesearch

class CodeSearchComponent {
 public:
  virtual ~CodeSearchComponent() = default;

  // Set-up by the main window at start-up.
  QString MTS_Server;
  bool SearchMode = false;
  // Readies the search classes; the searches refuse to run before it.
  virtual void Initialize_Classes() { classesReady_ = true; }
  bool ClassesReady() const { return classesReady_; }
  ado::ConnectionPtr Connection;
  QString CompanyName;

  // The section (department code) the next kind 21 search is limited to.
  QString OtherSectionID;

  // See the top of this file.
  bool SearchListing(const QString& text, int kind, codesearch::NoMatch noMatch = codesearch::NoMatch::ShowCatalogue);

  // The record last found of each kind.
  codesearch::DoctorRecord DoctorRecord;
  codesearch::DietRecord DietRecord;
  codesearch::StationRecord StationRecord;
  codesearch::DosageRecord DosageRecord;
  codesearch::CTExamRecord CTExamRecord;
  codesearch::HSExamRecord HSExamRecord;
  codesearch::LabExamRecord LabExamRecord;
  codesearch::NuclearExamRecord NuclearExamRecord;
  codesearch::OtherRevenueRecord OtherRevenueRecord;
  codesearch::PTExamRecord PTExamRecord;
  codesearch::RTSExamRecord RTSExamRecord;
  codesearch::UltrasoundRecord UltrasoundRecord;
  codesearch::XrayExamRecord XrayExamRecord;

 private:
  bool classesReady_ = false;
};
