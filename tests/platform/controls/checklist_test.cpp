// The check-box list of the exam pick lists.

#include "platform/controls/checklist.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using controls::CheckList;

// Collects each item's whole text through List, in list order, so a test can compare the list's
// order in one check.
QStringList texts(const CheckList& list) {
  QStringList out;
  for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
  return out;
}

TEST(CheckListTest, SortedListPlacesItemsByTextIgnoringCase) {
  CheckList list;
  list.setSorted(true);
  for (const char* t : {"URINALYSIS", "cbc", "BLOOD TYPING", "Creatinine", "ABG"}) list.AddItem(QString::fromLatin1(t));
  // Ignoring case, "cbc" sorts before "Creatinine" because 'b' comes before 'r'.
  EXPECT_EQ(texts(list), (QStringList{QStringLiteral("ABG"), QStringLiteral("BLOOD TYPING"), QStringLiteral("cbc"),
                                      QStringLiteral("Creatinine"), QStringLiteral("URINALYSIS")}));
  // "BUN" falls after "ABG" and "BLOOD TYPING" ("BL" before "BU") and before "cbc", so NewIndex
  // reports where it went: 2.
  list.AddItem(QStringLiteral("BUN"));
  EXPECT_EQ(list.NewIndex(), 2);

  CheckList unsorted;
  unsorted.AddItem(QStringLiteral("B"));
  unsorted.AddItem(QStringLiteral("A"));
  // In an unsorted list the second argument is the index to insert at: "C" goes in at 1 and pushes
  // "A" to 2.
  unsorted.AddItem(QStringLiteral("C"), 1);
  EXPECT_EQ(texts(unsorted), (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
}

TEST(CheckListTest, RefusedPickGoesBackToItsPlaceUnchecked) {
  CheckList list;
  list.setSorted(true);
  for (const char* t : {"ABG", "CBC", "FBS", "LIPID PROFILE", "URINALYSIS"}) list.AddItem(QString::fromLatin1(t));
  // The window refuses every pick the way the exam lists do: take the item
  // out and add its text again.
  QStringList events;
  // The expected events show ItemCheck is raised before Click for the same pick.
  QObject::connect(&list, &CheckList::ItemCheck, [&](int Item) { events << QStringLiteral("check %1").arg(Item); });
  QObject::connect(&list, &CheckList::Click, [&] {
    const int i = list.ListIndex();
    events << QStringLiteral("click %1 %2").arg(i).arg(list.Selected(i));
    if (list.Selected(i)) {
      const QString text = list.List(i);
      // Removing and adding the text again puts "FBS" back at index 2 of the sorted list as a new
      // item, so it is no longer checked.
      list.RemoveItem(i);
      list.AddItem(text);
      list.Refresh();
    }
  });
  list.clickItem(2);
  EXPECT_EQ(events, (QStringList{QStringLiteral("check 2"), QStringLiteral("click 2 1")}));
  EXPECT_EQ(texts(list), (QStringList{QStringLiteral("ABG"), QStringLiteral("CBC"), QStringLiteral("FBS"),
                                      QStringLiteral("LIPID PROFILE"), QStringLiteral("URINALYSIS")}));
  EXPECT_EQ(list.NewIndex(), 2);
  EXPECT_FALSE(list.Selected(2));
  EXPECT_EQ(list.SelCount(), 0);
  // The current item was the one removed, so ListIndex reads -1 even though its text is back in
  // the list.
  EXPECT_EQ(list.ListIndex(), -1) << "the removed item was current";
}

TEST(CheckListTest, MouseClickChecksAndUnchecks) {
  CheckList list;
  list.resize(200, 200);
  list.AddItem(QStringLiteral("CBC"));
  list.AddItem(QStringLiteral("FBS"));
  list.show();
  int clicks = 0;
  QObject::connect(&list, &CheckList::Click, [&] { ++clicks; });
  const QPoint fbs = list.visualItemRect(list.item(1)).center();
  // Each click on an item toggles its check and makes it the current item; both clicks below count
  // toward Click.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, fbs);
  EXPECT_TRUE(list.Selected(1));
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.Text(), QStringLiteral("FBS"));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, fbs);
  EXPECT_FALSE(list.Selected(1));
  EXPECT_EQ(clicks, 2);
  // Moving the current item with a key raises Click without checking the item; only Space then
  // checks it.
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(list.ListIndex(), 0);
  EXPECT_EQ(clicks, 3) << "moving the current item by key is a click too";
  EXPECT_FALSE(list.Selected(0));
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_TRUE(list.Selected(0));
}

TEST(CheckListTest, ItemsOutsideTheList) {
  CheckList list;
  list.AddItem(QStringLiteral("ONLY"));
  list.setItemData(0, 42);
  EXPECT_EQ(list.ItemData(0), 42);
  // An index outside the list reads as an empty text, while RemoveItem and Selected throw
  // out_of_range for the same kind of index.
  EXPECT_EQ(list.List(1), QString()) << "List past the end reads empty";
  EXPECT_EQ(list.List(-1), QString());
  EXPECT_THROW(list.RemoveItem(1), std::out_of_range);
  EXPECT_THROW(list.Selected(5), std::out_of_range);
  EXPECT_EQ(list.Text(), QString());
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
}

TEST(CheckListTest, SettingACheckInCodeRaisesItemCheckOnlyOnChange) {
  CheckList list;
  list.AddItem(QStringLiteral("CBC"));
  int checks = 0, clicks = 0;
  QObject::connect(&list, &CheckList::ItemCheck, [&](int) { ++checks; });
  QObject::connect(&list, &CheckList::Click, [&] { ++clicks; });
  list.setSelected(0, true);
  // Setting a check that is already set changes nothing, so ItemCheck stays at 1; setting checks
  // in code never raises Click, but setListIndex does.
  list.setSelected(0, true);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(clicks, 0);
  list.setListIndex(0);
  EXPECT_EQ(clicks, 1);
}

// A list showing part of each text: the nurse reads the part, the program
// the whole text, and the sorting goes by the whole text.
TEST(CheckListTest, ShowsPartOfEachTextAndKeepsTheWhole) {
  CheckList list;
  list.setSorted(true);
  list.AddItem(QStringLiteral("Post charges      3"));
  // The shown text drops the last two characters and trims: "Post charges      3" becomes "Post
  // charges". The item added before this call is shown cut as well.
  list.setShownText([](const QString& text) { return text.left(text.size() - 2).trimmed(); });
  list.AddItem(QStringLiteral("Discharge patients      4"));
  list.AddItem(QStringLiteral("Room transfer      5"));
  // The sorted order follows the whole texts, including the number at their end.
  EXPECT_EQ(texts(list), (QStringList{QStringLiteral("Discharge patients      4"),
                                      QStringLiteral("Post charges      3"), QStringLiteral("Room transfer      5")}));
  QStringList shown;
  for (int i = 0; i < list.ListCount(); ++i) shown << list.item(i)->text();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Discharge patients"), QStringLiteral("Post charges"),
                                QStringLiteral("Room transfer")}));
  list.setListIndex(1);
  EXPECT_EQ(list.Text(), QStringLiteral("Post charges      3"));
  // setList replaces the whole text, and the shown part is made again from it.
  list.setList(1, QStringLiteral("Post late charges      7"));
  EXPECT_EQ(list.List(1), QStringLiteral("Post late charges      7"));
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("Post late charges"));
  // Shown whole again.
  list.setShownText({});
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("Post late charges      7"));
}

}  // namespace
