// The key-press component's filters.

#include "components/keypress.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

namespace {

// AllUppers both returns the code and writes it back into KeyAscii. Only a–z change; '{' and '`',
// which sit just past and just before the lowercase letters, stay as typed.
TEST(KeyPressComponentTest, AllUppersCapitalisesLettersOnly) {
  const KeyPressComponent keys;
  const std::pair<int, int> cases[] = {{'a', 'A'},   {'z', 'Z'}, {'m', 'M'}, {'A', 'A'}, {'1', '1'}, {' ', ' '},
                                       {'\'', '\''}, {8, 8},     {13, 13},   {'{', '{'}, {'`', '`'}};
  for (const auto& [typed, expected] : cases) {
    int KeyAscii = typed;
    EXPECT_EQ(keys.AllUppers(KeyAscii), expected) << typed;
    EXPECT_EQ(KeyAscii, expected) << typed;
  }
}

// IsNumber is true only for '0'–'9'; '/' and ':', the codes on either side, are false.
TEST(KeyPressComponentTest, IsNumberTellsDigitsAndLeavesTheKey) {
  const KeyPressComponent keys;
  const std::pair<int, bool> cases[] = {{'0', true},  {'9', true},  {'5', true}, {'a', false}, {'/', false},
                                        {':', false}, {'.', false}, {8, false},  {13, false}};
  for (const auto& [typed, digit] : cases) {
    int KeyAscii = typed;
    EXPECT_EQ(keys.IsNumber(KeyAscii), digit) << typed;
    EXPECT_EQ(KeyAscii, typed) << "the key code stays for the box's next filter";
  }
}

// A digit is set to 0 and then dropped, and every other key goes through AllUppers: "de1a cruz9"
// gives "DEA CRUZ".
TEST(KeyPressComponentTest, LastNameBoxDropsDigitsAndCapitalisesTheRest) {
  // How the patient list's last-name box uses the two filters.
  const KeyPressComponent keys;
  QString typed;
  for (QChar c : QStringLiteral("de1a cruz9")) {
    int KeyAscii = c.unicode();
    if (keys.IsNumber(KeyAscii))
      KeyAscii = 0;
    else
      KeyAscii = keys.AllUppers(KeyAscii);
    if (KeyAscii) typed += QChar(KeyAscii);
  }
  EXPECT_EQ(typed, QStringLiteral("DEA CRUZ"));
}

}  // namespace
