/*
 * Reads a laboratory exam's specimen and STAT flag on the program's connection and writes the
 * answers to the caller's Code, the globals ManySpecimens and SpecimenCode, and a window's
 * Routine/Stat pair.
 */
#include "core/lookups_lab.h"

#include <QRadioButton>

#include "core/modGlobals.h"
#include "platform/forms/format.h"

namespace core {

QString GetLabSpecimen(const QString& LabExamID, QString& Code) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {LabExamID.trimmed()}),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  // RecordCount picks the case; with several rows Code is cleared, so a code left from an earlier
  // exam never survives.
  const long rows = rs.RecordCount();
  QString description;
  if (rows == 0) {
    Code = QStringLiteral("0");
    description = QStringLiteral("None");
  } else if (rows == 1) {
    Code = forms::VbText(rs.value(QStringLiteral("Code")));
    description = forms::VbText(rs.value(QStringLiteral("Description")));
  } else {
    Code.clear();
  }
  rs.Close();
  // Both globals are written after Close in every case, so they always agree with what Code now
  // holds.
  modGlobals::ManySpecimens = rows > 1;
  modGlobals::SpecimenCode = Code;
  return description;
}

void SetLabStatOption(const QString& LabExamID, const forms::ControlArray<QRadioButton>& Option1) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, ") +
              QStringLiteral("case ") +
              QStringLiteral("When convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' ") +
              QStringLiteral("When convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' ") +
              QStringLiteral("END AS 'AFter5' from BUILD_FILE..tbcoLabExam Where LabexamID =") + ado::Quote(LabExamID),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  // An unknown exam returns before the option pair is touched.
  if (rs.Eof()) {
    rs.Close();
    return;
  }
  const QString stat = forms::VbText(rs.value(QStringLiteral("Stat")));
  const int dayOfWeek = rs.value(QStringLiteral("DayofWeek")).toInt();
  const QString after5 = forms::VbText(rs.value(QStringLiteral("AFter5")));
  rs.Close();

  // Element 0 is taken as Routine and element 1 as Stat; both must exist in the array.
  QRadioButton* routine = Option1[0];
  QRadioButton* statOption = Option1[1];
  if (stat == QLatin1String("Y")) {
    statOption->setChecked(true);
    routine->setEnabled(false);
    statOption->setEnabled(true);
  } else if (stat == QLatin1String("N")) {
    routine->setChecked(true);
    statOption->setEnabled(false);
    routine->setEnabled(true);
  } else {
    routine->setEnabled(true);
    statOption->setEnabled(true);
    // Example: with a blank flag at 18:00 after5 is "T", so Stat; with dayOfWeek 7 in the morning,
    // Stat too; otherwise Routine.
    if (dayOfWeek == 7 || after5 == QLatin1String("T"))
      statOption->setChecked(true);
    else
      routine->setChecked(true);
  }
}

}  // namespace core
