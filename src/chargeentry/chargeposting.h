#pragma once
// The button row of the "Post Charges" window (Command1: Save, View RR
// Packages, Close, Refresh, Delete, Ignore All), above all the save.
//
// The save refuses, in order: a grid with no line holding entries (a package
// picked into line 1 is not blank), a line with a description and no
// quantity, a grid without descriptions, lines begun but not complete
// (named); then asks the nurse to verify and validates the user, who must
// hold right "3" (else the nurse may try again or give up). The posting is
// one transaction: the slip number drawn from the counter (used numbers
// skipped), each complete line (medicines and supplies to the stock card,
// services to the bill), the slip's print lines, oxygen readings, approved
// prices and the package items left out. A failure rolls it all back before
// it is reported; the grid keeps its lines and a retry draws again. Inside
// the transaction, before anything is written, the window's gates are asked
// again, and under AllowZeroOnHand each medicine or supply line's stock as it
// stands then: what billing, a department or another workstation changed
// while the nurse entered the lines refuses the posting in plain words,
// nothing written, and the posted list is reloaded. After the commit the
// grid starts afresh and the slip prints; a print failure is reported as
// such and the posting stands.

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace controls {
class FlexGrid;
class GridEditor;
}  // namespace controls

namespace ado {
class Connection;
}

namespace charges {

class ChargeEntryGrid;
class EntryWindowParts;
struct SlipPatient;

// The window a posting works on: its entry grid, the package items handed to
// the picker, the header's numbers and room, its Save button, and what it
// does around the posting.
struct PostingWindow {
  ChargeEntryGrid* entry;
  controls::FlexGrid *grid, *packageItems;
  controls::GridEditor* editor;
  QLineEdit *hospitalNumber, *admission, *room;
  QPushButton* save;
  QString patientType;       // "I", or "O" for a visit
  QString chargingStation;   // what a service line records as the charging station
  std::function<SlipPatient()> slipPatient;  // the patient of the slip, read before the reset
  std::function<void()> reset;   // the window's initialisation after a posting
  std::function<void()> reload;  // its posted list
  // The window's gates asked again inside the posting's transaction (none: the window has none to ask);
  // throws core::ChangedMeanwhile when the account no longer takes the window's charges.
  std::function<void()> stillOpen;
};
// The controls of a window made of EntryWindowParts (entrywindow.h), with
// the grid its package picker fills; the caller adds the rest.
PostingWindow PostingWindowOf(EntryWindowParts& window, controls::FlexGrid* packageItems);

// What a save on the entry grid refuses before it asks anything, in this
// order: a blank grid, a line with a description and no quantity ("Please
// enter quantity to request for <description>."), a grid without
// descriptions, lines begun but not complete (named). The charge windows and
// the assessment windows word the first and third refusals their own way.
struct SaveChecks {
  // The refusal of a blank grid (and its title), of a grid without descriptions (titled "Notification").
  QString blankGrid, blankGridTitle, blankData;
  // Blank: line 1 alone, without a department (the assessment windows); else no line holding entries (a
  // package picked into the empty grid fills line 1 without adding the line that typing would).
  bool blankWithoutDepartment = false;
  // Descriptions and quantities as they stand (the assessment windows); else trimmed.
  bool untrimmed = false;
};
// True when the save may go on; else the refusal was shown.
bool CheckedBeforeSave(ChargeEntryGrid& entry, controls::FlexGrid& grid, controls::GridEditor& editor,
                       const SaveChecks& checks);

// Thrown while a save draws its number from a station without the counter.
struct NoCounter {};

// Runs a save's posting, `post`, which draws the number and commits its
// transaction. When it throws, the transaction is rolled back by then: no
// number is held, `save` is enabled again (the lines stay for a retry, which
// draws again), and the nurse is told why: `noCounter` (titled
// "Notification") where the station has no counter, what changed meanwhile
// (core::ChangedMeanwhile, then `reload` runs), else the error
// (ShowErrorMessage). True when `post` went through.
bool PostedOrReported(QPushButton& save, const QString& noCounter, const std::function<void()>& post,
                      const std::function<void()>& reload = {});

// How a window's posting speaks and what it writes besides the lines.
struct PostingRules {
  // The refusals of a grid with no line holding entries, and of lines without descriptions.
  QString blankGrid, blankGridTitle, blankData;
  // The right the validated user needs, its refusal, and the question after a refusal or a validation given up.
  QString right, noRight, noRightTitle, givenUp, givenUpTitle;
  // Clears the stay's late-charges flag with every line.
  bool clearLateCharges = false;
  // Records unit prices changed under a supervisor's approval.
  bool supervisorPrices = true;
  // Lets OnlyShowPackageCSlip keep package medicines off the slip.
  bool packageOnlySlip = true;
  // Packages only for an in-patient with one tagged, where the hospital asks for it.
  bool packageNeedsTag = true;
  // After the package picker the box over the last line's department is hidden again (her keys on the
  // grid open it); else it stays there with her keys in it.
  bool packageHidesBox = true;
  // Titles of the deletion's refusal and question; package lines kept where the hospital asks for it.
  QString deleteTitle, deleteQuestionTitle;
  bool packageLinesStay = true;
};

// The posting of a window by its rules; true when the lines were posted.
bool SaveCharges(const PostingWindow& window, const PostingRules& rules);
// The package picker on the entry grid, then the cell entry on its last line (the box hidden again where
// the window's rules say so).
void ViewPackages(const PostingWindow& window, const PostingRules& rules);
// Deletes or clears the entry grid's current line, the lines renumbered.
void DeleteLine(const PostingWindow& window, const PostingRules& rules);

// The oxygen readings of line `row` recorded under `number` (a charge slip or
// an assessment) for admission `idNum`, when the line is of "OX" and was
// charged by a reading (its flag above 0); inside the caller's transaction.
void SaveOxygenReading(ado::Connection& conn, const ChargeEntryGrid& entry, int row, const QString& idNum,
                       const QString& number, const QString& user);

}  // namespace charges
