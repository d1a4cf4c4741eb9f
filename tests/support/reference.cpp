/*
 * The PDF is written before the update branch, so it is produced whether the reference is then
 * rewritten or compared.
 */
#include "support/reference.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "support/base.h"

namespace testsupport {

void CheckReference(report::Report& report, const QString& referenceFile) {
  const QString text = report.renderText();
  const QString refPath = SourceDir() + QLatin1Char('/') + referenceFile;
  const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
  if (!pdfDir.isEmpty()) report.renderPdf(QDir(pdfDir).filePath(QFileInfo(refPath).completeBaseName() + ".pdf"));
  if (qEnvironmentVariableIsSet("RRS_UPDATE_REFERENCE")) {
    QFile out(refPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    // GTEST_SKIP returns from this function, so a file just written is never compared with itself.
    GTEST_SKIP() << "reference written: " << refPath.toStdString();
  }
  QFile ref(refPath);
  ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << refPath.toStdString();
  // Both sides go through std::string, so a mismatch prints as readable text in the failure.
  EXPECT_EQ(text.toStdString(), QString::fromUtf8(ref.readAll()).toStdString());
}

}  // namespace testsupport
