#pragma once
// Builds a station of any size on the embedded server from a seed: stations,
// room classes, rooms, doctors, guarantor companies, patients, in-patient
// admissions and out-patient visits in every billing state, and nurse users
// with scrambled access codes and department access. The same seed and options
// give the same rows, so a test states only the rows that matter to it.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "platform/ado/ado.h"
#include "platform/engine/engine.h"

namespace server {

struct GeneratorOptions {
  quint32 seed = 1;
  int admissions = 200;  // in-patient admissions
  int outpatients = 60;  // out-patient (OPD and emergency) visits, numbers ending in "B"
  int patients = 0;      // 0: about four patients for every five stays
  int doctors = 24;
  int rooms = 0;  // 0: enough beds for every admission still in the house
  int companies = 12;
  int users = 8;  // nurse users besides the fixed demo users
  int catalogueItems = 0;  // records added to each catalogue (GenerateCatalogues)
  // Shares of the admissions in each state (the rest are open accounts).
  double dischargedShare = 0.25;
  double billedShare = 0.15;     // billed while still admitted
  double cashBasisShare = 0.20;  // on cash basis for some departments
  // "Now" of the generated station; invalid: the server clock.
  QDateTime now;
  // Where the generated numbers start, so a second run can add to a station.
  int firstHospitalNumber = 100001;
  int firstAdmission = 200001;
  int firstOutPatient = 300001;
  int firstEmployee = 5001;
  // Rooms whose beds the generated admissions leave free (for rows a caller adds itself).
  QStringList reservedRooms;
  // Bill and stock-card lines under charge slips numbered from firstChargeSlip (generator_charges.cpp).
  int chargeLines = 0;
  int firstChargeSlip = 1;
  // Of those, the first ones go to the first admission made (a stay with many postings).
  int chargeLinesOfFirstAdmission = 0;
  // Vital-sign readings on every generated admission, one every 15 minutes up to now.
  int vitalSignsPerAdmission = 0;
  // Inventory: catalogue items (with a tenth as many generics) and stock card
  // lines of the generated stays, issues with some returns and reversals.
  int items = 0;
  int stockCardLines = 0;
  // Released x-ray results on every generated admission, a day's worth of
  // films apart, each with a rich-text interpretation (generator_radiology.cpp).
  int xrayResultsPerAdmission = 0;
  // Nurses' notes on every generated admission, one every shift back from now (generator_nurse_notes.cpp).
  int nurseNotesPerAdmission = 0;
  // Released laboratory results on every generated admission, one test each,
  // spread over labResultDays days (generator_laboratory.cpp).
  int labResultsPerAdmission = 0;
  int labResultDays = 30;
};

// What was made, for tests to pick rows by state.
struct GeneratedStation {
  QStringList hospitalNumbers;
  QStringList admissions;            // every in-patient admission number
  QStringList openAdmissions;        // admitted, account open, no cash basis
  QStringList billedAdmissions;      // billing date set, still admitted
  QStringList cashBasisAdmissions;   // admitted, some Okey flag false, 0 or null
  QStringList dischargedAdmissions;  // discharge date set
  QStringList outpatients;           // every visit number (ends in "B")
  QStringList openOutpatients;
  QStringList billedOutpatients;
  QStringList rooms;
  QStringList doctors;
  QStringList companies;
  QList<QPair<QString, QString>> users;  // employee ID, access code in clear
  QStringList items;                     // catalogue item codes made
};

// Fills the station's tables through `conn` in one transaction. Catalogue rows
// that already exist are kept.
GeneratedStation GenerateStation(ado::Connection& conn, const GeneratorOptions& options);
// The charge lines of options.chargeLines over the stays made; part of GenerateStation.
void GenerateChargeLines(ado::Connection& conn, const GeneratorOptions& options, const GeneratedStation& made);

// Adds options.vitalSignsPerAdmission readings to each of `admissions`
// (generator_vitalsigns.cpp); GenerateStation calls it for its admissions.
void GenerateVitalSigns(ado::Connection& conn, const QStringList& admissions, const GeneratorOptions& options);

// Adds options.xrayResultsPerAdmission released x-ray results to each of
// `admissions` (generator_radiology.cpp); GenerateStation calls it for its admissions.
void GenerateRadiologyResults(ado::Connection& conn, const QStringList& admissions, const GeneratorOptions& options);
// Laboratory results of `admissions` (generator_laboratory.cpp); GenerateStation calls it for its admissions.
void GenerateLaboratoryResults(ado::Connection& conn, const QStringList& admissions, const GeneratorOptions& options);

// Adds options.nurseNotesPerAdmission nurses' notes to each of `admissions`
// (generator_nurse_notes.cpp); GenerateStation calls it for its admissions.
void GenerateNurseNotes(ado::Connection& conn, const QStringList& admissions, const GeneratorOptions& options);

// The inventory part of GenerateStation: items and stock card lines (generator_drugs.cpp).
void GenerateInventory(ado::Connection& conn, const GeneratorOptions& options, GeneratedStation& made);

// The fixed demo rows that the README names: in-patients in each state, out-patient
// visits and the demo users. Added by the demo station after the generated rows.
struct DemoUser {
  const char* employeeId;
  const char* accessCode;
  const char* role;
};
const QList<DemoUser>& DemoUsers();

}  // namespace server
