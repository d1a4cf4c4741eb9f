#pragma once
// The character files shipped beside the program, as the tests find them.

#include "support/base.h"

namespace agenttest {

inline QString Shipped(const QString& file) {
  return testsupport::SourceDir() + QStringLiteral("/assets/characters/") + file;
}

}  // namespace agenttest
