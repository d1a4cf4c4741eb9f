#pragma once
// The charge slip print of the "Post Charges" window: after a save for the
// slip just posted (ORIGINAL COPY), and on demand for a slip of the posted
// list (REPRINTED COPY). The callers test IsPrintChargeSlip and prepare the
// slip's print lines on the server first.
//
// The template is the blank-paper one under RRNoPreprinted; otherwise the
// nurse chooses the pre-printed form (Yes) or blank paper (No). The report
// takes 16 values, in order: slip, patient, hospital number, "age / sex",
// membership, guarantor, room, admission, date-time twice, attending doctor,
// admission type, user name, "(user ID) user name", user name, copy label.

#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace charges {

struct ChargeSlipPrint {
  QString slip;
  QDateTime when;    // the posting's server time, or the chosen row's date
  QString userID;    // who validated the save, or the logged-in user on a reprint
  QString userName;
  bool reprint = false;
  // The viewer's caption; empty for this window's own.
  QString caption;
};

// The template file (path under ProgramFolder()), asking where a question is due.
QString ChargeSlipTemplate(bool reprint);
// The patient a slip is printed for, as a window's header and hand-over hold him.
struct SlipPatient {
  QString name, hospitalNumber, age, sex, membership, guarantor, room, admission, doctor, admissionType;
};
// The 16 report values of a slip of that patient (other windows' slips of the same layout).
QVariantList ChargeSlipValues(const SlipPatient& patient, const ChargeSlipPrint& print);
// Opens the template with the values and shows it in a viewer captioned
// "Print ChargeSlip" or "Reprint ChargeSlip". Errors reach the caller.
void PrintChargeSlip(const SlipPatient& patient, const ChargeSlipPrint& print);

}  // namespace charges
