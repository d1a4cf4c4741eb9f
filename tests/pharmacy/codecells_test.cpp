// The code cell of every request grid takes the whole code of every item its
// catalogues hold: the longest code of each catalogue, typed key by key into
// the cell of the medicine request, the supply request and the transcription
// notes, finds its item.

#include <QTest>
#include <functional>

#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy_fixture.h"

namespace codecells_test {
namespace {

using pharmacytest::PharmacyTest;

// An item of a catalogue as a row shows it once its code is typed.
struct Item {
  QString code, description;
};

class CodeCellsTest : public PharmacyTest {
 protected:
  void TearDown() override {
    forms::Form<frmPHEntry>::unload();
    forms::Form<frmCSREntry>::unload();
    forms::Form<frmTranscription>::unload();
    PharmacyTest::TearDown();
  }
  // The longest of the codes (the first of them in code order).
  static Item longest(const ado::RecordsetPtr& rs, const std::function<QString()>& description) {
    Item best;
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString code = rs->Fields(0).Value().toString();
      if (code.size() > best.code.size()) best = {code, description()};
    }
    return best;
  }
  // The active items kept at a stock location.
  Item longestItem(const QString& location) {
    const auto rs = conn->Execute(
        QStringLiteral("SELECT M.ItemID, M.DrugName FROM INVENTORY..tbInvMaster M INNER JOIN INVENTORY..tbInvStock S "
                       "ON S.ItemID = M.ItemID WHERE S.LocationID = ? AND M.Inactive = 0 ORDER BY M.ItemID"),
        {location});
    return longest(rs, [&rs] { return rs->Fields(1).Value().toString(); });
  }
  // The generics, named with their classification.
  Item longestGeneric() {
    const auto rs = conn->Execute(
        QStringLiteral("SELECT G.GenericID, G.GenericName, C.Classification FROM INVENTORY..tbInvGeneric G "
                       "LEFT OUTER JOIN INVENTORY..tbInvClassification C ON C.ClassificationID = G.ClassificationID "
                       "WHERE ifnull(G.Inactive, 0) = 0 ORDER BY G.GenericID"));
    return longest(rs, [&rs] {
      return rs->Fields(1).Value().toString() + QLatin1Char('(') + rs->Fields(2).Value().toString() + QLatin1Char(')');
    });
  }
  // The window opened on the chart of 900101, its grid and box.
  template <class Window>
  std::pair<controls::FlexGrid*, controls::GridEditor*> openOnChart() {
    chartWindow = &open(QStringLiteral("900101"));
    Window& w = forms::Form<Window>::instance();
    w.Load(*chartWindow);
    w.show();
    return {w.mshflexEntry, w.txtEntry};
  }
};

TEST_F(CodeCellsTest, TheLongestCodeOfEveryCatalogueIsTypedWhole) {
  setFlag(QStringLiteral("RRSupplyRateBasePType"), false);
  using Open = std::function<std::pair<controls::FlexGrid*, controls::GridEditor*>()>;
  const Open medicines = [this] { return openOnChart<frmPHEntry>(); };
  const Open supplies = [this] { return openOnChart<frmCSREntry>(); };
  const Open transcription = [this] { return openOnChart<frmTranscription>(); };
  struct Case {
    const char* name;
    Open open;
    bool byGeneric;
    Item item;
  };
  const Item pharmacy = longestItem(QStringLiteral("20"));
  const Item centralSupply = longestItem(QStringLiteral("21"));
  const Item generic = longestGeneric();
  const Case cases[] = {
      {"medicine request, pharmacy items", medicines, false, pharmacy},
      {"medicine request, generics", medicines, true, generic},
      {"supply request, central supply items", supplies, false, centralSupply},
      {"transcription, pharmacy items", transcription, false, pharmacy},
      {"transcription, generics", transcription, true, generic},
  };
  // The catalogues hold codes longer than five characters (a package item of the central supply has seven).
  EXPECT_GE(pharmacy.code.size(), 6);
  EXPECT_GE(centralSupply.code.size(), 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ": " << c.item.code.toStdString());
    setHospital(QStringLiteral("Bygeneric"), c.byGeneric ? 1 : 0);
    const auto [grid, box] = c.open();
    QTest::keyClicks(box, c.item.code);
    EXPECT_EQ(box->text(), c.item.code);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(grid->TextMatrix(1, 1), c.item.code);
    EXPECT_EQ(grid->TextMatrix(1, 2), c.item.description);
    forms::Form<frmPHEntry>::unload();
    forms::Form<frmCSREntry>::unload();
    forms::Form<frmTranscription>::unload();
  }
}

}  // namespace
}  // namespace codecells_test
