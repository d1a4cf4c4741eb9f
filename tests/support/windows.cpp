#include "windows.h"

#include "platform/forms/forms.h"

namespace testsupport {

void LoggedInTest::SetUp() {
  forms::Script::instance().reset();
  SessionTest::SetUp();
}

void LoggedInTest::TearDown() {
  forms::Script::instance().verifyDone();
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  forms::Script::instance().reset();
  SessionTest::TearDown();
}

}  // namespace testsupport
