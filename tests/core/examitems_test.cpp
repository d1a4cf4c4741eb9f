// The items of the exam lists (their texts, the data kept beside them, the
// put-back) and the profile list's RemoveProfileRows.

#include "core/examitems.h"

#include <gtest/gtest.h>

#include "core/lookups_request.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "support/support.h"

namespace examitems_test {
namespace {

using core::ExamItem;

// Builds a run of n blanks, used to spell out the padding in the expected item texts.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
// Widens a Latin-1 C string; the department codes in the case tables are kept as plain char
// pointers.
QString L(const char* text) { return QString::fromLatin1(text); }

// Each case spells out the fixed layout. The description has its first letter upper and the rest
// lower, is cut to 45 characters and is filled to 50. Then comes the two-letter department, then
// for the laboratory the section, filled to two unless longer, then the trimmed code right-aligned
// in five columns, whole when longer. A null section gives two blanks, while std::nullopt leaves
// the section out. So " B" and " NA " give "B " and "   NA", hence "LBB    NA".
TEST(ExamListItem, TextsOfCatalogueRows) {
  const QVariant null;
  const QString sixty = QStringLiteral("ABCDEFGHIJ").repeated(6);
  const struct {
    const char* what;
    QVariant description;
    const char* dept;
    QVariant code;
    std::optional<QVariant> section;
    QString text;
  } cases[] = {
      {"laboratory, as described", QStringLiteral("COMPLETE BLOOD COUNT"), "LB", QStringLiteral("12"),
       QVariant(QStringLiteral("HE")), QStringLiteral("Complete blood count") + blanks(30) + "LBHE   12"},
      {"x-ray, as described", QStringLiteral("CHEST PA"), "XR", QStringLiteral("101"), std::nullopt,
       QStringLiteral("Chest pa") + blanks(42) + "XR  101"},
      {"60 characters keep 45", sixty, "XR", QStringLiteral("1"), std::nullopt,
       QStringLiteral("A") + sixty.mid(1, 44).toLower() + blanks(5) + "XR    1"},
      {"10 characters, 40 blanks", QStringLiteral("ultrasound"), "US", QStringLiteral("7"), std::nullopt,
       QStringLiteral("Ultrasound") + blanks(40) + "US    7"},
      {"a leading blank keeps no capital", QStringLiteral(" URINE"), "LB", QStringLiteral("5"),
       QVariant(QStringLiteral("H")), QStringLiteral("urine") + blanks(45) + "LBH     5"},
      {"laboratory without a description", null, "LB", QStringLiteral("5"), QVariant(QStringLiteral("CM")),
       blanks(50) + "LBCM    5"},
      {"pick list without a description", null, "CT", QStringLiteral("CTHP"), std::nullopt, blanks(50) + "CT CTHP"},
      {"a long section as stored, a long code whole", QStringLiteral("LIPID PROFILE"), "LB", QStringLiteral("HBA1C"),
       QVariant(QStringLiteral("CHEM")), QStringLiteral("Lipid profile") + blanks(37) + "LBCHEMHBA1C"},
      {"a short section trimmed and filled, a padded code trimmed", QStringLiteral("SODIUM"), "LB",
       QStringLiteral(" NA "), QVariant(QStringLiteral(" B")), QStringLiteral("Sodium") + blanks(44) + "LBB    NA"},
      {"no section", QStringLiteral("GRAM STAIN"), "LB", QStringLiteral("GSTN"), QVariant(),
       QStringLiteral("Gram stain") + blanks(40) + "LB   GSTN"},
      {"capitals inside go lower", QStringLiteral("CT SCAN, HEAD (PLAIN)"), "CT", QStringLiteral("CTHP"), std::nullopt,
       QStringLiteral("Ct scan, head (plain)") + blanks(29) + "CT CTHP"},
  };
  // Beside the whole text, each case checks that the description part fills exactly 50 columns and
  // that the department sits at columns 50 and 51, where the read-back looks for it.
  for (const auto& c : cases) {
    const QString text = core::ExamListItem(c.description, L(c.dept), c.code, c.section);
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(text.left(50).size(), 50) << c.what;
    EXPECT_EQ(text.mid(50, 2), L(c.dept)) << c.what;
  }
  // The lengths of ordinary items: 59 for the laboratory, 57 for the others.
  EXPECT_EQ(
      core::ExamListItem(QStringLiteral("CBC"), L("LB"), QStringLiteral("12"), QVariant(QStringLiteral("HE"))).size(),
      59);
  // 50 + 2 + 5 = 57 with no section; the laboratory's two section columns make 59.
  EXPECT_EQ(core::ExamListItem(QStringLiteral("ECG"), L("HS"), QStringLiteral("ECG"), std::nullopt).size(), 57);
  // A code 5 in section H reads back from the last four characters.
  EXPECT_EQ(core::ExamListItem(QStringLiteral("X"), L("LB"), QStringLiteral("5"), QVariant(QStringLiteral("H")))
                .right(4)
                .trimmed(),
            QStringLiteral("5"));
}

// Other departments use their own layout: the trimmed name, 100 blanks, then the trimmed revenue
// code.
TEST(ExamListItem, OtherDepartmentEntries) {
  EXPECT_EQ(core::OtherDepartmentItem(QStringLiteral(" CT-SCAN "), QStringLiteral(" CT")),
            QStringLiteral("CT-SCAN") + blanks(100) + "CT");
  // A null name leaves only the blanks and the code.
  EXPECT_EQ(core::OtherDepartmentItem(QVariant(), QStringLiteral("MR")), blanks(100) + "MR");
  const QString entry = core::OtherDepartmentItem(QStringLiteral("MAGNETIC RESONANCE IMAGING"), QStringLiteral("MR"));
  // The name comes back with its 100 blanks, that is everything before the two-character code;
  // ParseExamItem finds only the department, with no code or section.
  EXPECT_EQ(core::OtherDepartmentName(entry), QStringLiteral("MAGNETIC RESONANCE IMAGING") + blanks(100));
  EXPECT_EQ(core::ParseExamItem(entry), (ExamItem{"MR", {}, {}}));
  // A revenue code longer than two is read whole.
  const QString longer = core::OtherDepartmentItem(QStringLiteral("OXYGEN"), QStringLiteral("OXY"));
  EXPECT_EQ(core::ParseExamItem(longer), (ExamItem{"OXY", {}, {}}));
  // Given the longer code, OtherDepartmentName strips its three characters instead of two.
  EXPECT_EQ(core::OtherDepartmentName(longer, QStringLiteral("OXY")), QStringLiteral("OXYGEN") + blanks(100));
}

// With no data beside it, a text is read by the columns above: the laboratory item yields
// department, code and section, the x-ray item no section.
TEST(ExamListItem, ReadBackByPositionWithoutData) {
  EXPECT_EQ(core::ParseExamItem(QStringLiteral("Complete blood count") + blanks(30) + "LBHE   12"),
            (ExamItem{"LB", "12", "HE"}));
  EXPECT_EQ(core::ParseExamItem(QStringLiteral("Chest pa") + blanks(42) + "XR  101"), (ExamItem{"XR", "101", {}}));
  // ExamDescription returns the description part with its filling blanks trimmed.
  EXPECT_EQ(core::ExamDescription(QStringLiteral("Chest pa") + blanks(42) + "XR  101"), QStringLiteral("Chest pa"));
}

// ExamItemName trims whatever layout it is given: the second case shows the 45-character cut, and
// the other-department entry loses its blanks and code.
TEST(ExamListItem, TheNameANurseReads) {
  const struct {
    QString text, name;
  } cases[] = {
      {core::ExamListItem(QStringLiteral("COMPLETE BLOOD COUNT"), L("LB"), QStringLiteral("12"), QVariant(L("HE"))),
       QStringLiteral("Complete blood count")},
      {core::ExamListItem(QStringLiteral("ACTIVATED PARTIAL THROMBOPLASTIN TIME WITH MIXING STUDY"), L("LB"),
                          QStringLiteral("APTT"), QVariant(L("HE"))),
       QStringLiteral("Activated partial thromboplastin time with mi")},
      {core::OtherDepartmentItem(QStringLiteral("MAGNETIC RESONANCE IMAGING"), QStringLiteral("MR")),
       QStringLiteral("MAGNETIC RESONANCE IMAGING")},
      {QStringLiteral("  Pelvis ap "), QStringLiteral("Pelvis ap")},
  };
  for (const auto& c : cases) EXPECT_EQ(core::ExamItemName(c.text), c.name) << c.text.toStdString();
}

// A sorted check list holding three items with their data.
class ItemListTest : public ::testing::Test {
 protected:
  // Sorting is switched on before adding, so indexes follow the texts: Abdomen 0, Chest pa 1,
  // Skull 2.
  void SetUp() override {
    list.setSorted(true);
    add("Chest pa", "XR", "101");
    add("Abdomen", "XR", "ABSU");
    add("Skull", "XR", "SKULL1");  // a code longer than four
  }
  void add(const char* description, const char* dept, const char* code) {
    // Adds the built text with its ExamItem stored beside it, so later reads need not parse the
    // text.
    core::AddExamItem(list, core::ExamListItem(QString::fromLatin1(description), L(dept), L(code)),
                      {L(dept), L(code), {}});
  }
  controls::CheckList list;
};

TEST_F(ItemListTest, DataIsReadBesideTheTextAndSurvivesThePutBack) {
  ASSERT_EQ(list.ListCount(), 3);
  EXPECT_TRUE(list.List(0).startsWith(QStringLiteral("Abdomen")));
  // Read from the stored data rather than the text.
  EXPECT_EQ(core::ExamItemOf(list, 2), (ExamItem{"XR", "SKULL1", {}}));
  // Its last four characters would read it wrong; the data does not.
  EXPECT_EQ(list.List(2).right(4), QStringLiteral("ULL1"));

  // Put back while selected: the item keeps its place, text and data but comes back deselected.
  list.setSelected(2, true);
  const QString text = list.List(2);
  core::PutBackItem(list, 2, text);
  ASSERT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.List(2), text);
  EXPECT_FALSE(list.Selected(2));
  EXPECT_EQ(core::ExamItemOf(list, 2), (ExamItem{"XR", "SKULL1", {}}));

