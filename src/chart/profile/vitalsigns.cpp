// The vital-signs tab: entry, the list (mshflexProcessed(3)) and printing.
// The shell loads it on every visit of the tab.

#include "chart/profile/vitalsigns.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "chart/frmFinal.h"
#include "chart/requeststatus.h"
#include "components/nurserequest.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/validateduser.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace chart {

namespace {

// The list's columns 1 to 6 and the fields of the component's readings that fill them.
const char* const kFields[6] = {"DATE / TIME",      "BLOOD PRESSURE", "Temperature",
                                "RESPIRATORY RATE", "PULSE RATE",     "Encoder"};
constexpr int kBaseWidths[6] = {1900, 1200, 1050, 1250, 950, 750};

constexpr VitalBox kBoxes[] = {VitalBox::Systolic, VitalBox::Diastolic, VitalBox::Temperature,
                               VitalBox::RespiratoryRate, VitalBox::PulseRate};

void emptyBoxes(frmFinal& chart) {
  for (VitalBox box : kBoxes) {
    VitalSignBox(chart, box)->clear();
    chart.VitalConfirmed[int(box)].clear();
  }
  chart.txtBloodPressure[0]->setFocus();
}

// No box looks chosen. A box that lost her keys to a message box keeps its
// chosen text, and the focus moved on while that box goes does not take it
// off: left so, two boxes would look chosen at the next question.
void chooseNone(frmFinal& chart) {
  for (VitalBox box : kBoxes) VitalSignBox(chart, box)->deselect();
}

// Her keys go back into the box, its text chosen so that what she types next
// replaces it, and no other box looks chosen.
void backInto(frmFinal& chart, QLineEdit* box) {
  chooseNone(chart);
  box->setFocus();
  box->selectAll();
}

// A filled box that holds no number is refused, naming it, with her keys in
// the box as the refusal comes up and after it: true when refused.
bool refusedAsNoNumber(frmFinal& chart, VitalBox box) {
  QLineEdit* edit = VitalSignBox(chart, box);
  if (edit->text().trimmed().isEmpty() || IsVitalNumber(edit->text())) return false;
  backInto(chart, edit);
  forms::MsgBox(NotANumberMessage(box), forms::vbInformation, QStringLiteral("Notification"));
  backInto(chart, edit);
  return true;
}

// The range question the box's value asks, none when it lies within the
// range or she has confirmed this very text already.
RangeQuestion pendingQuestion(frmFinal& chart, VitalBox box) {
  const QString text = VitalSignBox(chart, box)->text();
  const RangeQuestion question = OutOfRangeQuestion(box, VitalValue(text));
  const QString& confirmed = chart.VitalConfirmed[int(box)];
  if (!confirmed.isNull() && confirmed == text) return {};
  return question;
}

// Asks the question; Yes is remembered for the box's text. False when she answered No.
bool confirmedNow(frmFinal& chart, VitalBox box, const RangeQuestion& question) {
  if (forms::MsgBox(question.text, forms::vbYesNo | forms::vbQuestion, question.title) != forms::vbYes) return false;
  chart.VitalConfirmed[int(box)] = VitalSignBox(chart, box)->text();
  return true;
}

bool rangeConfirmed(frmFinal& chart, VitalBox box) {
  const RangeQuestion question = pendingQuestion(chart, box);
  return !question.asks() || confirmedNow(chart, box, question);
}

// Enter in a box: true when its value may stand and the focus is to move on.
// A text that is no number, "No" to the range question, or a systolic value
// below the diastolic, keeps the nurse in the entry.
bool entryStands(frmFinal& chart, VitalBox box) {
  QLineEdit* systolic = chart.txtBloodPressure[0];
  if (refusedAsNoNumber(chart, box)) return false;
  const double value = VitalValue(VitalSignBox(chart, box)->text());
  // On Enter the question is asked every time: she is saying the value again.
  chart.VitalConfirmed[int(box)] = QString();
  if (!rangeConfirmed(chart, box)) {
    (box == VitalBox::Diastolic ? systolic : VitalSignBox(chart, box))->setFocus();
    return false;
  }
  if (box == VitalBox::Diastolic && SystolicBelowDiastolic(VitalValue(systolic->text()), value)) {
    forms::MsgBox(QStringLiteral("INVALID ENTRY!"));
    systolic->setFocus();
    return false;
  }
  return true;
}

// The designed widths were measured for a narrower type than the desktop's:
// a column too narrow for its heading or a value widens to show it whole.
void widenToFit(controls::FlexGrid& list) {
  const QFontMetrics cells(list.view()->font());
  const QFontMetrics headings(list.view()->horizontalHeader()->font());
  constexpr int kMarginPixels = 10;
  for (int c = 1; c < list.Cols(); ++c) {
    int widest = headings.horizontalAdvance(list.TextMatrix(0, c).trimmed());
    for (int r = 1; r < list.Rows(); ++r) widest = std::max(widest, cells.horizontalAdvance(list.TextMatrix(r, c)));
    const int needed = forms::PixelsToTwips(widest + kMarginPixels);
    if (list.ColWidth(c) < needed) list.setColWidth(c, needed);
  }
}

// A box for a few characters: wide enough for them and no wider.
QLineEdit* numberBox(QWidget* parent, const QString& name, int maxLength) {
  QLineEdit* box = name.isEmpty() ? forms::Make<QLineEdit>(parent) : forms::TextBox(parent, name);
  box->setMaxLength(maxLength);
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(maxLength + 1, QLatin1Char('0'))) + 14);
  return box;
}

