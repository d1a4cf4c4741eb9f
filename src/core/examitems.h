#pragma once
// The items of the exam lists: the chart's department lists, its list of other
// departments and the department pick lists.
//
// An item shows a fixed-column text (ExamListItem, OtherDepartmentItem) that the
// order basket keeps in its STRING column. What the item stands for (department,
// exam code, laboratory section) is kept beside the text as the item's data, and
// every reader takes it from there through ExamItemOf: a code longer than four
// characters or a section longer than three is never read back wrong from the
// columns. Putting an item back unchecked (PutBackItem) carries the data over.
//
//   core::AddExamItem(*list, core::ExamListItem(desc, "XR", code), {"XR", code.toString()});
//   const core::ExamItem exam = core::ExamItemOf(*list, list->ListIndex());
//   core::PutBackItem(*list, index, text);   // unchecked, at its sorted place, data kept

#include <QString>
#include <QVariant>
#include <optional>

namespace controls {
class CheckList;
}

namespace core {

// What an item of an exam list stands for. For an entry of the other
// departments' list, Dept is its revenue code and Code stays empty.
struct ExamItem {
  QString Dept;
  QString Code;
  QString Section;
  bool operator==(const ExamItem&) const = default;
};

// The text of a catalogue row in a department list: the description (its
// first character upper-cased, characters 2 to 45 lower-cased, trimmed) in
// columns 1 to 50, the department code in 51 and 52, then for the laboratory
// (a section given) the section in 53 to 55 (trimmed and blank-filled to three,
// or as stored when three or longer) and the code right-aligned in 56 to 59;
// for the others a blank and the code right-aligned in 54 to 57. A code of
// four characters or more is placed whole. A missing description counts as
// one blank.
QString ExamListItem(const QVariant& description, const QString& departmentCode, const QVariant& code,
                     const std::optional<QVariant>& section = std::nullopt);

// The text of an entry of the chart's list of other departments: the name,
// trimmed, 100 blanks and the revenue code, trimmed.
QString OtherDepartmentItem(const QVariant& itemName, const QVariant& revenueId);

// What a text of these two forms stands for, read by position: an other
// department's code as the text after the 100 blanks; an exam's department in
// columns 51 and 52, the laboratory's section in 53 to 55 and the code as the
// last four characters. The reading of an item added without its data.
ExamItem ParseExamItem(const QString& text);

// The description of an ExamListItem text: its first 45 characters, trimmed.
QString ExamDescription(const QString& text);
// The name of an OtherDepartmentItem text: the text, trimmed, less its revenue
// code (`code`; the last two characters when none is given). The 100 blanks stay.
QString OtherDepartmentName(const QString& text, const QString& code = QString());

// What a nurse reads of an item of either form: an exam's description (its
// columns 1 to 50, trimmed), an other department's name (the text before its
// 100 blanks, trimmed). Any other text, trimmed.
QString ExamItemName(const QString& text);
// Makes `list` show each item's name (ExamItemName) and keep the columns after
// it (department, section, code) out of sight; a long name wraps within the
// list, which never scrolls across.
void ShowExamNames(controls::CheckList& list);

// Adds `text` to `list` (at its sorted place in a sorted list) with `item` as its data.
void AddExamItem(controls::CheckList& list, const QString& text, const ExamItem& item);
// What item `index` of `list` stands for: its data, or for an item without
// data, ParseExamItem of its text. An index outside the list raises the list's error.
ExamItem ExamItemOf(const controls::CheckList& list, int index);

// Takes item `index` out of `list` and adds `text` again with the taken item's
// data: the item comes back unchecked at its sorted place, so the positions of
// the other items stay as they were; the current item stays current. Refreshes
// the list.
void PutBackItem(controls::CheckList& list, int index, const QString& text);

// Puts back the item a basket row came from: `indexText` is the row's INDEX,
// `text` its STRING. Should the list hold another item at that position, the
// checked item with the row's text is put back instead (none: nothing), so
// another exam never loses its check mark.
void PutBackRowItem(controls::CheckList& list, const QString& indexText, const QString& text);

}  // namespace core
