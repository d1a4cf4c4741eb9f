#pragma once
// The chart's nurse's notes tab (tab 4). On "Notes Entry" a nurse writes a
// free-text note for a date, a time and a shift and saves it under the
// validated user; "Past Notes" lists the admission's notes newest first,
// shows the one clicked, prints it (Reports/NursesNotes.rpt) and lets its
// author correct it (Edit, then Update, each checking the author on the
// server). Nothing is kept between loads but what the controls show.
//
//   chart::WireNurseNotes(chart);   // once, from the chart's wiring
//   chart::LoadNurseNotes(chart);   // every visit of the tab

#include <QString>
#include <QStringList>

class frmFinal;

namespace controls {
class FlexGrid;
}

namespace chart {

// The template of the printed note, under the program folder.
inline const QString kNursesNotesReport = QStringLiteral("\\Reports\\NursesNotes.rpt");

// The three shifts in the order both shift boxes list them; these are the
// names stored with a note.
QStringList NoteShifts();

// The shift an hour (0 to 23) falls in: 6 to 14 "6AM-2PM", 15 to 22
// "2PM-10PM", 23 to 5 "10PM-6AM".
QString ShiftOfHour(int hour);

// A note's text as it is sent: every apostrophe a backquote (the notes stored
// rely on it).
QString NoteText(const QString& typed);

// The notes list's layout before a load fills it: 6 columns, 2 rows, the
// headings "Date / Time", "Day Shift", "Entered By", "User ID" over columns 1
// to 4, widths 1, 1700, 1000, 2500, 1000 and 0 twips (column 5, the note's
// number, hidden).
void PrepareNotesList(controls::FlexGrid& list);

// Loads the tab: the entry page's date, time and shift from the server's
// clock (its text stays), "Edit" disabled, the list laid out anew and filled
// with the notes of the admission in txtId (disabled when there are none);
// the note the Past Notes page shows stays selected when it is still listed,
// otherwise that page is emptied and "Print" disabled. A row looks selected
// only while its note is the one shown: before the first click none does. The
// focus goes to the note's text. Errors reach the caller.
void LoadNurseNotes(frmFinal& chart);

// Save: an empty note, or one of only blanks and line breaks, is refused
// ("No data to save?"); otherwise the user validation (asked again
// until a user validates or the nurse gives up), then the note written under
// that user in one transaction, the text emptied and the tab reloaded. A
// failure is rolled back and reaches the caller; the text stays.
void SaveNurseNote(frmFinal& chart);

// A click in the list, or a moving key of hers in it (an arrow, Page Up or
// Down, Home, End, also where it cannot move): "Update" disabled, then the
// current row's note read from the server and shown with its author, its row
// marked selected, "Print" and "Edit" enabled. On the empty list nothing
// happens; a note no longer on the server leaves the fields as they were and
// disables "Print" and "Edit".
void ShowPastNote(frmFinal& chart);

// Edit: the user validation, then the author check on the current row's note;
// the author gets the shown note's date, time, shift and text to correct and
// "Update"; anyone else is refused by name of the author and "Edit" disabled.
void EditPastNote(frmFinal& chart);

// Update: the author check again with the user validated for Edit, then the
// corrected note written in one transaction, the fields locked, the success
// told and the tab reloaded. A note the server no longer holds as the click
// showed it (changed or deleted at another workstation) is not written over:
// the nurse is told, and her correction stays open on screen. A failure is
// rolled back and reaches the caller with the note still open for correction.
void UpdatePastNote(frmFinal& chart);

// Print: the current row's note through NursesNotes.rpt (admission number,
// note number, hospital address) in a viewer captioned "Nurses Notes".
void PrintPastNote(frmFinal& chart);

// Connects the tab's controls to the handlers above (trapped); once.
void WireNurseNotes(frmFinal& chart);

}  // namespace chart
