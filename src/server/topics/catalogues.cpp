// The demo station's catalogues of BUILD_FILE that the code searches read:
// the exams of every department, other revenue of every section, diets with
// their remarks, dosages and common ICD codes. Prices are given for rate
// class A; the other classes follow RatesFrom. Codes are at most four
// characters, as the chart's lists hold them; the one longer laboratory code
// is not on the chart's list (Common "N") and is reached by the typed search.

#include "server/generator_catalogues.h"
#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_catalogues {
namespace {

// A row of one department's exam table, as exams() writes it: the department picks the table
// through ExamTableOf, and the remaining fields fill the columns that table has. The section and
// the STAT rule are written only for "LB" rows. maxQty is used only when the table has six rate
// columns. In every other row these fields are ignored, which is why they are "" or 0 there.
struct DemoExam {
  // Department code, the key passed to ExamTableOf. exams() reads the returned table's name, code
  // column and rate count straight away, so every department used in kExams must be one that
  // ExamTableOf knows.
  const char* dept;
  // Written into the table's own code column (the ExamTable's code field), so the column's name
  // differs from department to department while this field stays the same. The header's
  // four-character rule applies to the chart's list. HBA1C is the one longer laboratory code, and
  // its row has Common "N".
  const char* code;
  const char* description;
  // The price for rate class A only. RatesFrom turns it into as many rates as the table has rate
  // columns, so every class's price in these tables starts from this one number.
  double priceA;
  const char* common;  // "Y" on the chart's list
  // Stored exactly as given. Inactive rows such as BTCT, TYPH or VEP are still inserted, so the
  // catalogue keeps them with Status "I" rather than leaving them out.
  const char* status;  // "A" active, "I" inactive
  // Laboratory only: section and the STAT rule ("Y" STAT only, "N" routine only, "" either).
  const char* section;
  // Only "LB" rows are written with this value. For example, CBG has "Y" (STAT only) and FBS has
  // "N" (routine only). Rows of other departments have "", and exams() never reads it for them.
  const char* stat;
  // Laboratory, x-ray and ultrasound: an open quantity up to this many; 0: one only.
  int maxQty;
};

// Read in order by exams(), and each row becomes one insert into its department's table. Only CBG
// (6), XM (4), ADDF (5) and USGP (3) have maxQty above 1. These are all laboratory, x-ray or
// ultrasound rows, which are the departments whose tables take an open quantity.
const DemoExam kExams[] = {
    // Laboratory: hematology (HE), clinical chemistry (CHEM), clinical
    // microscopy (CM), serology (SE), microbiology (MB), blood bank (BB).
    {"LB", "CBC", "COMPLETE BLOOD COUNT", 350, "Y", "A", "HE", "", 0},
    {"LB", "CBCP", "CBC WITH PLATELET COUNT", 420, "Y", "A", "HE", "", 0},
    {"LB", "PLT", "PLATELET COUNT", 180, "Y", "A", "HE", "", 0},
    {"LB", "HGB", "HEMOGLOBIN AND HEMATOCRIT", 150, "Y", "A", "HE", "", 0},
    {"LB", "PT", "PROTHROMBIN TIME", 420, "Y", "A", "HE", "", 0},
    {"LB", "APTT", "ACTIVATED PARTIAL THROMBOPLASTIN TIME", 450, "Y", "A", "HE", "", 0},
    {"LB", "ESR", "ERYTHROCYTE SEDIMENTATION RATE", 150, "Y", "A", "HE", "", 0},
    {"LB", "RETI", "RETICULOCYTE COUNT", 200, "N", "A", "HE", "N", 0},
    {"LB", "PBS", "PERIPHERAL BLOOD SMEAR", 250, "N", "A", "HE", "N", 0},
    {"LB", "BTCT", "BLEEDING TIME AND CLOTTING TIME", 120, "Y", "I", "HE", "", 0},
    {"LB", "FBS", "FASTING BLOOD SUGAR", 150, "Y", "A", "CHEM", "N", 0},
    {"LB", "RBS", "RANDOM BLOOD SUGAR", 150, "Y", "A", "CHEM", "", 0},
    {"LB", "CBG", "CAPILLARY BLOOD GLUCOSE", 100, "Y", "A", "CHEM", "Y", 6},
    {"LB", "BUN", "BLOOD UREA NITROGEN", 180, "Y", "A", "CHEM", "", 0},
    {"LB", "CREA", "CREATININE", 180, "Y", "A", "CHEM", "", 0},
    {"LB", "NA", "SODIUM", 250, "Y", "A", "CHEM", "", 0},
    {"LB", "K", "POTASSIUM", 250, "Y", "A", "CHEM", "", 0},
    {"LB", "CL", "CHLORIDE", 250, "Y", "A", "CHEM", "", 0},
    {"LB", "ICA", "IONIZED CALCIUM", 400, "Y", "A", "CHEM", "", 0},
    {"LB", "MG", "MAGNESIUM", 380, "Y", "A", "CHEM", "", 0},
    {"LB", "SGPT", "SGPT (ALT)", 250, "Y", "A", "CHEM", "", 0},
    {"LB", "SGOT", "SGOT (AST)", 250, "Y", "A", "CHEM", "", 0},
    {"LB", "ALB", "ALBUMIN", 230, "Y", "A", "CHEM", "", 0},
    {"LB", "AMYL", "AMYLASE", 450, "Y", "A", "CHEM", "", 0},
    {"LB", "LIPA", "LIPASE", 650, "N", "A", "CHEM", "", 0},
    {"LB", "TROP", "TROPONIN I", 1500, "Y", "A", "CHEM", "", 0},
    {"LB", "CKMB", "CK-MB", 900, "Y", "A", "CHEM", "", 0},
    {"LB", "LACT", "SERUM LACTATE", 700, "N", "A", "CHEM", "", 0},
    {"LB", "URIC", "URIC ACID", 200, "N", "A", "CHEM", "N", 0},
    {"LB", "LIPD", "LIPID PROFILE", 900, "N", "A", "CHEM", "N", 0},
    {"LB", "HBA1C", "GLYCOSYLATED HEMOGLOBIN (HBA1C)", 950, "N", "A", "CHEM", "N", 0},
    {"LB", "UA", "URINALYSIS", 120, "Y", "A", "CM", "", 0},
    {"LB", "FA", "FECALYSIS", 120, "Y", "A", "CM", "", 0},
    {"LB", "OBT", "OCCULT BLOOD TEST", 200, "N", "A", "CM", "", 0},
    {"LB", "PRGT", "PREGNANCY TEST, URINE", 250, "Y", "A", "CM", "", 0},
    {"LB", "HBSA", "HEPATITIS B SURFACE ANTIGEN", 450, "Y", "A", "SE", "", 0},
    {"LB", "HIV", "HIV SCREENING", 600, "N", "A", "SE", "N", 0},
    {"LB", "CRP", "C-REACTIVE PROTEIN", 500, "Y", "A", "SE", "", 0},
    {"LB", "TYPH", "TYPHIDOT", 900, "N", "I", "SE", "N", 0},
    {"LB", "GSTN", "GRAM STAIN", 250, "Y", "A", "MB", "", 0},
    {"LB", "BCS", "BLOOD CULTURE AND SENSITIVITY", 1500, "Y", "A", "MB", "N", 0},
    {"LB", "UCS", "URINE CULTURE AND SENSITIVITY", 950, "N", "A", "MB", "N", 0},
    {"LB", "WCS", "WOUND CULTURE AND SENSITIVITY", 950, "Y", "A", "MB", "N", 0},
    {"LB", "BT", "BLOOD TYPING (ABO AND RH)", 200, "Y", "A", "BB", "", 0},
    {"LB", "XM", "CROSSMATCHING, PER UNIT", 350, "Y", "A", "BB", "", 4},
    {"LB", "DCT", "DIRECT COOMBS TEST", 450, "N", "A", "BB", "", 0},
    // X-ray.
    {"XR", "CXPA", "CHEST PA", 450, "Y", "A", "", "", 0},
    {"XR", "CXAP", "CHEST AP (PORTABLE)", 550, "Y", "A", "", "", 0},
    {"XR", "CXPL", "CHEST PA AND LATERAL", 650, "Y", "A", "", "", 0},
    {"XR", "ABSU", "ABDOMEN SUPINE AND UPRIGHT", 650, "Y", "A", "", "", 0},
    {"XR", "KUB", "KIDNEY, URETER AND BLADDER (KUB)", 450, "Y", "A", "", "", 0},
    {"XR", "PELV", "PELVIS AP", 500, "Y", "A", "", "", 0},
    {"XR", "CSPN", "CERVICAL SPINE AP AND LATERAL", 700, "Y", "A", "", "", 0},
    {"XR", "LSPN", "LUMBOSACRAL SPINE AP AND LATERAL", 750, "Y", "A", "", "", 0},
    {"XR", "SKUL", "SKULL AP AND LATERAL", 600, "N", "A", "", "", 0},
    {"XR", "HAND", "HAND AP AND OBLIQUE", 400, "N", "A", "", "", 0},
    {"XR", "FORE", "FOREARM AP AND LATERAL", 450, "Y", "A", "", "", 0},
    {"XR", "KNEE", "KNEE AP AND LATERAL", 500, "Y", "A", "", "", 0},
    {"XR", "ANKL", "ANKLE AP, LATERAL AND MORTISE", 500, "N", "A", "", "", 0},
    {"XR", "IVP", "INTRAVENOUS PYELOGRAPHY", 3500, "N", "A", "", "", 0},
    {"XR", "BASW", "BARIUM SWALLOW", 2500, "N", "I", "", "", 0},
    {"XR", "ADDF", "ADDITIONAL FILM", 200, "Y", "A", "", "", 5},
    // Ultrasound.
    {"US", "WAB", "WHOLE ABDOMEN ULTRASOUND", 1800, "Y", "A", "", "", 0},
    {"US", "UAB", "UPPER ABDOMEN ULTRASOUND", 1200, "Y", "A", "", "", 0},
    {"US", "HBT", "HEPATOBILIARY TREE ULTRASOUND", 1100, "Y", "A", "", "", 0},
    {"US", "KUBU", "KUB ULTRASOUND", 1100, "Y", "A", "", "", 0},
    {"US", "PELU", "PELVIC ULTRASOUND", 1000, "Y", "A", "", "", 0},
    {"US", "TVS", "TRANSVAGINAL ULTRASOUND", 1200, "N", "A", "", "", 0},
    {"US", "OBU", "OBSTETRIC ULTRASOUND", 1000, "Y", "A", "", "", 0},
    {"US", "THYR", "THYROID ULTRASOUND", 1200, "N", "A", "", "", 0},
    {"US", "BRST", "BREAST ULTRASOUND", 1500, "N", "A", "", "", 0},
    {"US", "SCRO", "SCROTAL ULTRASOUND", 1200, "N", "A", "", "", 0},
    {"US", "DVT", "VENOUS DUPLEX SCAN, LOWER EXTREMITY", 3500, "N", "A", "", "", 0},
    {"US", "FAST", "FAST SCAN (TRAUMA)", 900, "Y", "A", "", "", 0},
    {"US", "USGP", "ULTRASOUND-GUIDED PROCEDURE", 1500, "N", "A", "", "", 3},
    {"US", "PROS", "PROSTATE ULTRASOUND, TRANSABDOMINAL", 1100, "N", "I", "", "", 0},
    // CT scan.
    {"CT", "CTHP", "CT SCAN, HEAD (PLAIN)", 4500, "Y", "A", "", "", 0},
    {"CT", "CTHC", "CT SCAN, HEAD (WITH CONTRAST)", 6500, "Y", "A", "", "", 0},
    {"CT", "CTCH", "CT SCAN, CHEST", 6500, "Y", "A", "", "", 0},
    {"CT", "CTWA", "CT SCAN, WHOLE ABDOMEN", 8500, "Y", "A", "", "", 0},
    {"CT", "CTUA", "CT SCAN, UPPER ABDOMEN", 6500, "Y", "A", "", "", 0},
    {"CT", "CTKU", "CT STONOGRAM (KUB)", 5500, "Y", "A", "", "", 0},
    {"CT", "CTCS", "CT SCAN, CERVICAL SPINE", 5500, "N", "A", "", "", 0},
    {"CT", "CTAN", "CT ANGIOGRAPHY", 12000, "N", "A", "", "", 0},
    {"CT", "CTPN", "CT SCAN, PARANASAL SINUSES", 4500, "N", "I", "", "", 0},
    // Heart station.
    {"HS", "ECG", "ECG 12 LEADS", 500, "Y", "A", "", "", 0},
    {"HS", "ECGR", "ECG WITH RHYTHM STRIP", 600, "Y", "A", "", "", 0},
    {"HS", "2DE", "2D ECHOCARDIOGRAPHY", 3500, "Y", "A", "", "", 0},
    {"HS", "2DED", "2D ECHO WITH DOPPLER STUDY", 4500, "Y", "A", "", "", 0},
    {"HS", "HOLT", "HOLTER MONITORING, 24 HOURS", 3500, "Y", "A", "", "", 0},
    {"HS", "TMT", "TREADMILL STRESS TEST", 3000, "N", "A", "", "", 0},
    {"HS", "ABPM", "AMBULATORY BLOOD PRESSURE MONITORING", 2500, "N", "A", "", "", 0},
    {"HS", "PCG", "PHONOCARDIOGRAPHY", 800, "N", "I", "", "", 0},
    // Nuclear medicine.
    {"NU", "BSCN", "BONE SCAN, WHOLE BODY", 9000, "Y", "A", "", "", 0},
    {"NU", "THSC", "THYROID SCAN", 4500, "Y", "A", "", "", 0},
    {"NU", "RAIU", "RADIOACTIVE IODINE UPTAKE", 3500, "Y", "A", "", "", 0},
    {"NU", "RENS", "RENAL SCAN (DTPA)", 8000, "Y", "A", "", "", 0},
    {"NU", "HIDA", "HEPATOBILIARY SCAN", 8500, "Y", "A", "", "", 0},
    {"NU", "LUNG", "LUNG PERFUSION SCAN", 8500, "N", "A", "", "", 0},
    {"NU", "MPI", "MYOCARDIAL PERFUSION SCAN", 15000, "N", "A", "", "", 0},
    {"NU", "GAST", "GASTRIC EMPTYING STUDY", 7000, "N", "I", "", "", 0},
    // Physical therapy.
    {"PT", "PTEV", "PHYSICAL THERAPY EVALUATION", 500, "Y", "A", "", "", 0},
    {"PT", "CPT", "CHEST PHYSIOTHERAPY", 400, "Y", "A", "", "", 0},
    {"PT", "ICS", "INCENTIVE SPIROMETRY TRAINING", 300, "Y", "A", "", "", 0},
    {"PT", "AMB", "AMBULATION TRAINING", 350, "Y", "A", "", "", 0},
    {"PT", "ROM", "RANGE OF MOTION EXERCISES", 350, "Y", "A", "", "", 0},
    {"PT", "TENS", "TRANSCUTANEOUS ELECTRICAL NERVE STIMULATION", 450, "Y", "A", "", "", 0},
    {"PT", "HMP", "HOT MOIST PACK", 250, "N", "A", "", "", 0},
    {"PT", "TUS", "THERAPEUTIC ULTRASOUND", 400, "N", "A", "", "", 0},
    {"PT", "GAIT", "GAIT TRAINING", 400, "N", "I", "", "", 0},
    // Pulmonary.
    {"PA", "ABG", "ARTERIAL BLOOD GAS ANALYSIS", 1200, "Y", "A", "", "", 0},
    {"PA", "NEB", "NEBULIZATION", 250, "Y", "A", "", "", 0},
    {"PA", "PFT", "PULMONARY FUNCTION TEST", 1800, "Y", "A", "", "", 0},
    {"PA", "SPIR", "SPIROMETRY", 1200, "Y", "A", "", "", 0},
    {"PA", "IPPB", "INTERMITTENT POSITIVE PRESSURE BREATHING", 450, "N", "A", "", "", 0},
    {"PA", "MVNT", "MECHANICAL VENTILATOR, PER DAY", 3500, "Y", "A", "", "", 0},
    {"PA", "CPAP", "CPAP, PER DAY", 2500, "N", "A", "", "", 0},
    {"PA", "ETSU", "ENDOTRACHEAL SUCTIONING", 200, "Y", "A", "", "", 0},
    {"PA", "PEAK", "PEAK FLOW MEASUREMENT", 200, "N", "I", "", "", 0},
    // Audiometry.
    {"AU", "PTA", "PURE TONE AUDIOMETRY", 800, "Y", "A", "", "", 0},
    {"AU", "SPA", "SPEECH AUDIOMETRY", 700, "Y", "A", "", "", 0},
    {"AU", "TYMP", "TYMPANOMETRY", 600, "Y", "A", "", "", 0},
    {"AU", "OAE", "OTOACOUSTIC EMISSION TEST", 900, "Y", "A", "", "", 0},
    {"AU", "BERA", "BRAINSTEM EVOKED RESPONSE AUDIOMETRY", 3500, "N", "A", "", "", 0},
    // Neurology.
    {"NE", "EEG", "ELECTROENCEPHALOGRAPHY", 3000, "Y", "A", "", "", 0},
    {"NE", "EEGS", "EEG, SLEEP-DEPRIVED", 3500, "Y", "A", "", "", 0},
    {"NE", "EMG", "ELECTROMYOGRAPHY", 4000, "Y", "A", "", "", 0},
    {"NE", "NCV", "NERVE CONDUCTION VELOCITY", 3500, "Y", "A", "", "", 0},
    {"NE", "SSEP", "SOMATOSENSORY EVOKED POTENTIALS", 4500, "N", "A", "", "", 0},
    {"NE", "VEP", "VISUAL EVOKED POTENTIALS", 4000, "N", "I", "", "", 0},
};

// A row of BUILD_FILE..TBCOOTHERREVENUE, meaning a charge that is not an exam. otherRevenue()
// writes section to the RevenueID column and derives all eight rates from priceA.
struct DemoRevenue {
  // The department the charge belongs to, stored as RevenueID. DescriptionOf in assessment_save
  // looks a code up here by OTHERREVENUEID and prefers the row whose RevenueID equals the line's
  // department. Those lookups happen when an assessment line is saved.
  const char* section;
  const char* code;
  const char* name;
  // The class A price. RatesFrom(priceA, 8) fills RateA to RateH. As a worked case, RR01 is 1500
  // here, and the out-patient visit 300001B in assessment.cpp, priced as class A, carries one RR01
  // at 1500.
  double priceA;
  // "A" active or "I" inactive. In this table, MR04, OR18 and RR12 are the inactive ones.
  const char* status;
};

// Read in order by otherRevenue(), one insert per row. Codes follow the section plus a two-digit
// number. The 91/92 codes are each exam department's fees and supplies beside its exams.
// assessment.cpp adds OX05 and assessment_clinical.cpp adds HGT under LB to the same table on
// their own.
const DemoRevenue kRevenue[] = {
    // Magnetic resonance imaging ("MI" and "MR"), the centre for women.
    {"MI", "MI01", "MRI BRAIN (PLAIN)", 12000, "A"},
    {"MI", "MI02", "MRI BRAIN WITH CONTRAST", 16000, "A"},
    {"MI", "MI03", "MRI CERVICAL SPINE", 13000, "A"},
    {"MI", "MI04", "MRI LUMBOSACRAL SPINE", 13000, "A"},
    {"MI", "MI05", "MRI KNEE", 12000, "A"},
    {"MI", "MI06", "MR CHOLANGIOPANCREATOGRAPHY", 15000, "A"},
    {"MR", "MR01", "MR ANGIOGRAPHY, BRAIN", 15000, "A"},
    {"MR", "MR02", "MRI WHOLE ABDOMEN", 18000, "A"},
    {"MR", "MR03", "MRI PELVIS", 16000, "A"},
    {"MR", "MR04", "MRI SHOULDER", 12000, "I"},
    {"WC", "WC01", "MAMMOGRAPHY, BILATERAL", 2500, "A"},
    {"WC", "WC02", "PAP SMEAR", 600, "A"},
    {"WC", "WC03", "COLPOSCOPY", 2500, "A"},
    {"WC", "WC04", "BONE DENSITOMETRY", 2800, "A"},
    {"WC", "WC05", "BREAST EXAMINATION BY SPECIALIST", 800, "A"},
    // Operating room procedures.
    {"OR", "OR01", "APPENDECTOMY", 15000, "A"},
    {"OR", "OR02", "CHOLECYSTECTOMY, OPEN", 22000, "A"},
    {"OR", "OR03", "LAPAROSCOPIC CHOLECYSTECTOMY", 28000, "A"},
    {"OR", "OR04", "HERNIORRHAPHY", 14000, "A"},
    {"OR", "OR05", "TOTAL ABDOMINAL HYSTERECTOMY", 25000, "A"},
    {"OR", "OR06", "LOW SEGMENT CESAREAN SECTION", 20000, "A"},
    {"OR", "OR07", "OPEN REDUCTION, INTERNAL FIXATION", 24000, "A"},
    {"OR", "OR08", "PHACOEMULSIFICATION", 18000, "A"},
    {"OR", "OR09", "TRANSURETHRAL RESECTION OF PROSTATE", 21000, "A"},
    {"OR", "OR10", "THYROIDECTOMY", 23000, "A"},
    {"OR", "OR11", "EXPLORATORY LAPAROTOMY", 20000, "A"},
    {"OR", "OR12", "TONSILLECTOMY", 9000, "A"},
    {"OR", "OR13", "HEMORRHOIDECTOMY", 10000, "A"},
    {"OR", "OR14", "EXCISION BIOPSY", 6000, "A"},
    {"OR", "OR15", "MODIFIED RADICAL MASTECTOMY", 26000, "A"},
    {"OR", "OR16", "DILATATION AND CURETTAGE", 8000, "A"},
    {"OR", "OR17", "GRAHAM PATCH REPAIR", 22000, "A"},
    {"OR", "OR18", "AMPUTATION, BELOW KNEE", 18000, "I"},
    // The recovery room's own charges.
    {"RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", 1500, "A"},
    {"RR", "RR02", "RECOVERY ROOM FEE, SUCCEEDING HOUR", 500, "A"},
    {"RR", "RR03", "CARDIAC MONITOR, PER HOUR", 250, "A"},
    {"RR", "RR04", "PULSE OXIMETER, PER HOUR", 150, "A"},
    {"RR", "RR05", "INFUSION PUMP, PER DAY", 600, "A"},
    {"RR", "RR06", "SYRINGE PUMP, PER DAY", 500, "A"},
    {"RR", "RR07", "SUCTION MACHINE USE", 300, "A"},
    {"RR", "RR08", "NEBULIZER USE", 200, "A"},
    {"RR", "RR09", "FORCED-AIR WARMING BLANKET", 500, "A"},
    {"RR", "RR10", "BLOOD WARMER USE", 400, "A"},
    {"RR", "RR11", "DEFIBRILLATOR USE", 1000, "A"},
    {"RR", "RR12", "ISOLATION NURSING CARE, PER DAY", 800, "I"},
    // Oxygen.
    {"OX", "OX01", "OXYGEN, LARGE TANK, PER PSI", 2, "A"},
    {"OX", "OX02", "OXYGEN, SMALL TANK, PER PSI", 3, "A"},
    {"OX", "OX03", "OXYGEN BY NASAL CANNULA, PER HOUR", 150, "A"},
    {"OX", "OX04", "OXYGEN BY FACE MASK, PER HOUR", 200, "A"},
    // The exam departments' fees and supplies besides their exams.
    {"LB", "LB91", "VENIPUNCTURE FEE", 50, "A"},
    {"LB", "LB92", "SPECIMEN HANDLING FEE", 50, "A"},
    {"XR", "XR91", "X-RAY FILM, ADDITIONAL COPY", 150, "A"},
    {"XR", "XR92", "CD COPY OF IMAGES", 200, "A"},
    {"US", "US91", "ULTRASOUND PHOTO, ADDITIONAL PRINT", 50, "A"},
    {"CT", "CT91", "NON-IONIC CONTRAST MEDIUM, 50 ML", 3500, "A"},
    {"CT", "CT92", "CD COPY OF CT IMAGES", 200, "A"},
    {"HS", "HS91", "ECG ELECTRODES, SET", 120, "A"},
    {"NU", "NU91", "RADIOPHARMACEUTICAL HANDLING FEE", 500, "A"},
    {"PT", "PT91", "EXERCISE BAND", 150, "A"},
    {"PA", "PA91", "NEBULIZER KIT", 150, "A"},
    {"PA", "PA92", "VENTILATOR CIRCUIT", 1200, "A"},
    {"AU", "AU91", "EAR MOLD IMPRESSION", 500, "A"},
    {"NE", "NE91", "EEG ELECTRODE PASTE", 150, "A"},
};

// A diet with its remarks. diets() uses the code as DietID and either updates or inserts, because
// some of these codes may already be on file.
struct DemoDiet {
  const char* code;
  const char* diet;
  // Free text stored in the Remarks column. It is rewritten on every run for a code that is
  // already on file.
  const char* remarks;
};

// Read in order by diets(). Each code is looked up first, so a code already on file is rewritten
// rather than added a second time.
const DemoDiet kDiets[] = {
    {"NPO", "NOTHING PER ORAL", "No food or drink by mouth; mouth care only"},
    {"REG", "REGULAR DIET", "No restriction"},
    {"SOF", "SOFT DIET", "Soft, easily chewed food; no fried food"},
    {"CLD", "CLEAR LIQUID DIET", "Clear broth, tea, gelatin and juices without pulp"},
    {"FLD", "FULL LIQUID DIET", "Milk, soups, puddings and juices"},
    {"DM", "DIABETIC DIET", "1,800 kcal; no sweets; snacks at 10 AM and 3 PM"},
    {"LSL", "LOW SALT, LOW FAT DIET", "2 g sodium; no fatty or fried food"},
    {"HPR", "HIGH PROTEIN DIET", "Extra eggs, fish and milk for wound healing"},
    {"REN", "RENAL DIET", "Low potassium and phosphorus; fluids as ordered"},
    {"SIP", "SIPS OF WATER", "Sips of water as tolerated after return of bowel sounds"},
    {"OFT", "OSTERIZED FEEDING", "By nasogastric tube, 250 ml every 4 hours; flush with 30 ml water"},
};

// A dosage code with the number of doses it gives in a day. dosages() inserts each one with the
// status as given.
struct DemoDosage {
  const char* code;
  const char* dosage;
  // For interval codes this is 24 divided by the interval in hours, so Q2H gives 12 and Q8H gives
  // 3. Single-dose or as-needed codes (STAT, PRN, PRE-OP) count 1, and QOD also counts 1.
  double frequency;  // doses a day
  // "A" active or "I" inactive. Q1H is the one inactive row, with 24 doses a day.
  const char* status;
};

// Read in order by dosages(). Each row is one plain insert into BUILD_FILE..tbCoDosage with no
// check for an existing DosageID.
const DemoDosage kDosages[] = {
    {"OD", "ONCE A DAY", 1, "A"},
    {"OD-AM", "ONCE A DAY, IN THE MORNING", 1, "A"},
    {"BID", "TWICE A DAY", 2, "A"},
    {"TID", "THREE TIMES A DAY", 3, "A"},
    {"QID", "FOUR TIMES A DAY", 4, "A"},
    {"Q2H", "EVERY 2 HOURS", 12, "A"},
    {"Q3H", "EVERY 3 HOURS", 8, "A"},
    {"Q4H", "EVERY 4 HOURS", 6, "A"},
    {"Q6H", "EVERY 6 HOURS", 4, "A"},
    {"Q8H", "EVERY 8 HOURS", 3, "A"},
    {"Q12H", "EVERY 12 HOURS", 2, "A"},
    {"HS", "AT BEDTIME", 1, "A"},
    {"AC", "BEFORE MEALS", 3, "A"},
    {"PC", "AFTER MEALS", 3, "A"},
    {"STAT", "AT ONCE, ONE DOSE", 1, "A"},
    {"PRN", "AS NEEDED", 1, "A"},
    {"PRE-OP", "BEFORE THE OPERATION, ONE DOSE", 1, "A"},
    {"QOD", "EVERY OTHER DAY", 1, "A"},
    {"Q1H", "EVERY HOUR", 24, "I"},
};

// An ICD-10 code with its description. icd() writes every one of these rows with Status 'A'.
struct DemoIcd {
  const char* code;
  // Stored as given in the Description column. The code itself keeps its dot, as in "K35.8".
  const char* description;
};

// Common diagnoses of a surgical hospital's recovery room (ICD-10).
const DemoIcd kIcd[] = {
    {"A09.9", "Gastroenteritis and colitis of unspecified origin"},
    {"A41.9", "Sepsis, unspecified organism"},
    {"A90", "Dengue fever [classical dengue]"},
    {"C18.9", "Malignant neoplasm of colon, unspecified"},
    {"C20", "Malignant neoplasm of rectum"},
    {"C34.9", "Malignant neoplasm of bronchus or lung, unspecified"},
    {"C50.9", "Malignant neoplasm of breast, unspecified"},
    {"C53.9", "Malignant neoplasm of cervix uteri, unspecified"},
    {"C56", "Malignant neoplasm of ovary"},
    {"C61", "Malignant neoplasm of prostate"},
    {"C73", "Malignant neoplasm of thyroid gland"},
    {"D12.6", "Benign neoplasm of colon, unspecified"},
    {"D17.1", "Benign lipomatous neoplasm of skin and subcutaneous tissue of trunk"},
    {"D24", "Benign neoplasm of breast"},
    {"D25.9", "Leiomyoma of uterus, unspecified"},
    {"D27", "Benign neoplasm of ovary"},
    {"D34", "Benign neoplasm of thyroid gland"},
    {"D50.9", "Iron deficiency anaemia, unspecified"},
    {"D62", "Acute posthaemorrhagic anaemia"},
    {"D64.9", "Anaemia, unspecified"},
    {"E03.9", "Hypothyroidism, unspecified"},
    {"E04.1", "Nontoxic single thyroid nodule"},
    {"E04.2", "Nontoxic multinodular goitre"},
    {"E05.0", "Thyrotoxicosis with diffuse goitre"},
    {"E11.9", "Type 2 diabetes mellitus without complications"},
    {"E11.5", "Type 2 diabetes mellitus with peripheral circulatory complications"},
    {"E86", "Volume depletion"},
    {"E87.1", "Hypo-osmolality and hyponatraemia"},
    {"E87.6", "Hypokalaemia"},
    {"G40.9", "Epilepsy, unspecified"},
    {"G45.9", "Transient cerebral ischaemic attack, unspecified"},
    {"G56.0", "Carpal tunnel syndrome"},
    {"H25.9", "Senile cataract, unspecified"},
    {"H26.9", "Cataract, unspecified"},
    {"H40.9", "Glaucoma, unspecified"},
    {"H66.9", "Otitis media, unspecified"},
    {"I10", "Essential (primary) hypertension"},
    {"I20.9", "Angina pectoris, unspecified"},
    {"I21.9", "Acute myocardial infarction, unspecified"},
    {"I25.1", "Atherosclerotic heart disease"},
    {"I48", "Atrial fibrillation and flutter"},
    {"I50.0", "Congestive heart failure"},
    {"I63.9", "Cerebral infarction, unspecified"},
    {"I64", "Stroke, not specified as haemorrhage or infarction"},
    {"I80.2", "Phlebitis and thrombophlebitis of other deep vessels of lower extremities"},
    {"I83.9", "Varicose veins of lower extremities without ulcer or inflammation"},
    {"I84.2", "Internal haemorrhoids without complication"},
    {"I95.9", "Hypotension, unspecified"},
    {"J03.9", "Acute tonsillitis, unspecified"},
    {"J18.9", "Pneumonia, unspecified"},
    {"J32.9", "Chronic sinusitis, unspecified"},
    {"J34.2", "Deviated nasal septum"},
    {"J35.0", "Chronic tonsillitis"},
    {"J44.9", "Chronic obstructive pulmonary disease, unspecified"},
    {"J45.9", "Asthma, unspecified"},
    {"J81", "Pulmonary oedema"},
    {"J90", "Pleural effusion, not elsewhere classified"},
    {"J93.9", "Pneumothorax, unspecified"},
    {"J95.8", "Other postprocedural respiratory disorders"},
    {"J96.0", "Acute respiratory failure"},
    {"J98.1", "Pulmonary collapse (atelectasis)"},
    {"K21.9", "Gastro-oesophageal reflux disease without oesophagitis"},
    {"K25.5", "Chronic or unspecified gastric ulcer with perforation"},
    {"K26.5", "Chronic or unspecified duodenal ulcer with perforation"},
    {"K27.5", "Peptic ulcer, site unspecified, with perforation"},
    {"K35.2", "Acute appendicitis with generalized peritonitis"},
    {"K35.3", "Acute appendicitis with localized peritonitis"},
    {"K35.8", "Acute appendicitis, other and unspecified"},
    {"K36", "Other appendicitis"},
    {"K40.9", "Unilateral or unspecified inguinal hernia, without obstruction or gangrene"},
    {"K40.3", "Unilateral or unspecified inguinal hernia, with obstruction, without gangrene"},
    {"K42.9", "Umbilical hernia without obstruction or gangrene"},
    {"K43.9", "Ventral hernia without obstruction or gangrene"},
    {"K56.6", "Other and unspecified intestinal obstruction"},
    {"K56.7", "Ileus, unspecified"},
    {"K57.3", "Diverticular disease of large intestine without perforation or abscess"},
    {"K60.3", "Anal fistula"},
    {"K61.0", "Anal abscess"},
    {"K65.0", "Acute peritonitis"},
    {"K80.2", "Calculus of gallbladder without cholecystitis"},
    {"K80.0", "Calculus of gallbladder with acute cholecystitis"},
    {"K80.5", "Calculus of bile duct without cholangitis or cholecystitis"},
    {"K81.0", "Acute cholecystitis"},
    {"K85.9", "Acute pancreatitis, unspecified"},
    {"K91.8", "Other postprocedural disorders of digestive system"},
    {"K92.2", "Gastrointestinal haemorrhage, unspecified"},
    {"L02.4", "Cutaneous abscess, furuncle and carbuncle of limb"},
    {"L03.1", "Cellulitis of other parts of limb"},
    {"L72.1", "Trichilemmal cyst"},
    {"L89.9", "Decubitus ulcer and pressure area, unspecified"},
    {"M16.9", "Coxarthrosis, unspecified"},
    {"M17.9", "Gonarthrosis, unspecified"},
    {"M51.2", "Other specified intervertebral disc displacement"},
    {"M54.5", "Low back pain"},
    {"M79.6", "Pain in limb"},
    {"N13.3", "Other and unspecified hydronephrosis"},
    {"N17.9", "Acute renal failure, unspecified"},
    {"N18.9", "Chronic kidney disease, unspecified"},
    {"N20.0", "Calculus of kidney"},
    {"N20.1", "Calculus of ureter"},
    {"N39.0", "Urinary tract infection, site not specified"},
    {"N40", "Hyperplasia of prostate"},
    {"N43.3", "Hydrocele, unspecified"},
    {"N60.1", "Diffuse cystic mastopathy"},
    {"N63", "Unspecified lump in breast"},
    {"N80.9", "Endometriosis, unspecified"},
    {"N83.2", "Other and unspecified ovarian cysts"},
    {"N84.0", "Polyp of corpus uteri"},
    {"N92.0", "Excessive and frequent menstruation with regular cycle"},
    {"O00.9", "Ectopic pregnancy, unspecified"},
    {"O03.9", "Spontaneous abortion, complete or unspecified, without complication"},
    {"O14.9", "Pre-eclampsia, unspecified"},
    {"O32.1", "Maternal care for breech presentation"},
    {"O34.2", "Maternal care due to uterine scar from previous surgery"},
    {"O42.9", "Premature rupture of membranes, unspecified"},
    {"O62.2", "Other uterine inertia"},
    {"O64.9", "Obstructed labour due to malposition and malpresentation, unspecified"},
    {"O72.1", "Other immediate postpartum haemorrhage"},
    {"O82.9", "Delivery by caesarean section, unspecified"},
    {"R10.4", "Other and unspecified abdominal pain"},
    {"R50.9", "Fever, unspecified"},
    {"R57.1", "Hypovolaemic shock"},
    {"R91", "Abnormal findings on diagnostic imaging of lung"},
    {"S06.0", "Concussion"},
    {"S06.5", "Traumatic subdural haemorrhage"},
    {"S22.3", "Fracture of rib"},
    {"S32.0", "Fracture of lumbar vertebra"},
    {"S42.0", "Fracture of clavicle"},
    {"S52.5", "Fracture of lower end of radius"},
    {"S72.0", "Fracture of neck of femur"},
    {"S72.3", "Fracture of shaft of femur"},
    {"S82.2", "Fracture of shaft of tibia"},
    {"S82.8", "Fractures of other parts of lower leg"},
    {"T81.0", "Haemorrhage and haematoma complicating a procedure, not elsewhere classified"},
    {"T81.4", "Infection following a procedure, not elsewhere classified"},
    {"T88.3", "Malignant hyperthermia due to anaesthesia"},
    {"T88.5", "Other complications of anaesthesia"},
    {"Z30.2", "Sterilization"},
    {"Z47.0", "Follow-up care involving removal of fracture plate and other internal fixation device"},
    {"Z48.0", "Attention to surgical dressings and sutures"},
    {"Z51.1", "Chemotherapy session for neoplasm"},
    {"Z98.8", "Other specified postsurgical states"},
};

// Reads a table field as UTF-8 into a QString. Every text that exams(), otherRevenue(), diets(),
// dosages() and icd() bind or put into SQL goes through it.
QString L(const char* text) { return QString::fromUtf8(text); }

// Builds one INSERT per exam, with a column list shaped by the department's table. Laboratory rows
// add section and STAT, and six-rate tables add quantity columns. Every table then gets as many
// rate columns as it has rates.
void exams(ado::Connection& conn) {
  for (const DemoExam& e : kExams) {
    // The department's table description: its table name, its code column and its count of rate
    // columns. The rest of the loop body depends on it.
    const ExamTable* t = ExamTableOf(L(e.dept));
    const QString dept = L(e.dept);
    const bool lab = dept == QLatin1String("LB");
    // The rate count is what tells the quantity tables apart, so it, and not the department code,
    // decides whether the three quantity columns are written.
    const bool quantities = t->rates == 6;  // the laboratory, x-ray and ultrasound
    // columns and values are kept in step. Each name appended to columns has its value appended to
    // values at the same position, so the bound values line up with the column list.
    QStringList columns{L(t->code), QStringLiteral("Description"), QStringLiteral("Status"), QStringLiteral("Common")};
    QVariantList values{L(e.code), L(e.description), L(e.status), L(e.common)};
    if (lab) {
      columns << QStringLiteral("SectionCode") << QStringLiteral("stat");
      values << L(e.section) << L(e.stat);
    }
    if (quantities) {
      columns << QStringLiteral("Isprocedure") << QStringLiteral("Openquantity") << QStringLiteral("MaxQty");
      // Isprocedure and Openquantity are both 1 only when maxQty is above 1, and MaxQty is then
      // that number. Otherwise all three stay at 0, 0 and 1. For example, CBG with 6 gives 1, 1
      // and 6.0, while CBC with 0 gives 0, 0 and 1.0. A maxQty of 1 would also give 0, 0 and 1.
      values << (e.maxQty > 1 ? 1 : 0) << (e.maxQty > 1 ? 1 : 0) << double(e.maxQty > 1 ? e.maxQty : 1);
    }
    // Rate columns are named by adding r to 'A'. With t->rates of 6 that gives RateA to RateF, and
    // with 8 it would give RateA to RateH.
    for (int r = 0; r < t->rates; ++r) columns << QStringLiteral("Rate") + QChar(u'A' + r);
    // RatesFrom is asked for exactly t->rates values, the same count as the rate columns just
    // named, so values and columns stay the same length.
    values << RatesFrom(e.priceA, t->rates);
    QStringList marks;
    // One placeholder per column, so the statement binds exactly as many values as it names
    // columns.
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    // The table and column names come from the ExamTable and are set into the SQL text. Only the
    // row's values go in as bound parameters.
    conn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(L(t->table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
  }
}

// One insert per row of kRevenue into twelve columns: code, name, section and status, followed by
// the eight rates that RatesFrom(priceA, 8) derives from the class A price.
void otherRevenue(ado::Connection& conn) {
  for (const DemoRevenue& r : kRevenue) {
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..TBCOOTHERREVENUE (OTHERREVENUEID, OTHERREVENUE, RevenueID, "
                                "Status, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 QVariantList{L(r.code), L(r.name), L(r.section), L(r.status)} + RatesFrom(r.priceA, 8));
  }
}

// Updates or inserts by DietID. A diet already on file takes the name and remarks given here and
// becomes active, and a missing one is added. This means running it again leaves one row per code.
void diets(ado::Connection& conn) {
  // The station's first rows made some of these already (the admissions' diets).
  for (const DemoDiet& d : kDiets) {
    // The diet exists, so its name and remarks are overwritten, and Status is set to 'A' even if
    // that row had been inactive before.
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoDiet WHERE DietID = ?"), {L(d.code)})) {
      conn.Execute(
          QStringLiteral("UPDATE BUILD_FILE..tbCoDiet SET Diet = ?, Remarks = ?, Status = 'A' WHERE DietID = ?"),
          {L(d.diet), L(d.remarks), L(d.code)});
    } else {
      // A new diet is added as active with the given remarks.
      conn.Execute(
          QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks, Status) VALUES (?, ?, ?, 'A')"),
          {L(d.code), L(d.diet), L(d.remarks)});
    }
  }
}

// Inserts each dosage with its daily frequency and its own status. This is unlike diets(), which
// checks first.
void dosages(ado::Connection& conn) {
  for (const DemoDosage& d : kDosages) {
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency, Status) "
                                "VALUES (?, ?, ?, ?)"),
                 {L(d.code), L(d.dosage), d.frequency, L(d.status)});
  }
}

// Inserts each ICD code as active. There is no existing-row check, just as in exams(),
// otherRevenue() and dosages().
void icd(ado::Connection& conn) {
  for (const DemoIcd& i : kIcd) {
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoICD (ICDCode, Description, Status) VALUES (?, ?, 'A')"),
                 {L(i.code), L(i.description)});
  }
}

// Fills the catalogues one after another. Each step writes its own table and none reads another
// step's rows. Only diets() checks for rows already on file.
void demo(ado::Connection& conn) {
  exams(conn);
  otherRevenue(conn);
  diets(conn);
  dosages(conn);
  icd(conn);
}

}  // namespace
}  // namespace topic_catalogues

// This topic has only demo data and registers no procedures. assessment_save.cpp does the reverse:
// its topic has procedures and a null demo.
Topic CataloguesTopic() { return TopicOf({}, topic_catalogues::demo); }

}  // namespace server
