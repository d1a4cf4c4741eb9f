// The chart's header and the department request availability, loaded from
// the demo station's hand-written patients.

#include <QApplication>
#include <QLocale>
#include <QStyle>

#include "chart/header_rules.h"
#include "chart_fixture.h"
#include "platform/controls/checklist.h"
#include "platform/controls/textarea.h"
#include "platform/forms/format.h"

namespace {

using charttest::ChartTest;

class HeaderTest : public ChartTest {
 protected:
  // A one-line box or, for the profile's admission boxes, a box of several lines; the account's runs on.
  QString box(const char* name) {
    const QString objectName = QString::fromLatin1(name);
    if (auto* area = chartWindow().findChild<controls::TextArea*>(objectName)) return area->text();
    if (auto* label = chartWindow().findChild<QLabel*>(objectName)) return label->text();
    return child<QLineEdit>(objectName)->text();
  }
  QString phicLabel() { return child<QLabel>(QStringLiteral("lblPhilhealth_1"))->text(); }
  QString doctor(const QString& code) {
    return text(QStringLiteral("SELECT LastName || ', ' || FirstName || ' ' || MiddleName FROM BUILD_FILE..tbCoDoctor "
                               "WHERE DoctorID = ?"),
                {code});
  }
  QDateTime when(const QString& sql) {
    auto rs = conn->Execute(sql);
    return rs->Fields(0).Value().toDateTime();
  }
  static QString dateTimeText(const QDateTime& t) {
    return QLocale::c().toString(t, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
  }
  static QString yearsOld(const QDate& birth, const QDate& at) {
    int years = at.year() - birth.year();
    if (at < birth.addYears(years)) --years;
    return QString::number(years);
  }
  // Loads the header again for whatever txtId and txtPno now hold.
  void reload() { chartWindow().Timer1_Timer(); }
};

TEST_F(HeaderTest, InPatientHeaderBoxByBox) {
  open(QStringLiteral("900101"));
  const QDateTime admitted =
      when(QStringLiteral("SELECT AdmissionDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '900101'"));
  const struct {
    const char* box;
    QString value;
  } expected[] = {
      {"txtPatient", QStringLiteral("DELA CRUZ, JUAN SANTOS")},
      {"txtId", QStringLiteral("900101")},
      {"txtPno", QStringLiteral("900001")},
      {"txtDob", QStringLiteral("4/12/1961")},
      {"txtAge", yearsOld(QDate(1961, 4, 12), admitted.date())},
      {"txtSex", QStringLiteral("M")},
      {"txtStatus", QStringLiteral("MARRIED")},
      {"txtPxAccount", QStringLiteral("PERSONAL")},
      {"txtBloodType", QStringLiteral("O+")},
      {"txtRoom", QStringLiteral("RR-01")},
      {"txtDateAdmitted", dateTimeText(admitted)},
      {"txtDateDischarged", QString()},
      {"txtDoctor1", doctor(QStringLiteral("D0001"))},
      {"txtDoctor2", doctor(QStringLiteral("D0002"))},
      {"txtDoctor3", doctor(QStringLiteral("D0003"))},
      {"txtDiagnosis", QStringLiteral("ACUTE APPENDICITIS")},
      {"txtADMDiagnosis", QStringLiteral("ACUTE APPENDICITIS")},
      {"txtImpression", QStringLiteral("ACUTE APPENDICITIS")},
      {"txtChiefComplaints", QStringLiteral("ABDOMINAL PAIN")},
      {"txtMannerOfAdmission", QStringLiteral("EMERGENCY ROOM")},
      {"txtAdiet", QStringLiteral("SOFT DIET")},
      {"txtHt", QStringLiteral("165")},
      {"txtWt", QStringLiteral("62")},
  };
  for (const auto& e : expected) EXPECT_EQ(box(e.box), e.value) << e.box;
  EXPECT_FALSE(doctor(QStringLiteral("D0002")).isEmpty());
  EXPECT_EQ(phicLabel(), QStringLiteral(" MEMBER - EMPLOYED"));
  EXPECT_EQ(child<QLabel>(QStringLiteral("lblPhilhealth_0"))->text(), QStringLiteral("PHIC TYPE "));

  EXPECT_EQ(modGlobals::Membership, QStringLiteral("MEMBER - EMPLOYED"));
  EXPECT_EQ(modGlobals::ADMType, QStringLiteral("SURGICAL"));
  EXPECT_EQ(modGlobals::PhicStatus, modGlobals::Membership);
  EXPECT_EQ(modGlobals::AttendingDoctor1Code, QStringLiteral("D0002"));
  EXPECT_EQ(modGlobals::RoomClassID,
            text(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = 'RR-01'")));
  EXPECT_EQ(modGlobals::RoomRate, QStringLiteral("3500"));
  EXPECT_EQ(modGlobals::DischargeDate, QString());
  EXPECT_EQ(forms::ToDateTime(modGlobals::AdmissionDate), admitted);
  EXPECT_EQ(modGlobals::PatientCompleteAddress, QStringLiteral("12 Mabini Street, Port Mira, RIVERSIDE"));
}

// The header's boxes are there to be read, not typed in, and look so: each
// drawn on the window's face, the account's (a box of two lines) as the others.
TEST_F(HeaderTest, EveryBoxOfTheHeaderLooksReadOnly) {
  frmFinal& f = open(QStringLiteral("900101"));
  f.show();
  QApplication::processEvents();
  const QColor white = QApplication::palette().color(QPalette::Base);
  const QColor face = QApplication::palette().color(QPalette::Window);
  for (const char* name : {"txtPatient", "txtId", "txtRoom", "txtPxAccount"}) {
    SCOPED_TRACE(name);
    QWidget* box = child<QWidget>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr);
    const QColor inside = box->grab().toImage().pixelColor(box->width() - 6, box->height() / 2);
    EXPECT_NE(inside, white);
    EXPECT_EQ(inside, face);
  }
}

TEST_F(HeaderTest, InPatientStatementsAreTheServersTexts) {
  startLog();
  selectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  clearLog();
  reload();
  const QStringList sent = statements();
  EXPECT_TRUE(sent.contains(QStringLiteral(
      "SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 LEFT OUTER JOIN "
      "BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID where tbpatient2.Idnum = '900101'")));
  EXPECT_TRUE(sent.contains(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership '900101'")));
  // The out-patient's insurance flag is not asked for an in-patient.
  for (const QString& s : sent) EXPECT_FALSE(s.contains(QStringLiteral("tbMaster2 Where"))) << s.toStdString();
}

TEST_F(HeaderTest, OutPatientHeaderBoxByBox) {
  startLog();
  frmFinal& f = open(QStringLiteral("900101"));
  // What an out-patient load leaves alone keeps the previous patient's text.
  const QString diet = box("txtAdiet");
  f.txtId->setText(QStringLiteral("900201B"));
  f.txtPno->setText(QStringLiteral("900006"));
  modGlobals::Guarantor = QStringLiteral("PERSONAL");
  clearLog();
  reload();
  const QDateTime visit =
      when(QStringLiteral("SELECT AdmissionDate FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '900201B'"));
  const struct {
    const char* box;
    QString value;
  } expected[] = {
      {"txtPatient", QStringLiteral("LIM, GRACE TAN")},
      {"txtSex", QStringLiteral("F")},
      {"txtStatus", QStringLiteral("SINGLE")},
      {"txtDob", QStringLiteral("2/14/2001")},
      {"txtRoom", QStringLiteral("ER/OPD")},
      {"txtPxAccount", QStringLiteral("PERSONAL")},
      {"txtDateAdmitted", QLocale::c().toString(visit.date(), QStringLiteral("MM/dd/yyyy"))},
      {"txtDateDischarged", QString()},
      {"txtDoctor1", doctor(QStringLiteral("D0004"))},
      {"txtDoctor2", doctor(QStringLiteral("D0005"))},
      {"txtDoctor3", QString()},
      {"txtChiefComplaints", QStringLiteral("FOLLOW-UP AFTER MINOR SURGERY")},
      {"txtMannerOfAdmission", QStringLiteral("WALK-IN")},
      {"txtAdiet", diet},
      {"txtDiagnosis", QStringLiteral("ACUTE APPENDICITIS")},
      {"txtBloodType", QStringLiteral("O+")},
  };
  for (const auto& e : expected) EXPECT_EQ(box(e.box), e.value) << e.box;
  EXPECT_EQ(box("txtAge"), yearsOld(QDate(2001, 2, 14), QDate::currentDate()));
  EXPECT_EQ(phicLabel(), QStringLiteral(" NON-PHIC"));
  EXPECT_EQ(modGlobals::RoomClassID, QStringLiteral("A"));
  EXPECT_EQ(modGlobals::RoomID, QStringLiteral("OPD"));
  EXPECT_EQ(modGlobals::RoomRate, QString());
  EXPECT_EQ(modGlobals::AttendingDoctor1Code, QStringLiteral("D0004"));
  EXPECT_EQ(modGlobals::Membership, QString());
  EXPECT_EQ(modGlobals::ADMType, QString());
  EXPECT_TRUE(statements().contains(QStringLiteral(
      "Select Isnull(Philhealth,'0') As Philhealth From PATIENT_DATA..tbMaster2 Where Hospnum = '900006'")));
  for (const QString& s : statements())
    EXPECT_FALSE(s.contains(QStringLiteral("ADMTypeMembership"))) << s.toStdString();
}

TEST_F(HeaderTest, InsuranceLabelTexts) {
  // In-patients by their membership row: a text, blanks only, none.
  const struct {
    const char* admission;
    const char* label;
  } inPatients[] = {{"900101", " MEMBER - EMPLOYED"}, {"900104", " NON-PHIC"}, {"900103", " NON-PHIC"}};
  for (const auto& c : inPatients) {
    open(QString::fromLatin1(c.admission));
    EXPECT_EQ(phicLabel(), QString::fromLatin1(c.label)) << c.admission;
  }
  // Loading a patient without membership after one with it leaves none behind.
  EXPECT_EQ(modGlobals::Membership, QString());
  EXPECT_EQ(modGlobals::ADMType, QString());

  // Out-patients by the patient master's flag.
  const struct {
    QVariant flag;  // invalid: no row
    const char* label;
  } outPatients[] = {{QStringLiteral("1"), " WITH-PHIC"},
                     {QStringLiteral("Y"), " WITH-PHIC"},
                     {QStringLiteral("0"), " NON-PHIC"},
                     {QVariant(QMetaType::fromType<QString>()), " NON-PHIC"},
                     {QVariant(), " NON-PHIC"}};
  for (const auto& c : outPatients) {
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster2 WHERE Hospnum = '900006'"));
    if (c.flag.isValid())
      exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster2 (Hospnum, Philhealth) VALUES ('900006', ?)"), {c.flag});
    open(QStringLiteral("900201B"));
    EXPECT_EQ(phicLabel(), QString::fromLatin1(c.label)) << c.flag.toString().toStdString();
  }
}

TEST_F(HeaderTest, DischargedAdmissionAndNameWithoutMiddleName) {
  open(QStringLiteral("900104"));
  const QDateTime out =
      when(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '900104'"));
  ASSERT_TRUE(out.isValid());
  EXPECT_EQ(box("txtDateDischarged"), dateTimeText(out));
  EXPECT_EQ(forms::ToDateTime(modGlobals::DischargeDate), out);
  EXPECT_EQ(box("txtAdiet"), QStringLiteral("REGULAR DIET"));
  EXPECT_EQ(box("txtPxAccount"),
            text(QStringLiteral("SELECT COMPANY FROM BUILD_FILE..TBCOCOMPANY WHERE ACCOUNTNUM = 'C0002'")));

  open(QStringLiteral("900103"));
  EXPECT_EQ(box("txtPatient"), QStringLiteral("GARCIA, PEDRO "));
}

TEST_F(HeaderTest, UnknownAdmissionLeavesTheHeaderButStillAppliesAvailability) {
  frmFinal& f = open(QStringLiteral("900101"));
  const QString name = box("txtPatient");
  exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = '900101'"));
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = '900101'"));
  reload();
  EXPECT_EQ(box("txtPatient"), name);
  EXPECT_EQ(phicLabel(), QStringLiteral(" "));
  EXPECT_EQ(modGlobals::Membership, QString());
  // The admission is gone: with no flag on record every department counts as
  // cash basis, so nothing is requested on credit for it.
  EXPECT_FALSE(f.lstListLaboratory->isEnabled());
  EXPECT_TRUE(f.cmdNextPatient[10]->isEnabled());
}

TEST_F(HeaderTest, OutPatientNumbersByTheirLastCharacter) {
  startLog();
  const struct {
    const char* number;
    bool outPatient;
  } cases[] = {{"900201B", true}, {"900201b", true},  {"900201B  ", true}, {" 900201B", true},
               {"900101", false}, {"B900101", false}, {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(chart::IsOutPatientNumber(QString::fromLatin1(c.number)), c.outPatient) << c.number;
  EXPECT_EQ(chart::PatientNameText(QStringLiteral("CRUZ  "), QStringLiteral(" JUAN "), QString()),
            QStringLiteral("CRUZ,  JUAN "));
}

// The header's boxes that the station's catalogues size (diet, civil status,
// room, account), on a chart on screen: each as wide as its catalogue's widest
// value, and each showing its text whole.
class HeaderCataloguesTest : public HeaderTest {
 protected:
  // The chart of `admission` on screen, as the patient list opens it.
  frmFinal& shown(const QString& admission) {
    frmFinal& f = open(admission);
    f.show();
    QApplication::processEvents();
    return f;
  }
  void close() {
    forms::Form<frmFinal>::unload();
    forms::FlushUnloaded();
  }
  // The pixels a one-line box lacks to show `text` whole, counted as the text-fits check counts them.
  static int lacking(const QLineEdit& box, const QString& text) {
    const int frame = 2 * box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box);
    const int room = box.width() - frame - box.textMargins().left() - box.textMargins().right() - 4;
    return std::max(0, box.fontMetrics().horizontalAdvance(text) - room);
  }
  // Each catalogue box that does not show its text whole, with the pixels it lacks.
  QStringList cutBoxes() {
    QStringList cut;
    for (const char* name : {"txtAdiet", "txtStatus", "txtRoom"}) {
      const auto* box = child<QLineEdit>(QString::fromLatin1(name));
      if (const int lack = lacking(*box, box->text())) cut << QStringLiteral("%1 lacks %2 px").arg(name).arg(lack);
    }
    const auto* account = child<QLabel>(QStringLiteral("txtPxAccount"));
    if (account->heightForWidth(account->width()) > account->height()) cut << QStringLiteral("txtPxAccount");
    return cut;
  }
  // The statements that read a catalogue whole, from the last clearLog() on.
  QStringList catalogueReads() {
    const QStringList whole{QStringLiteral("SELECT Diet FROM BUILD_FILE..tbCoDiet"),
                            QStringLiteral("SELECT Description FROM BUILD_FILE..tbCoCivilStatus"),
                            QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom"),
                            QStringLiteral("SELECT COMPANY FROM BUILD_FILE..TBCOCOMPANY")};
    QStringList reads;
    for (const QString& s : statements())
      if (whole.contains(s)) reads << s;
    return reads;
  }
};

// A catalogue that cannot be read (its table missing, or without the column
// the header reads) never keeps the chart from opening: the header is
// filled, and its box takes the width of the text it shows, as does a box
// whose text its catalogue does not hold. Each case keeps the ones before it.
TEST_F(HeaderCataloguesTest, TheChartOpensWithItsHeaderWholeWhereACatalogueCannotBeRead) {
  const struct {
    const char* what;
    QStringList change;
    const char* admission;
    const char* patient;
    const char* room;
  } cases[] = {
      {"an in-patient's room that the catalogue does not hold",
       {QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = 'RR-RECOVERY-BAY-12' WHERE IDNum = '900101'")},
       "900101", "DELA CRUZ, JUAN SANTOS", "RR-RECOVERY-BAY-12"},
      {"the diet catalogue missing", {QStringLiteral("DROP TABLE BUILD_FILE..tbCoDiet")}, "900201B",
       "LIM, GRACE TAN", "ER/OPD"},
      {"the room catalogue without its room column",
       {QStringLiteral("DROP TABLE BUILD_FILE..tbCoRoom"), QStringLiteral("CREATE TABLE BUILD_FILE..tbCoRoom (Code TEXT)")},
       "900201B", "LIM, GRACE TAN", "ER/OPD"},
      {"the room catalogue missing", {QStringLiteral("DROP TABLE BUILD_FILE..tbCoRoom")}, "900201B",
       "LIM, GRACE TAN", "ER/OPD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& sql : c.change) exec(sql);
    shown(QString::fromLatin1(c.admission));
    ASSERT_NE(forms::Form<frmFinal>::loaded(), nullptr);
    EXPECT_EQ(box("txtPatient"), QString::fromLatin1(c.patient));
    EXPECT_EQ(box("txtRoom"), QString::fromLatin1(c.room));
    EXPECT_FALSE(box("txtStatus").isEmpty());
    EXPECT_EQ(box("txtPxAccount"), QStringLiteral("PERSONAL"));
    EXPECT_EQ(cutBoxes(), QStringList());
    close();
  }
}

// The catalogues are read and measured at the first chart, and read again
// only once the station's data has changed since, by this station or another
// workstation: then each box is as wide as its catalogue's widest value as
// the catalogue now stands.
TEST_F(HeaderCataloguesTest, TheCataloguesAreReadOnceAndAgainOnlyWhenTheDataChanged) {
  startLog();
  clearLog();
  shown(QStringLiteral("900101"));
  EXPECT_EQ(catalogueReads().size(), 4);
  close();

  clearLog();
  shown(QStringLiteral("900102"));
  EXPECT_EQ(catalogueReads(), QStringList()) << "nothing changed: nothing read again";
  close();

  // Another workstation gives a diet a longer name than any: the diet box,
  // whatever the patient on show eats, is as wide as it.
  const QString diet = QStringLiteral("LOW SALT, LOW FAT, HIGH FIBER DIABETIC DIET");
  station->connect()->Execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDiet SET Diet = ? WHERE Diet = 'REGULAR DIET'"),
                              {diet});
  clearLog();
  frmFinal& chart = shown(QStringLiteral("900101"));
  EXPECT_EQ(catalogueReads().size(), 4);
  EXPECT_EQ(box("txtAdiet"), QStringLiteral("SOFT DIET"));
  EXPECT_EQ(lacking(*chart.txtAdiet, diet), 0);
  close();

  // This station adds a room of a longer number than any: the room box holds it.
  const QString room = QStringLiteral("RR-ISOLATION-2B");
  exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, "
                      "Status) VALUES (?, 'A', 'RR', 1500, 1, 0, 'A')"),
       {room});
  clearLog();
  frmFinal& again = shown(QStringLiteral("900101"));
  EXPECT_EQ(catalogueReads().size(), 4);
  EXPECT_EQ(lacking(*again.txtRoom, room), 0);
  EXPECT_EQ(lacking(*again.txtAdiet, diet), 0);
  close();

  clearLog();
  shown(QStringLiteral("900102"));
  EXPECT_EQ(catalogueReads(), QStringList());
}

// The department lists and buttons by the admission's cash-basis flags and the settings.
class AvailabilityTest : public ChartTest {
 protected:
  struct State {
    bool lab, xray, ultra, others, pharmacy, supply, clinical;
  };
  State state() {
    frmFinal& f = chartWindow();
    EXPECT_EQ(f.lstListLaboratory->isEnabled(), f.cmdLabMore->isEnabled());
    EXPECT_EQ(f.lstListXray->isEnabled(), f.cmdXrayMore->isEnabled());
    EXPECT_EQ(f.lstListUltra->isEnabled(), f.cmdUltraMore->isEnabled());
    return {f.lstListLaboratory->isEnabled(), f.lstListXray->isEnabled(),       f.lstListUltra->isEnabled(),
            f.lstListOthers->isEnabled(),     f.cmdNextPatient[1]->isEnabled(), f.cmdNextPatient[2]->isEnabled(),
            f.cmdNextPatient[10]->isEnabled()};
  }
  static std::string describe(const State& s) {
    return QStringLiteral("lab %1 xray %2 ultra %3 others %4 ph %5 cs %6 clinical %7")
        .arg(s.lab)
        .arg(s.xray)
        .arg(s.ultra)
        .arg(s.others)
        .arg(s.pharmacy)
        .arg(s.supply)
        .arg(s.clinical)
        .toStdString();
  }
  void expectState(const State& want, const char* name) {
    const State got = state();
    EXPECT_EQ(describe(got), describe(want)) << name;
  }
};

TEST_F(AvailabilityTest, InPatientFlags) {
  const QString columns[] = {QStringLiteral("OkeyLab"), QStringLiteral("OkeyXray"), QStringLiteral("OkeyUltra"),
                             QStringLiteral("OkeyPH"),  QStringLiteral("OkeyCS"),   QStringLiteral("OkeyCT"),
                             QStringLiteral("OkeyPT"),  QStringLiteral("OkeyHS"),   QStringLiteral("OkeyRTS"),
                             QStringLiteral("OkeyNU")};
  const QVariant T(1), F(0), N;
  struct Case {
    const char* name;
    QVariant flags[10];  // Lab, Xray, Ultra, PH, CS, CT, PT, HS, RTS, NU
    State expected;
  };
  const Case cases[] = {
      {"all true", {T, T, T, T, T, T, T, T, T, T}, {true, true, true, true, true, true, false}},
      {"all null", {N, N, N, N, N, N, N, N, N, N}, {false, false, false, true, false, false, true}},
      {"lab false", {F, T, T, T, T, T, T, T, T, T}, {false, true, true, true, true, true, true}},
      {"lab null", {N, T, T, T, T, T, T, T, T, T}, {false, true, true, true, true, true, true}},
      {"xray and ultrasound false", {T, F, F, T, T, T, T, T, T, T}, {true, false, false, true, true, true, true}},
      {"pharmacy false", {T, T, T, F, T, T, T, T, T, T}, {true, true, true, true, false, true, true}},
      {"central supply false", {T, T, T, T, F, T, T, T, T, T}, {true, true, true, true, true, false, true}},
      {"only CT false", {T, T, T, T, T, F, T, T, T, T}, {true, true, true, true, true, true, true}},
      {"only nuclear false", {T, T, T, T, T, T, T, T, T, F}, {true, true, true, true, true, true, true}},
      {"all false", {F, F, F, F, F, F, F, F, F, F}, {false, false, false, true, false, false, true}},
  };
  open(QStringLiteral("900101"));
  for (const Case& c : cases) {
    for (int i = 0; i < 10; ++i)
      exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = ? WHERE IDNum = '900101'").arg(columns[i]),
           {c.flags[i]});
    chartWindow().Timer1_Timer();
    expectState(c.expected, c.name);
  }
  // Back to every flag true: what the previous load disabled comes back.
  for (const QString& column : columns)
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = 1 WHERE IDNum = '900101'").arg(column));
  chartWindow().Timer1_Timer();
  expectState({true, true, true, true, true, true, false}, "restored");
}

TEST_F(AvailabilityTest, OutPatientRateTypeAndPersonalRequests) {
  startLog();
  struct Case {
    const char* name;
    const char* rateType;
    bool allowPersonal;
    State expected;
  };
  const Case cases[] = {
      {"personal cash", "A", false, {false, false, false, false, false, false, true}},
      {"personal cash, personal requests allowed", "A", true, {true, true, true, true, true, true, false}},
      {"HMO rate", "H", false, {true, true, true, true, true, true, false}},
      {"no rate type", "", false, {true, true, true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = ? WHERE IDNum = '900201B'"),
         {QString::fromLatin1(c.rateType)});
    setFlag(QStringLiteral("RRAllowRequestPersonalPx"), c.allowPersonal);
    clearLog();
    open(QStringLiteral("900201B"));
    expectState(c.expected, c.name);
    // Asked twice: for the lists and buttons, and for the other departments.
    EXPECT_EQ(statements().count(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification '900201B'")), 2) << c.name;
  }
}

TEST_F(AvailabilityTest, ClinicalAssessmentWithoutValidationLeavesTheRestAsItWas) {
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0, OkeyPH = 0 WHERE IDNum = '900101'"));
  frmFinal& f = open(QStringLiteral("900101"));
  expectState({false, true, true, true, false, true, true}, "before the setting");
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowClinicalAssessmentWithoutValidation = 1"));
  modGlobals::LoadSettings();
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 1, OkeyPH = 1 WHERE IDNum = '900101'"));
  f.Timer1_Timer();
  expectState({false, true, true, true, false, true, true}, "with the setting");

  // A patient with no cash basis at all still gets the button.
  f.cmdNextPatient[10]->setEnabled(false);
  f.EnableDepartmentRequests();
  EXPECT_TRUE(f.cmdNextPatient[10]->isEnabled());
}

TEST_F(AvailabilityTest, LowerCaseBIsAnInPatientNumberHere) {
  // The header reads "900201b" as the visit; the availability rule takes it as an admission.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'A' WHERE IDNum = '900201B'"));
  frmFinal& f = open(QStringLiteral("900201B"));
  expectState({false, false, false, false, false, false, true}, "visit");
  f.txtId->setText(QStringLiteral("900201b"));
  f.Timer1_Timer();
  EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtRoom"))->text(), QStringLiteral("ER/OPD"));
  // No admission has that number, so no flag is on record: cash basis.
  const State s = state();
  EXPECT_FALSE(s.lab);
  EXPECT_FALSE(s.pharmacy);
  EXPECT_FALSE(s.others) << "the other departments follow the rate type for every patient";
}

}  // namespace
