#pragma once

#include <QString>

namespace report {
class Report;
}

namespace testsupport {

// Expects the report's text rendering to be the reference file (a path below
// SourceDir()). With RRS_UPDATE_REFERENCE set it rewrites the file and skips the
// test instead; with RRS_REPORT_PDF_DIR=<folder> it also writes the PDF there.
void CheckReference(report::Report& report, const QString& referenceFile);

}  // namespace testsupport
