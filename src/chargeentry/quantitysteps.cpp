/*
 * Runs Enter in a charge grid's quantity and unit price columns, registered through Install.
 * QuantityStep picks the oxygen or the ordinary path by the row's department. Each path checks the
 * text, writes the Amount and then the Quantity cell, and finally applies the Stat/Holiday
 * surcharge. UnitPriceStep checks a typed price against the money range, the item rate and the
 * line's limits, then asks for a supervisor's approval when the settings call for one. A step
 * returns false to keep the editor on the cell. Both steps read modGlobals flags (IsStat, the PSI
 * values, stock and edit settings) and share the grid's cells as their only state.
 */
#include "chargeentry/quantitysteps.h"

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargerules.h"
#include "chargeentry/sharedsteps.h"
#include "core/clsSettings.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "core/validateduser.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace charges {

namespace quantitysteps {
namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

bool isOxygen(const ChargeEntryGrid& grid, int row) { return grid.Department(row) == QLatin1String("OX"); }

// A cell read as a number, false when it holds none.
bool cellNumber(const ChargeEntryGrid& grid, int row, int column, double& value) {
  bool ok = false;
  // Surrounding blanks are ignored; an empty cell or text gives false with value 0.
  value = grid.Cell(row, column).trimmed().toDouble(&ok);
  return ok;
}

}  // namespace
}  // namespace quantitysteps

bool AskStatHoliday() {
  // Only Yes counts; closing the box or pressing No both give false.
  return forms::MsgBox(QStringLiteral("Is it Stat/Holiday?"),
                       forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                       quantitysteps::kConfirmation) == forms::vbYes;
}

OxygenLine OxygenCharge(qint16 computationType, int consumed, double unitPrice) {
  // Consumption 0 gives quantity "1" at the unit price with no reading. For consumption 250 at
  // price 200, type 1 charges 50000 and any other type charges 200 × 250 / 100 = 500; a
  // consumption of 50 under the other type charges 200.
  if (consumed <= 0) return {QStringLiteral("1"), unitPrice, false};
  const QString quantity = QString::number(consumed);
  if (computationType == 1) return {quantity, consumed * unitPrice, true};
  if (consumed >= 100) return {quantity, unitPrice * consumed / 100, true};
  return {quantity, unitPrice, true};
}

// For example, 1000 becomes 1300.
double WithStatSurcharge(double amount, bool stat) { return stat ? amount + 0.3 * amount : amount; }

bool TypedPrice(const QString& text, double& price) {
  // "1,500" reads as 1500; a blank or an all-comma text is refused even though price is set to 0.
  const QString digits = QString(text).remove(QLatin1Char(','));
  // A blank is 0 to a money column, but no price typed.
  const std::optional<double> money =
      digits.trimmed().isEmpty() ? std::nullopt : ColumnNumber(digits, engine::NumberKind::Money);
  price = money.value_or(0);
  return money.has_value();
}

QuantitySteps::QuantitySteps(ChargeEntryGrid& grid) : grid_(grid) {}

void QuantitySteps::Install() {
  // The steps capture this, so the object must live as long as the grid can call them.
  grid_.SetStep(col::Quantity, [this](int row, const QString& text) { return QuantityStep(row, text); });
  grid_.SetStep(col::UnitPrice, [this](int row, const QString& text) { return UnitPriceStep(row, text); });
}

bool QuantitySteps::QuantityStep(int row, const QString& text) {
  return quantitysteps::isOxygen(grid_, row) ? oxygen(row, text) : ordinary(row, text);
}

