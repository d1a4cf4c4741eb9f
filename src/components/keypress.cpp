/*
 * Key filters on typed character codes; AllUppers shifts a-z by the letter-case distance.
 */
#include "components/keypress.h"

int KeyPressComponent::AllUppers(int& KeyAscii) const {
  if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 'a' - 'A';
  return KeyAscii;
}

bool KeyPressComponent::IsNumber(int& KeyAscii) const { return KeyAscii >= '0' && KeyAscii <= '9'; }
