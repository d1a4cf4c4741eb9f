#pragma once
// The suite's key-press component: the key filters the entry boxes pass their
// typed characters through.

class KeyPressComponent {
 public:
  // A lower-case letter a-z becomes its capital; any other key code is left as
  // it is. Returns the key code to use (also left in KeyAscii).
  int AllUppers(int& KeyAscii) const;
  // Tells whether the key is a digit 0-9; the key code itself is not changed,
  // so a box that refuses digits can still pass every other key on.
  bool IsNumber(int& KeyAscii) const;
};
