#pragma once
// Demo patients of the receivable update: discharged stays written with what
// the receivable search, its pick and the window's header read.

#include <QStringList>
#include <span>

#include "platform/ado/ado.h"

namespace server {

struct ReceivableDemoPatient {
  const char* hospNum;
  const char* last;
  const char* first;
  const char* middle;
  const char* sex;
  const char* birth;  // yyyy-MM-dd; null pointer: not known
  const char* blood;
};

struct ReceivableDemoStay {
  const char* id;
  const char* hospNum;
  int admittedDaysAgo;
  int dischargedDaysAgo;
  int billedDaysAgo;  // -1: account open
  bool lateCharges;   // billed, and receivables still let the station post late charges
  const char* account;
  bool cashBasis;          // the recovery room's and the laboratory's charges on cash basis
  const char* diet;        // in-patients; null pointer: none
  const char* membership;  // in-patients; null pointer: no membership row
  const char* admType;
  const char* diagnosis;
  const char* rateType = "A";  // out-patients: the visit's rate type
};

// Writes the patients, then the admissions (the i-th in rooms[i % rooms.size()];
// rooms holds one at least)
// and the out-patient visits, with their flags, history and membership rows.
void WriteReceivableDemo(ado::Connection& conn, std::span<const ReceivableDemoPatient> patients,
                         std::span<const ReceivableDemoStay> admissions, const QStringList& rooms,
                         std::span<const ReceivableDemoStay> visits);

}  // namespace server