  // An item added without data is read by position.
  list.AddItem(QStringLiteral("Pelvis") + blanks(44) + "XR PELV");
  // NewIndex gives the index AddItem just used, so the check follows the sorted position.
  EXPECT_EQ(core::ExamItemOf(list, list.NewIndex()), (ExamItem{"XR", "PELV", {}}));
  // An index past the end throws rather than returning an empty item.
  EXPECT_THROW(core::ExamItemOf(list, 9), std::out_of_range);
}

TEST_F(ItemListTest, TheListShowsTheNamesAndKeepsTheWholeTexts) {
  // ShowExamNames changes only what is displayed: item(i)->text() gives the name while List(i)
  // keeps the whole text and ExamItemOf the data.
  core::ShowExamNames(list);
  ASSERT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("Chest pa"));
  EXPECT_EQ(list.List(1), core::ExamListItem(QStringLiteral("Chest pa"), L("XR"), L("101")));
  EXPECT_EQ(core::ExamItemOf(list, 1), (ExamItem{"XR", "101", {}}));
  // An item put back shows its name again; the sorting goes by the whole texts.
  list.setSelected(1, true);
  core::PutBackItem(list, 1, list.List(1));
  EXPECT_EQ(list.item(1)->text(), QStringLiteral("Chest pa"));
  EXPECT_FALSE(list.Selected(1));
  list.AddItem(QStringLiteral("Pelvis") + blanks(44) + "XR PELV");
  // Sorted by the whole text, "Pelvis" lands between "Chest pa" and "Skull", at index 2, and shows
  // only its name.
  EXPECT_EQ(list.NewIndex(), 2);
  EXPECT_EQ(list.item(2)->text(), QStringLiteral("Pelvis"));
  EXPECT_EQ(core::ExamItemOf(list, 2), (ExamItem{"XR", "PELV", {}}));
  // Names show wrapped, with no horizontal scrolling.
  EXPECT_EQ(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(list.wordWrap());
}

// --- RemoveProfileRows ---------------------------------------------------------------

class ProfileRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row 0 and column 0 stay out of the comparison, which reads rows from 1 and columns 1 to 4.
    grid.setRows(2);
    grid.setCols(5);
  }
  // Rows of ExamID:ProfileID pairs, from row 1.
  void rows(const QStringList& members) {
    // At least two rows are kept, so an empty member list still leaves one blank data row.
    grid.setRows(std::max<int>(2, int(members.size()) + 1));
    for (int i = 0; i < members.size(); ++i) {
      // Each "EXAM:PROFILE" pair fills ExamID, a name made from it, ProfileID and a profile name
      // made from that.
      const QStringList m = members[i].split(QLatin1Char(':'));
      grid.setTextMatrix(i + 1, 1, m[0]);
      grid.setTextMatrix(i + 1, 2, m[0] + QStringLiteral(" NAME"));
      grid.setTextMatrix(i + 1, 3, m[1]);
      grid.setTextMatrix(i + 1, 4, m[1] + QStringLiteral(" PROFILE"));
    }
  }
  // Joins columns 1 to 4 of each data row with '|', so a blank row reads "|||".
  QStringList left() const {
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 4; ++c) cells << grid.TextMatrix(r, c);
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  controls::FlexGrid grid;
};

