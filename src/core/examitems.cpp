/*
 * Builds and reads the fixed-column texts of the exam lists. Each item's department, code and
 * section are kept beside its text as a three-string list under kItemRole. Items are added through
 * AddExamItem and read through ExamItemOf, which falls back to reading by position (ParseExamItem)
 * when an item holds no such list. PutBackItem and PutBackRowItem take an item out and add it
 * again with the same data.
 */
#include "core/examitems.h"

#include <QListWidgetItem>
#include <QStringList>
#include <stdexcept>

#include "core/modGlobals.h"
#include "platform/controls/checklist.h"

namespace core {

namespace examitems {
namespace {

// Where an item keeps its data; Qt::UserRole is the list's ItemData.
constexpr int kItemRole = Qt::UserRole + 1;

// The separator of an other department's entry. ParseExamItem, ExamItemName and
// OtherDepartmentItem all use this one string.
const QString& hundredBlanks() {
  static const QString blanks(100, QLatin1Char(' '));
  return blanks;
}

// A missing item becomes std::out_of_range, so ExamItemOf and PutBackItem stop there instead of
// using a null item.
QListWidgetItem* itemAt(const controls::CheckList& list, int index) {
  QListWidgetItem* it = list.item(index);
  if (!it) throw std::out_of_range(QStringLiteral("Invalid list index %1").arg(index).toStdString());
  return it;
}

// The order Dept, Code, Section is the order ExamItemOf reads back.
QVariant packed(const ExamItem& item) { return QStringList{item.Dept, item.Code, item.Section}; }

}  // namespace
}  // namespace examitems

QString ExamListItem(const QVariant& description, const QString& departmentCode, const QVariant& code,
                     const std::optional<QVariant>& section) {
  const QString stored = modGlobals::CheckNull(description);
  // mid(1, 44) keeps characters 2 to 45. Example: "CHEST X-RAY PA" becomes "Chest x-ray pa", and
  // anything past the 45th character is dropped.
  const QString shown = (stored.left(1).toUpper() + stored.mid(1, 44).toLower()).trimmed();
  // leftJustified with truncation pads or cuts the description to exactly 50 columns, so the
  // department code always starts in column 51.
  QString text = shown.leftJustified(50, QLatin1Char(' '), true) + departmentCode;
  if (section) {
    const QString sectionStored = section->isNull() ? QString() : section->toString();
    const QString trimmed = sectionStored.trimmed();
    // A section "H" becomes "H  ". A section of three or more characters is kept as stored,
    // untrimmed, so a longer one pushes the code further right.
    text += trimmed.size() < 3 ? trimmed.leftJustified(3) : sectionStored;
  } else {
    text += QLatin1Char(' ');
  }
  const QString codeText = code.isNull() ? QString() : code.toString().trimmed();
  // rightJustified without truncation pads a short code to four columns: "12" gives "  12", while
  // a code of five characters keeps all five.
  return text + codeText.rightJustified(4);
}

QString OtherDepartmentItem(const QVariant& itemName, const QVariant& revenueId) {
  auto trimmed = [](const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); };
  return trimmed(itemName) + examitems::hundredBlanks() + trimmed(revenueId);
}

ExamItem ParseExamItem(const QString& text) {
  // The last run of 100 blanks is taken, so only the text after the final separator is read as the
  // revenue code.
  const int gap = text.lastIndexOf(examitems::hundredBlanks());
  if (gap >= 0) return {text.mid(gap + examitems::hundredBlanks().size()).trimmed(), {}, {}};
  // A text too short to reach the department columns is read as its last two characters, trimmed,
  // and that value goes into Dept.
  if (text.size() < 52) return {text.trimmed().right(2), {}, {}};
  ExamItem item;
  item.Dept = text.mid(50, 2).trimmed();
  if (item.Dept == QLatin1String("LB")) {
    item.Section = text.mid(52, 3).trimmed();
    item.Code = text.mid(55).trimmed();
  } else {
    // Outside the laboratory, column 53 is the blank, so the code starts at column 54 (index 53).
    item.Code = text.mid(53).trimmed();
  }
  return item;
}

QString ExamDescription(const QString& text) { return text.left(45).trimmed(); }

QString OtherDepartmentName(const QString& text, const QString& code) {
  const QString whole = text.trimmed();
  const QString tail = code.trimmed();
  if (!tail.isEmpty() && whole.endsWith(tail)) return whole.left(whole.size() - tail.size());
  // Without a matching code, the last two characters are dropped as the code. A text shorter than
  // two characters gives an empty name.
  return whole.left(std::max(0, int(whole.size()) - 2));
}

QString ExamItemName(const QString& text) {
  const int gap = int(text.indexOf(examitems::hundredBlanks()));
  if (gap >= 0) return text.left(gap).trimmed();
  return text.left(50).trimmed();
}

void ShowExamNames(controls::CheckList& list) {
  list.setShownText(&ExamItemName);
  list.setWordWrap(true);
  list.setUniformItemSizes(false);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void AddExamItem(controls::CheckList& list, const QString& text, const ExamItem& item) {
  list.AddItem(text);
  list.item(list.NewIndex())->setData(examitems::kItemRole, examitems::packed(item));
}

ExamItem ExamItemOf(const controls::CheckList& list, int index) {
  const QListWidgetItem* it = examitems::itemAt(list, index);
  const QStringList data = it->data(examitems::kItemRole).toStringList();
  // Data of any other shape, or none, falls back to reading the text by position.
  if (data.size() != 3) return ParseExamItem(list.List(index));
  return {data[0], data[1], data[2]};
}

void PutBackItem(controls::CheckList& list, int index, const QString& text) {
  const QVariant data = examitems::itemAt(list, index)->data(examitems::kItemRole);
  // This is noted before RemoveItem takes the item out of the list.
  const bool hers = list.ListIndex() == index;
  list.RemoveItem(index);
  list.AddItem(text);
  // An item that had no data is added back without it, so ExamItemOf keeps parsing its text.
  if (data.isValid()) list.item(list.NewIndex())->setData(examitems::kItemRole, data);
  // The item her keys were on stays hers: her next arrow goes on from it.
  if (hers) list.KeepCurrent(list.NewIndex());
  list.Refresh();
}

void PutBackRowItem(controls::CheckList& list, const QString& indexText, const QString& text) {
  bool numeric = false;
  int index = indexText.trimmed().toInt(&numeric);
  // A non-numeric index, or one whose item has different text, starts a search for the first
  // checked item with the same text.
  if (!numeric || list.List(index) != text) {
    index = -1;
    for (int i = 0; i < list.ListCount(); ++i) {
      if (list.List(i) == text && list.Selected(i)) {
        index = i;
        break;
      }
    }
    if (index < 0) return;
  }
  PutBackItem(list, index, text);
}

}  // namespace core
