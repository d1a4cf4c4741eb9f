// What the clinical assessment's item entry looks up beyond the shared
// catalogues: the departments a clinical assessment offers besides the exam
// departments (pharmacy and central supply, oxygen, doctors' fees), a
// laboratory code that is also a laboratory service, and an x-ray exam rated
// for two room classes only.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_assessment_clinical {
namespace {

void demo(ado::Connection& conn) {
  // After the exam departments, in this order.
  const char* const departments[] = {"PH", "CS", "OX", "MD"};
  for (int i = 0; i < int(std::size(departments)); ++i) {
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM STATION..tbNurseClinicalDepartment WHERE RevenueID = ?"),
               {Latin1(departments[i])}))
      continue;
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseClinicalDepartment (RevenueID, SortOrder) VALUES (?, ?)"),
                 {Latin1(departments[i]), 100 + i});
  }

  // A bedside glucose test: a laboratory exam and, under the same code, a
  // service of the laboratory's own, priced apart.
  conn.Execute(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabexamID, Description, Status, Common, "
                     "SectionCode, stat, Isprocedure, Openquantity, MaxQty, RateA, RateB, RateC, RateD, "
                     "RateE, RateF) VALUES ('HGT', 'HEMOGLUCOSE TEST', 'A', 'N', 'CHEM', '', 0, 0, 1, "
                     "120, 130, 140, 150, 160, 170)"));
  conn.Execute(
      QStringLiteral("INSERT INTO BUILD_FILE..TBCOOTHERREVENUE (OTHERREVENUEID, OTHERREVENUE, RevenueID, "
                     "Status, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH) "
                     "VALUES ('HGT', 'HEMOGLUCOSE TEST, BEDSIDE', 'LB', 'A', 90, 95, 100, 105, 110, 115, "
                     "120, 125)"));
  conn.Execute(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabexamID, SpecimenID, Sequence) "
                     "VALUES ('HGT', 'CAP', 1)"));

  // An x-ray view the private rooms' classes only are rated for.
  conn.Execute(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayexamID, Description, Status, Common, "
                     "Isprocedure, Openquantity, MaxQty, RateA, RateB) "
                     "VALUES ('XSPV', 'SPECIAL VIEW, ANY REGION', 'A', 'N', 0, 0, 1, 800, 850)"));
}

}  // namespace
}  // namespace topic_assessment_clinical

Topic AssessmentClinicalTopic() { return TopicOf({}, topic_assessment_clinical::demo); }

}  // namespace server
