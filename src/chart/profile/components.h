#pragma once
// The sibling components the profile and schedule windows look things up
// with, as the main window made them at start-up; a window opened without the
// main window (a test, a window on its own) gets them made on the program's
// connection the first time it asks.

class CodeSearchComponent;
class KeyPressComponent;

namespace chart {

// modGlobals::CodeSearch, made and readied when there is none.
CodeSearchComponent& SharedCodeSearch();
// modGlobals::KeyFilter, made when there is none.
KeyPressComponent& SharedKeyFilter();

}  // namespace chart