// The tab's picture: a heart with a pulse trace across it.
QPixmap vitalSignsPicture(int side) {
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = side;
  QPainterPath heart;
  heart.moveTo(s * 0.5, s * 0.88);
  heart.cubicTo(s * 0.12, s * 0.62, s * 0.02, s * 0.40, s * 0.10, s * 0.24);
  heart.cubicTo(s * 0.20, s * 0.06, s * 0.44, s * 0.08, s * 0.5, s * 0.26);
  heart.cubicTo(s * 0.56, s * 0.08, s * 0.80, s * 0.06, s * 0.90, s * 0.24);
  heart.cubicTo(s * 0.98, s * 0.40, s * 0.88, s * 0.62, s * 0.5, s * 0.88);
  p.setPen(QPen(QColor(128, 0, 0), s / 40));
  p.setBrush(QColor(200, 30, 40));
  p.drawPath(heart);
  QPainterPath trace;
  const qreal y = s * 0.47;
  trace.moveTo(s * 0.04, y);
  trace.lineTo(s * 0.30, y);
  trace.lineTo(s * 0.37, y - s * 0.10);
  trace.lineTo(s * 0.45, y + s * 0.22);
  trace.lineTo(s * 0.54, y - s * 0.30);
  trace.lineTo(s * 0.62, y + s * 0.08);
  trace.lineTo(s * 0.68, y);
  trace.lineTo(s * 0.96, y);
  p.setPen(QPen(Qt::white, s / 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(trace);
  return picture;
}

}  // namespace

QLineEdit* VitalSignBox(frmFinal& chart, VitalBox box) {
  switch (box) {
    case VitalBox::Systolic:
      return chart.txtBloodPressure[0];
    case VitalBox::Diastolic:
      return chart.txtBloodPressure[1];
    case VitalBox::Temperature:
      return chart.txtTemperature;
    case VitalBox::RespiratoryRate:
      return chart.txtRespiratoryrate;
    case VitalBox::PulseRate:
      return chart.txtPulserate;
  }
  return chart.txtBloodPressure[0];
}

double VitalValue(const QString& text) {
  int i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  QString number;
  bool point = false;
  for (; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      number += c;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  bool ok = false;
  const double value = number.toDouble(&ok);
  return ok ? value : 0.0;
}

bool IsVitalNumber(const QString& text) {
  const QString t = text.trimmed();
  int digits = 0;
  bool point = false;
  for (const QChar c : t) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      ++digits;
    else if (c == QLatin1Char('.') && !point)
      point = true;
    else
      return false;
  }
  return digits > 0;
}

QString NotANumberMessage(VitalBox box) {
  switch (box) {
    case VitalBox::Systolic:
      return QStringLiteral("The systolic blood pressure is not a number.");
    case VitalBox::Diastolic:
      return QStringLiteral("The diastolic blood pressure is not a number.");
    case VitalBox::Temperature:
      return QStringLiteral("The temperature is not a number.");
    case VitalBox::RespiratoryRate:
      return QStringLiteral("The respiratory rate is not a number.");
    case VitalBox::PulseRate:
      return QStringLiteral("The pulse rate is not a number.");
  }
  return {};
}

RangeQuestion OutOfRangeQuestion(VitalBox box, double value) {
  const QString question = QStringLiteral("Is this Entry Correct?");
  const QString confirmation = QStringLiteral("Confirmation");
  switch (box) {
    case VitalBox::Systolic:
      if (value < 70 || value > 200) return {question, confirmation};
      break;
    case VitalBox::Diastolic:
      if (value < 50 || value > 150) return {question, confirmation};
      break;
    case VitalBox::Temperature:
      if (value < 37 || value > 42) return {QStringLiteral("Is this Entry Correct ?"), QStringLiteral("Message")};
      break;
    case VitalBox::RespiratoryRate:
      if (value > 100) return {question, confirmation};
      break;
    case VitalBox::PulseRate:
      if (value < 50 || value > 110) return {question, confirmation};
      break;
  }
  return {};
}

bool SystolicBelowDiastolic(double systolic, double diastolic) { return systolic < diastolic; }

bool NumericEntryKey(int KeyAscii) {
  return KeyAscii == 0 || KeyAscii == 8 || KeyAscii == 9 || (KeyAscii >= 46 && KeyAscii <= 57);
}

void PrepareVitalSignsList(controls::FlexGrid& list) {
  list.Clear();
  list.setCols(7);
  list.setRows(2);
  list.setFormatString(
      QStringLiteral("  |<Date / Time         |<Blood Pressure        |<Temperature |<Respiratory "
                     "Rate|<Pulse Rate |<Encoder"));
  list.setColWidth(0, 1);
  for (int c = 0; c < 6; ++c) list.setColWidth(c + 1, list.ColWidth(0) + kBaseWidths[c]);
}

void Get_VitalSigns(frmFinal& chart) {
  chart.cmdPrintVitalSigns->setEnabled(false);
  emptyBoxes(chart);
  controls::FlexGrid& list = *chart.mshflexProcessed[VitalSignsList];
  PrepareVitalSignsList(list);

  ado::RecordsetPtr rs =
      RequestComponent().GetRequests(modGlobals::Conn().ConnectionString, chart.txtId->text(), QStringLiteral("4"));
  // Every reading gets a row of its own, counted from row 1: one whose time
  // came back empty never gives its row to the next.
  list.setRedraw(false);
  if (rs->RecordCount() > 1) list.setRows(int(rs->RecordCount()) + 1);
  int row = 0;
  while (!rs->Eof()) {
    chart.cmdPrintVitalSigns->setEnabled(true);
    ++row;
    if (row >= list.Rows()) list.setRows(row + 1);
    for (int c = 0; c < 6; ++c)
      list.setTextMatrix(row, c + 1, forms::VbText(rs->value(QString::fromLatin1(kFields[c]))));
    rs->MoveNext();
  }
  widenToFit(list);
  list.setRedraw(true);
  rs->Close();
}

void VitalSignKeyPress(frmFinal& chart, VitalBox box, int& KeyAscii) {
  if (KeyAscii != forms::vbKeyReturn) {
    if (!NumericEntryKey(KeyAscii)) KeyAscii = 0;
    return;
  }
  KeyAscii = 0;
  if (entryStands(chart, box)) forms::SendKeys(QStringLiteral("{TAB}"), VitalSignBox(chart, box));
}

void cmdSaveVitalSign_Click(frmFinal& chart) {
  QLineEdit* systolic = chart.txtBloodPressure[0];
  QLineEdit* diastolic = chart.txtBloodPressure[1];
  if (systolic->text().trimmed().isEmpty() || chart.txtTemperature->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Can't save incomplete Vital Signs."), forms::vbInformation,
                  QStringLiteral("Notification"));
    return;
  }
  // Tab leaves a box unchecked: what Enter would have refused or asked is
  // refused or asked here, before anything is saved.
  for (VitalBox box : kBoxes)
    if (refusedAsNoNumber(chart, box)) return;
  // Each question is asked with her keys in the box it means, its text
  // chosen, as Enter there would have asked it; No leaves her there.
  bool asked = false;
  for (VitalBox box : kBoxes) {
    QLineEdit* edit = VitalSignBox(chart, box);
    if (edit->text().trimmed().isEmpty()) continue;
    const RangeQuestion question = pendingQuestion(chart, box);
    if (!question.asks()) continue;
    asked = true;
    backInto(chart, edit);
    if (!confirmedNow(chart, box, question)) {
      backInto(chart, edit);
      return;
    }
  }
  // Every value confirmed: the save goes on from the button she pressed.
  if (asked) {
    chooseNone(chart);
    chart.cmdSaveVitalSign->setFocus();
  }
  if (!core::ValidatedUser({})) return;

  modGlobals::GetServerDate();
  const QString bloodPressure = systolic->text().trimmed() + QLatin1Char('/') + diastolic->text().trimmed();
  {
    // Rolled back when the call fails, before the error is reported; the
    // boxes keep the reading for another try.
    ado::Transaction transaction(modGlobals::Conn());
    modGlobals::Conn().Execute(ado::ProcCall(
        QStringLiteral("STATION..Nurse_UpdateVitalSigns"),
        {chart.txtId->text(), forms::Format(modGlobals::ServerDateTime, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")),
         bloodPressure, chart.txtTemperature->text().trimmed(), chart.txtPulserate->text().trimmed(),
         chart.txtRespiratoryrate->text().trimmed(),
         modGlobals::ValidatedUserID}));
    transaction.Commit();
  }
  emptyBoxes(chart);
  chart.Get_VitalSigns();
}

void cmdPrintVitalSigns_Click(frmFinal& chart) {
  const QVariantList values{chart.txtId->text(),  chart.PatientName,        chart.txtDateAdmitted->text(),
                            chart.txtId->text(),  chart.txtPno->text(),     chart.txtRoom->text(),
                            chart.txtSex->text(), chart.txtAge->text()};
  modGlobals::OpenReport(modGlobals::ProgramFolder() + kVitalSignsReport, values);
  modGlobals::ShowReport(false, QStringLiteral("Vital Signs"), false, false);
}

void cmdVitalExit_Click(frmFinal& chart, int index) {
  if (index == 0)
    chart.cmdExit_Click();
  else
    chart.Get_VitalSigns();
}

void WireVitalSigns(frmFinal& chart) {
  for (VitalBox box : kBoxes) {
    forms::On(forms::KeyEvents::of(VitalSignBox(chart, box)), &forms::KeyEvents::KeyPress, &chart,
              [&chart, box](int& KeyAscii) { VitalSignKeyPress(chart, box, KeyAscii); });
  }
  forms::On(chart.cmdSaveVitalSign, &QPushButton::clicked, &chart, [&chart] { cmdSaveVitalSign_Click(chart); });
  forms::On(chart.cmdPrintVitalSigns, &QPushButton::clicked, &chart, [&chart] { cmdPrintVitalSigns_Click(chart); });
  chart.cmdVitalExit.onEach(&QPushButton::clicked, &chart, [&chart](int Index) { cmdVitalExit_Click(chart, Index); });
}

}  // namespace chart

