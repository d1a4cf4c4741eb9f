#include "support/base.h"

namespace testsupport {

QString SourceDir() { return QStringLiteral(RRS_SOURCE_DIR); }

}  // namespace testsupport
