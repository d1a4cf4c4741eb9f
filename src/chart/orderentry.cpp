// Order entry on the send-requests tab: the chart's initialisation and exam
// catalogues, the order basket, and ordering from the department lists.
// Lands here as free functions over frmFinal& (see README.md); the basket's
// layout below is what the shell needs until then.

#include "chart/frmFinal.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"

void frmFinal::Form_Initialize() {
  // The order basket: a heading row and one empty row, so an untouched basket
  // holds no request.
  static const char* const kBasketColumns[] = {
      "",     "DEPT",   "CODE",  "DESCRIPTION", "QTY",        "AMOUNT",   "SECTION",    "STAT",     "REMARKS",
      "LIST", "STRING", "INDEX", "SPECIMEN",    "TRANSPLANT", "DIALYSIS", "AM PICK-UP", "PORTABLE", "REASON"};
  mshflexOrders->Clear();
  mshflexOrders->setRows(2);
  mshflexOrders->setCols(int(std::size(kBasketColumns)));
  for (int c = 0; c < int(std::size(kBasketColumns)); ++c)
    mshflexOrders->setTextMatrix(0, c, QString::fromLatin1(kBasketColumns[c]));

  mshflexProfileList->Clear();
  mshflexProfileList->setRows(2);
  mshflexProfileList->setCols(5);
  mshflexProfileList->setFormatString(QStringLiteral(" |<ExamID|<ExamName") + QString(25, QLatin1Char(' ')) +
                                      QStringLiteral("|<ProfileID|<ProfileName") + QString(22, QLatin1Char(' ')));

  modGlobals::SpecimenCode = QStringLiteral("0");
  modGlobals::TransplantID = QStringLiteral("0");
  modGlobals::DialysisID = QStringLiteral("0");
  modGlobals::ExamMessageHead = QStringLiteral("The same exam had been requested at...");
  modGlobals::ExamMessageTail = QStringLiteral("   and it is Pending...");
}