QWidget* frmFinal::buildVitalSignsTab() {
  using forms::Label;
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);

  fraVitalSigns = forms::Frame(page, QStringLiteral("fraVitalSigns"), QStringLiteral("Vital Signs Data Entry:"));
  auto* g = new QGridLayout(fraVitalSigns);
  g->setHorizontalSpacing(6);
  txtBloodPressure.add(0, chart::numberBox(fraVitalSigns, {}, 3));
  txtBloodPressure.add(1, chart::numberBox(fraVitalSigns, {}, 3));
  txtTemperature = chart::numberBox(fraVitalSigns, QStringLiteral("txtTemperature"), 4);
  txtRespiratoryrate = chart::numberBox(fraVitalSigns, QStringLiteral("txtRespiratoryrate"), 3);
  txtPulserate = chart::numberBox(fraVitalSigns, QStringLiteral("txtPulserate"), 3);
  auto* pressure = new QHBoxLayout;
  pressure->setContentsMargins(0, 0, 0, 0);
  pressure->addWidget(txtBloodPressure[0]);
  pressure->addWidget(Label(fraVitalSigns, QStringLiteral("/")));
  pressure->addWidget(txtBloodPressure[1]);
  pressure->addWidget(Label(fraVitalSigns, QStringLiteral("mmHg")));
  pressure->addStretch();
  g->addWidget(Label(fraVitalSigns, QStringLiteral("Blood Pressure")), 0, 0);
  g->addLayout(pressure, 0, 1);
  int row = 1;
  for (auto [caption, box, unit] :
       {std::tuple{QStringLiteral("Temperature"), txtTemperature, QStringLiteral("\u00b0C")},
        std::tuple{QStringLiteral("Respiratory Rate"), txtRespiratoryrate, QStringLiteral("per minute")},
        std::tuple{QStringLiteral("Pulse Rate"), txtPulserate, QStringLiteral("per minute")}}) {
    g->addWidget(Label(fraVitalSigns, caption), row, 0);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box);
    h->addWidget(Label(fraVitalSigns, unit));
    h->addStretch();
    g->addLayout(h, row, 1);
    ++row;
  }
  cmdSaveVitalSign = forms::Button(fraVitalSigns, QStringLiteral("cmdSaveVitalSign"), QStringLiteral("&Save"));
  g->addLayout(forms::ButtonRow({cmdSaveVitalSign}), row, 0, 1, 2);

  imgVitalSigns = Label(page, QString(), QStringLiteral("imgVitalSigns"));
  imgVitalSigns->setPixmap(chart::vitalSignsPicture(forms::TwipsToPixels(1800)));
  auto* top = new QHBoxLayout;
  top->addWidget(fraVitalSigns);
  top->addWidget(imgVitalSigns, 0, Qt::AlignCenter);
  top->addStretch();
  v->addLayout(top);
  v->addWidget(mshflexProcessed[chart::VitalSignsList], 1);

  cmdPrintVitalSigns = forms::Button(page, QStringLiteral("cmdPrintVitalSigns"), QStringLiteral("Print &Vital Signs"));
  cmdPrintVitalSigns->setEnabled(false);
  cmdVitalExit.add(0, forms::Button(page, {}, QStringLiteral("&Exit")));
  cmdVitalExit.add(1, forms::Button(page, {}, QStringLiteral("&Refresh")));
  v->addLayout(forms::ButtonRow({cmdPrintVitalSigns, cmdVitalExit[1], cmdVitalExit[0]}));

  QWidget::setTabOrder(txtBloodPressure[0], txtBloodPressure[1]);
  QWidget::setTabOrder(txtBloodPressure[1], txtTemperature);
  QWidget::setTabOrder(txtTemperature, txtRespiratoryrate);
  QWidget::setTabOrder(txtRespiratoryrate, txtPulserate);
  QWidget::setTabOrder(txtPulserate, cmdSaveVitalSign);
  return page;
}

void frmFinal::Get_VitalSigns() {
  // The tab stays usable when the readings cannot be read: the failure is told, the entry still works.
  forms::Trapped([this] { chart::Get_VitalSigns(*this); });
}
