#include "chargeentry/patientheader.h"

#include <QGridLayout>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/forms/toolkit.h"

namespace charges {

namespace patientheader {
namespace {

// A box's place in one window's header: the row and column of its caption (the
// box stands right of it, over `span` columns; row -1: carried, not shown) and
// its turn among the boxes the window makes.
struct Place {
  int row, column, turn, span = 1;
};

struct Field {
  QLineEdit* PatientHeaderBoxes::*box;
  const char* name;
  const char* caption;
  const char* shortCaption;     // where the window's header is tight; none: the caption
  std::array<Place, 3> places;  // by HeaderLayout
};

using B = PatientHeaderBoxes;

// clang-format off
constexpr Field kFields[] = {
  // Each window's place: {row, column, turn[, span]}.
  //  box                   name                 caption           short     Charge        Assessment       Receivable
  {&B::txtPatient,        "txtPatient",        "Patient Name",   nullptr, {{{0, 0, 0},   {0, 0, 0},       {0, 0, 0}}}},
  {&B::txtId,             "txtId",             "Admission#",     nullptr, {{{0, 2, 1},   {0, 4, 2},       {0, 2, 1}}}},
  {&B::txtDob,            "txtDob",            "Birthdate",      nullptr, {{{0, 4, 2},   {1, 2, 6},       {0, 4, 2}}}},
  {&B::txtAge,            "txtAge",            "Age",            nullptr, {{{0, 6, 3},   {0, 8, 4},       {0, 6, 3}}}},
  {&B::txtSex,            "txtSex",            "Sex",            nullptr, {{{0, 8, 4},   {0, 10, 5},      {1, 6, 8}}}},
  {&B::txtDoctor2,        "txtDoctor2",        "Attending Dr.:", nullptr, {{{1, 0, 5},   {2, 0, 14},      {2, 0, 10}}}},
  {&B::txtPno,            "txtPno",            "Hospital#",      nullptr, {{{1, 2, 6},   {0, 2, 1},       {1, 2, 6}}}},
  {&B::txtStatus,         "txtStatus",         "Status",         nullptr, {{{1, 4, 7},   {1, 4, 7},       {0, 8, 4}}}},
  {&B::txtBloodType,      "txtBloodType",      "B.T.",           nullptr, {{{1, 6, 8},   {1, 10, 12},     {3, 6, 14}}}},
  {&B::txtDiagnosis,      "txtDiagnosis",      "Diagnosis",      "Diag.", {{{1, 8, 9},   {2, 4, 10, 3},   {3, 8, 15}}}},
  {&B::txtDateAdmitted,   "txtDateAdmitted",   "ADM. Date",      nullptr, {{{2, 4, 10},  {1, 6, 8},       {3, 2, 12}}}},
  {&B::txtRoom,           "txtRoom",           "Room #",         nullptr, {{{2, 2, 11},  {0, 6, 3},       {1, 4, 7}}}},
  {&B::txtAdiet,          "txtAdiet",          "Diet",           nullptr, {{{2, 8, 12},  {2, 8, 11},      {1, 8, 9}}}},
  {&B::txtDoctor1,        "txtDoctor1",        "Admitting Dr.:", nullptr, {{{2, 0, 13},  {1, 0, 13},      {1, 0, 5}}}},
  {&B::txtDateDischarged, "txtDateDischarged", "DCR. Date",      nullptr, {{{2, 6, 14},  {1, 8, 9},       {3, 4, 13}}}},
  {&B::txtDoctor3,        "txtDoctor3",        "Attending Dr.:", nullptr, {{{-1, 0, 15}, {2, 2, 15},      {3, 0, 11}}}},
};
// clang-format on

// One column of a header's grid: the text it shows whole (none: no least
// width), measured in the bold type of the name or the plain of the rest, and
// its stretch.
struct Column {
  const char* sample = nullptr;
  int stretch = 0;
  bool bold = true;
};

struct Layout {
  std::vector<Column> columns;
  int padding;  // a box's frame and margins, added to a sample's width
  int spacing;  // between the columns; below zero: the header grid's own
  bool shortCaptions;
};

// Names, dates and the diagnosis are read whole; the names and the diagnosis
// take what room is left. The assessment windows' six columns stand in a
// laptop's MDI area beside nothing else: they keep close together. The
// receivable's columns 3 and 5 hold the numbers and the two dates, 7 age, sex
// and blood type, 9 status, diet and diagnosis.
const Layout& layoutOf(HeaderLayout which) {
  static const Layout charge{{{},
                              {"DELA CRUZ, JUAN SANTOS MENDOZA", 4},
                              {},
                              {"9000000000B"},
                              {},
                              {"12/31/2026 12:00:00 AM"},
                              {},
                              {"12/31/2026 12:00:00 AM"},
                              {},
                              {"LOW SALT, LOW FAT DIET", 3}},
                             16,
                             -1,
                             false};
  static const Layout assessment{{{},
                                  {"REYES, MARIA LOURDES BAUTISTA", 4},
                                  {},
                                  {"DE LEON, ELENA FLORES", 2, false},
                                  {},
                                  {"9000000000B", 1, false},
                                  {},
                                  {"12/31/2026 12:00:00 AM", 1, false},
                                  {},
                                  {"12/31/2026 12:00:00 AM", 2, false},
                                  {},
                                  {"AB+", 0, false}},
                                 10,
                                 2,
                                 true};
  static const Layout receivable{{{},
                                  {"DELA CRUZ, JUAN SANTOS MENDOZA", 4},
                                  {},
                                  {"12/31/2026 12:00:00 AM"},
                                  {},
                                  {"12/31/2026 12:00:00 AM"},
                                  {},
                                  {"AB+ 100"},
                                  {},
                                  {"LOW SALT, LOW FAT DIET", 3}},
                                 16,
                                 -1,
                                 true};
  switch (which) {
    case HeaderLayout::Assessment:
      return assessment;
    case HeaderLayout::Receivable:
      return receivable;
    case HeaderLayout::Charge:
      break;
  }
  return charge;
}

}  // namespace
}  // namespace patientheader

PatientHeader::PatientHeader(QWidget* parent, const QString& objectName, HeaderLayout which, PatientHeaderBoxes& boxes)
    : QGroupBox(parent) {
  using namespace patientheader;
  setObjectName(objectName);
  const Layout& layout = layoutOf(which);
  const int at = int(which);
  std::vector<const Field*> fields;
  for (const Field& f : kFields) fields.push_back(&f);
  std::sort(fields.begin(), fields.end(),
            [at](const Field* a, const Field* b) { return a->places[at].turn < b->places[at].turn; });

  QGridLayout* grid = forms::HeaderGrid(this);
  for (const Field* f : fields) {
    QLineEdit* box = forms::ReadOnlyBox(this, QString::fromLatin1(f->name));
    boxes.*(f->box) = box;
    boxes_ << box;
  }
  forms::Bold(boxes.txtPatient);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& f = *fields[i];
    const Place& p = f.places[at];
    if (p.row < 0) {
      boxes_[i]->hide();
      continue;
    }
    const char* caption = layout.shortCaptions && f.shortCaption ? f.shortCaption : f.caption;
    forms::AddLabelled(grid, p.row, p.column, QString::fromLatin1(caption), boxes_[i]);
    if (p.span != 1) grid->addWidget(boxes_[i], p.row, p.column + 1, 1, p.span);
  }
  if (layout.spacing >= 0) grid->setHorizontalSpacing(layout.spacing);
  const QFontMetrics bold = boxes.txtPatient->fontMetrics();
  const QFontMetrics plain = boxes.txtDob->fontMetrics();
  std::vector<int> minimum, stretch;
  for (const Column& c : layout.columns) {
    const QFontMetrics& m = c.bold ? bold : plain;
    minimum.push_back(c.sample ? m.horizontalAdvance(QString::fromLatin1(c.sample)) + layout.padding : 0);
    stretch.push_back(c.stretch);
  }
  forms::SetColumns(grid, minimum, stretch);
}

void PatientHeader::Clear() {
  for (QLineEdit* box : boxes_) box->clear();
}

}  // namespace charges
