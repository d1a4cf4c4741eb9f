// Order entry on the send-requests tab: the chart's initialisation and exam
// catalogues, the order basket, and ordering from the department lists.
// Lands here as free functions over frmFinal& (see README.md); the basket's
// layout below is what the shell needs until then.

#include "chart/frmFinal.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"

#include <cmath>

namespace {
// The basket's designed width in twips; its narrow columns take a thirteenth of it.
constexpr int kBasketWidth = 4155;
}  // namespace

void frmFinal::Form_Initialize() {
  // The order basket (OrderBasket): a heading row and one empty row, so an
  // untouched basket holds no request. Columns 9 to 16 carry what the save
  // needs and are never shown.
  mshflexOrders->Clear();
  mshflexOrders->setRedraw(false);
  mshflexOrders->setRows(2);
  mshflexOrders->setCols(18);
  mshflexOrders->setFormatString(QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION") + QString(38, QLatin1Char(' ')) +
                                 QStringLiteral("|QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING|INDEX|SPECIMEN|"
                                                "TRANSPLANT|DIALYSIS"));
  const int narrow = int(std::lround(kBasketWidth / 13.0)) + 500;
  mshflexOrders->setColWidth(0, 1);
  mshflexOrders->setColWidth(1, narrow);
  mshflexOrders->setColWidth(2, narrow);
  mshflexOrders->setColWidth(3, mshflexOrders->ColWidth(0) + 4000);
  mshflexOrders->setColWidth(4, narrow);
  mshflexOrders->setColWidth(5, modGlobals::IsShowAmount ? narrow : 0);
  mshflexOrders->setColWidth(6, narrow);
  mshflexOrders->setColWidth(7, narrow);
  mshflexOrders->setColWidth(8, narrow - 500 + 3000);
  for (int c = 9; c <= 16; ++c) mshflexOrders->setColWidth(c, 0);
  mshflexOrders->setColWidth(17, -1);
  mshflexOrders->setRedraw(true);

  mshflexProfileList->Clear();
  mshflexProfileList->setRows(2);
  mshflexProfileList->setCols(5);
  mshflexProfileList->setFormatString(QStringLiteral(" |<ExamID|<ExamName") + QString(25, QLatin1Char(' ')) +
                                      QStringLiteral("|<ProfileID|<ProfileName") + QString(22, QLatin1Char(' ')));
  const int profileWidths[] = {1, 700, 2000, 700, 2000};
  for (int c = 0; c < 5; ++c) mshflexProfileList->setColWidth(c, profileWidths[c]);

  modGlobals::SpecimenCode = QStringLiteral("0");
  modGlobals::TransplantID = QStringLiteral("0");
  modGlobals::DialysisID = QStringLiteral("0");
  modGlobals::ExamMessageHead = QStringLiteral("The same exam had been requested at...");
  modGlobals::ExamMessageTail = QStringLiteral("   and it is Pending...");
}