bool QuantitySteps::oxygen(int row, const QString& text) {
  double price = 0;
  const int answer =
      forms::MsgBox(QStringLiteral("Is this a PSI Oxygen?"),
                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, quantitysteps::kConfirmation);
  if (answer == forms::vbYes) {
    ShowOxygenReading(grid_, row);
    // The reading is shown first, then PSIOxygenComputationType and PSIConsumed are read from
    // modGlobals; a unit price that is no number ends the step without a message.
    if (!quantitysteps::cellNumber(grid_, row, col::UnitPrice, price)) return false;
    const OxygenLine line = OxygenCharge(modGlobals::PSIOxygenComputationType, modGlobals::PSIConsumed, price);
    grid_.SetCell(row, col::Quantity, line.quantity);
    // Without a consumption no reading is recorded with the line.
    if (!line.reading) ClearOxygenReading(grid_, row);
    grid_.SetCell(row, col::Amount, NumberText(line.amount));
    return stat(row);
  }
  ClearOxygenReading(grid_, row);
  // Text that is no number reads as 0 here, so it gets the zero message before LineQuantity is
  // consulted.
  if (forms::Val(text) <= 0) return refuseZero(row);
  if (!quantitysteps::cellNumber(grid_, row, col::UnitPrice, price)) return false;
  // "1/2" is no quantity the save can write, nor one whose amount money cannot hold.
  const std::optional<double> quantity = LineQuantity(text, price, modGlobals::IsStat);
  if (!quantity) return refuseQuantity(row, text, price);
  grid_.SetCell(row, col::Amount, NumberText(price * *quantity));
  grid_.SetCell(row, col::Quantity, NumberText(*quantity));
  return stat(row);
}

bool QuantitySteps::ordinary(int row, const QString& text) {
  const double quantity = forms::Val(text);
  if (quantity <= 0) return refuseZero(row);
  // Val would accept "2.5"; this test keeps ordinary lines to digits only.
  if (!modGlobals::IsDigits(text.trimmed())) {
    forms::MsgBox(QStringLiteral("You are only allowed to enter whole number for quantity."), forms::vbInformation,
                  quantitysteps::kNotification);
    return refuse(row);
  }
  // The stock test applies only when AllowZeroOnHand is set and the department has a revenue
  // location.
  if (modGlobals::AllowZeroOnHand && core::GetRevenueLocation(grid_.Department(row))) {
    // The stock of the line's own item, as it stands now.
    const long onHand = core::GetDrugOnHand(grid_.Cell(row, col::Code).trimmed(), modGlobals::InventoryLocationID);
    // With 5 on hand, a quantity of 6 is refused and the quantity cell is emptied.
    if (quantity > onHand) {
      forms::MsgBox(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") +
                        QString::number(onHand),
                    forms::vbInformation, quantitysteps::kNotification);
      grid_.SetCell(row, col::Quantity, QString());
      return refuse(row);
    }
  }
  double price = 0;
  if (!quantitysteps::cellNumber(grid_, row, col::UnitPrice, price)) return false;
  // Whole, yet more than the paper prints, alone or in the line's amount.
  if (!LineQuantity(text, price, modGlobals::IsStat)) return refuseQuantity(row, text, price);
  // Amount is written before Quantity, and from Val's number rather than from LineQuantity's.
  grid_.SetCell(row, col::Amount, NumberText(quantity * price));
  grid_.SetCell(row, col::Quantity, NumberText(quantity));
  return stat(row);
}

bool QuantitySteps::refuseZero(int row) {
  forms::MsgBox(QStringLiteral("Quantity should be greater than zero(0)!"), forms::vbInformation,
                quantitysteps::kNotification);
  return refuse(row);
}

bool QuantitySteps::refuseQuantity(int row, const QString& text, double price) {
  const std::optional<QString> most = TooManyText(text, price, modGlobals::IsStat);
  // With no "most" text the quantity cannot be written at all, so it is refused like 0.
  if (!most) return refuseZero(row);
  forms::MsgBox(*most, forms::vbInformation, quantitysteps::kNotification);
  return refuse(row);
}

bool QuantitySteps::refuse(int row) {
  // The editor is closed before the cell is made current, then reopened through EnterCell on the
  // cell's own text.
  grid_.editor()->dismiss();
  grid_.grid()->setCurrentCell(row, col::Quantity);
  grid_.EnterCell();
  return false;
}

bool QuantitySteps::stat(int row) {
  if (!modGlobals::IsStat) return true;
  // The surcharge applies to the Amount cell as the step has just written it; No leaves it
  // unchanged.
  if (AskStatHoliday())
    grid_.SetCell(row, col::Amount, NumberText(WithStatSurcharge(grid_.Number(row, col::Amount), true)));
  return true;
}

