// The specimens of the laboratory exams: what the remarks dialog shows for a
// picked laboratory exam (one specimen taken at once, several to pick from,
// none at all), and the catalogue of specimens behind them.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_lab_specimens {
namespace {

// The active specimens a laboratory exam may be taken from, in the order the
// nurse is offered them: Code and Description. No row: the exam needs none.
void labExamSpecimens(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT S.SpecimenID AS Code, S.Description "
                               "FROM BUILD_FILE..tbCoLabExamSpecimen E "
                               "INNER JOIN BUILD_FILE..tbCoSpecimen S ON S.SpecimenID = E.SpecimenID "
                               "WHERE E.LabexamID = ? AND ifnull(S.Status,'A') = 'A' "
                               "ORDER BY ifnull(E.Sequence,0), S.Description"),
                {c.text(0).trimmed()});
}

struct Specimen {
  const char* id;
  const char* description;
  const char* status;
};

const Specimen kSpecimens[] = {
    {"WB", "WHOLE BLOOD (EDTA)", "A"},
    {"CB", "CITRATED BLOOD", "A"},
    {"SR", "SERUM", "A"},
    {"PL", "PLASMA (HEPARIN)", "A"},
    {"CAP", "CAPILLARY BLOOD", "A"},
    {"BC", "BLOOD, CULTURE BOTTLES", "A"},
    {"UR", "URINE, RANDOM", "A"},
    {"UMS", "URINE, MIDSTREAM CLEAN CATCH", "A"},
    {"UCA", "URINE, CATHETER", "A"},
    {"ST", "STOOL", "A"},
    {"SP", "SPUTUM", "A"},
    {"WS", "WOUND SWAB", "A"},
    {"PUS", "PUS", "A"},
    {"CSF", "CEREBROSPINAL FLUID", "A"},
    {"BF", "BODY FLUID", "A"},
    // No longer received: never offered, though exams still name it.
    {"NPS", "NASOPHARYNGEAL SWAB", "I"},
};

// Each exam with the specimens it may be taken from, in the order offered.
// The blood bank's exams and a few others have none.
struct ExamSpecimens {
  const char* exam;
  const char* specimens;  // separated by '|'
};

const ExamSpecimens kExamSpecimens[] = {
    {"CBC", "WB"},        {"CBCP", "WB"}, {"PLT", "WB"},      {"HGB", "WB"},     {"ESR", "WB"},
    {"RETI", "WB"},       {"PBS", "WB"},  {"PT", "CB"},       {"APTT", "CB"},    {"FBS", "SR"},
    {"RBS", "SR|PL|CAP"}, {"CBG", "CAP"}, {"BUN", "SR"},      {"CREA", "SR"},    {"NA", "SR"},
    {"K", "SR"},          {"CL", "SR"},   {"ICA", "SR"},      {"MG", "SR"},      {"SGPT", "SR"},
    {"SGOT", "SR"},       {"ALB", "SR"},  {"AMYL", "SR"},     {"LIPA", "SR"},    {"TROP", "SR|PL"},
    {"LACT", "PL"},       {"URIC", "SR"}, {"LIPD", "SR"},     {"HBA1C", "WB"},   {"UA", "UR"},
    {"FA", "ST"},         {"OBT", "ST"},  {"PRGT", "UR|SR"},  {"HBSA", "SR"},    {"HIV", "SR"},
    {"CRP", "SR"},        {"BCS", "BC"},  {"UCS", "UMS|UCA"}, {"WCS", "WS|PUS"}, {"GSTN", "SP|WS|PUS|CSF|BF|NPS"},
};

void demo(ado::Connection& conn) {
  for (const Specimen& s : kSpecimens) {
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoSpecimen (SpecimenID, Description, Status) "
                                "VALUES (?, ?, ?)"),
                 {Latin1(s.id), Latin1(s.description), Latin1(s.status)});
  }
  for (const ExamSpecimens& e : kExamSpecimens) {
    int sequence = 0;
    for (const QString& specimen : Latin1(e.specimens).split(QLatin1Char('|'))) {
      conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabexamID, SpecimenID, Sequence) "
                                  "VALUES (?, ?, ?)"),
                   {Latin1(e.exam), specimen, ++sequence});
    }
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_Nurse_GetLabExam_Specimen", labExamSpecimens},
};

}  // namespace
}  // namespace topic_lab_specimens

Topic LabSpecimensTopic() { return TopicOf(topic_lab_specimens::kProcedures, topic_lab_specimens::demo); }

}  // namespace server
