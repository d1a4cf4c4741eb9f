#pragma once
// The laboratory results of an admission as a table: under a row per
// laboratory section, one row per exam with its normal values, one column per
// day from the first result day on, each cell holding that day's result(s) of
// the exam, and the exam's code in a last, hidden column (the graph of a row
// reads it there).
//
//   modGlobals::LabTabularFormat->AdmissionNumber = chart.txtId->text();
//   modGlobals::LabTabularFormat->Load_Results(*chart.mshflexLabTabular);
//
// The chart holds one (modGlobals::LabTabularFormat), made on first use.

#include <QColor>
#include <QString>

namespace ado {
class Recordset;
}
namespace controls {
class FlexGrid;
}

class clsLaboratoryTabularFormat {
 public:
  // A laboratory exam code; the table neither reads nor sets it.
  QString LabExamID;
  // The admission whose results are tabulated (used trimmed).
  QString AdmissionNumber;

  // Rebuilds the grid from the server: the admission's day range
  // (STATION..sp_Nurse_GetPatient_LabResult_MaxCol) and its result lines
  // (STATION..sp_Nurse_GetPatient_LabResult_NormalValues). Errors reach the
  // caller, with the grid as far as it was built.
  void Load_Results(controls::FlexGrid& Grid);

  // The table laid out from the two record sets, each read to its end:
  // `dayRange` gives maxcol (day columns; Null or no row: none) and StartDate
  // (the first day; Null, or a date shown as "01/01/00": no day headers, so no
  // result is placed), `results` the lines (Section, Exam, NormalValue,
  // LabExamID, Resultdate, result), the lines of one section together and
  // within it those of one exam. Row 0 holds the headers (none without
  // results), a section row its name, an exam row " " and the exam, its normal
  // values, its results by day (several of a day joined by ", ") and its code.
  // A new section always starts a new exam row; a Null shows as empty text.
  // Columns 0 and 1 are fixed (3500 and 2000 twips), a day column is 800
  // twips or 0 when no row has a value in it, the last column 0. While results
  // are laid out the non-fixed cells' background turns kLightRed; without
  // results it stays as it was.
  static void Fill(controls::FlexGrid& Grid, ado::Recordset& dayRange, ado::Recordset& results);

  // The table's background (C0C0FF as the laboratory's forms write it).
  static inline const QColor kLightRed = QColor(255, 192, 192);
  // The header of column 0: thirteen blanks, then the word.
  static inline const QString kExaminationHeader = QStringLiteral("             EXAMINATION");
};