bool QuantitySteps::tooDear(int row, double price, double quantity) {
  const std::optional<QString> most = TooDearText(price, quantity);
  if (!most) return false;
  forms::MsgBox(*most, forms::vbInformation, quantitysteps::kNotification);
  // The box shows the price the cell still holds, which is the one before this entry.
  grid_.editor()->setText(grid_.Cell(row, col::UnitPrice));
  return true;
}

QString QuantitySteps::Supervisor(int row) const {
  // Oxygen lines keep the supervisor elsewhere because their Flag column holds the reading flag.
  return quantitysteps::isOxygen(grid_, row) ? grid_.OxygenSupervisor(row) : grid_.Cell(row, col::Flag).trimmed();
}

void QuantitySteps::setSupervisor(int row, const QString& userId) {
  if (quantitysteps::isOxygen(grid_, row))
    grid_.SetOxygenSupervisor(row, userId);
  else
    grid_.SetCell(row, col::Flag, userId);
}

bool QuantitySteps::UnitPriceStep(int row, const QString& text) {
  controls::GridEditor& box = *grid_.editor();
  // Read before any write, so a re-entered price can be compared with the one a supervisor
  // approved.
  const QString before = grid_.Cell(row, col::UnitPrice);
  double entered = 0;
  double rate = 0;
  const double quantity = grid_.Number(row, col::Quantity);
  // Text that reads as a number but not as money is told the line's most through tooDear; anything
  // else is refused silently.
  if (!TypedPrice(text, entered)) {
    // A number past what money holds is past what the line holds too.
    const std::optional<double> number =
        ColumnNumber(QString(text).remove(QLatin1Char(',')), engine::NumberKind::Float);
    if (number) tooDear(row, *number, quantity);
    return false;
  }
  if (!quantitysteps::cellNumber(grid_, row, col::ItemRate, rate)) return false;
  // A price below the item rate is replaced by the rate in both the cell and the box.
  if (rate > entered) {
    forms::MsgBox(QStringLiteral("Unit Price should be greater >= ") + grid_.Cell(row, col::ItemRate), forms::vbOKOnly);
    grid_.SetCell(row, col::UnitPrice, grid_.Cell(row, col::ItemRate));
    box.setText(grid_.Cell(row, col::ItemRate));
    return false;
  }
  // A price the save cannot write as the cell shows it, or whose amount the
  // paper cannot print, is told the most the line takes.
  if (tooDear(row, entered, quantity)) return false;
  grid_.SetCell(row, col::UnitPrice, NumberText(entered));
  grid_.SetCell(row, col::Amount, NumberText(entered * quantity));

  // Doctor's-fee lines ("MD") never need approval.
  const bool approvals = modGlobals::SettingOn(&core::clsSettings::SupervisorEditAmountPostCharge) &&
                         modGlobals::IsAllowEditAmount && grid_.Department(row) != QLatin1String("MD");
  if (!approvals) return true;
  // Going back to the rate clears any earlier approval.
  if (entered == rate) {
    setSupervisor(row, QString());
    return true;
  }
  // The price a supervisor approved, entered again unchanged.
  double approved = 0;
  // Without an approval on record, or with a different price, the supervisor is asked again.
  if (!Supervisor(row).isEmpty() && TypedPrice(before, approved) && approved == entered) return true;

  // A supervisor's ID, when one is given, is stored on the line and the price stands.
  if (const auto supervisor = core::ValidatedUser({.dialog = core::Validation::Supervisor})) {
    setSupervisor(row, *supervisor);
    return true;
  }
  // If approval is refused, the cell, the box and the amount all return to the rate at the current
  // quantity.
  setSupervisor(row, QString());
  grid_.SetCell(row, col::UnitPrice, grid_.Cell(row, col::ItemRate));
  box.setText(grid_.Cell(row, col::ItemRate));
  grid_.SetCell(row, col::Amount, NumberText(rate * quantity));
  return false;
}

}  // namespace charges