// The profile code is matched trimmed (" ELEC " removes the ELEC rows), the rows left keep their
// order, and removing the last rows leaves one blank row.
TEST_F(ProfileRowsTest, RemovesEveryMemberOfTheProfileOnly) {
  const struct {
    const char* what;
    QStringList members;
    const char* profile;
    QStringList expected;
  } cases[] = {
      {"members spread over the list",
       {"NA:ELEC", "K:ELEC", "FBS:CHEM3", "CL:ELEC", "BUN:CHEM3"},
       " ELEC ",
       {"FBS|FBS NAME|CHEM3|CHEM3 PROFILE", "BUN|BUN NAME|CHEM3|CHEM3 PROFILE"}},
      {"the last profile leaves one blank row", {"NA:ELEC", "K:ELEC"}, "ELEC", {"|||"}},
      {"an ordinary exam's code removes nothing", {"NA:ELEC"}, "CBC", {"NA|NA NAME|ELEC|ELEC PROFILE"}},
      {"an empty list stays empty", {}, "ELEC", {"|||"}},
  };
  for (const auto& c : cases) {
    // Reset to one blank data row before each case, since rows() writes cells but never clears the
    // previous case's.
    grid.setRows(2);
    for (int col = 1; col <= 4; ++col) grid.setTextMatrix(1, col, QString());
    rows(c.members);
    core::RemoveProfileRows(L(c.profile), grid);
    EXPECT_EQ(left(), c.expected) << c.what;
  }
}

}  // namespace

}  // namespace examitems_test
