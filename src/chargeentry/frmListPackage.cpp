/*
 * Shows the recovery room's packages and the items of the one chosen, and writes the items kept
 * into the caller's entry grid. Each showing runs Form_Load, which reloads the package list and
 * empties the item grid through layItems. Choosing a package runs LoadPackageItems, which fills
 * the items, marks those without quantity or stock as left out, and records their rows in locked_.
 * The State column's text is each item's state: clicks toggle it, drawState paints the picture and
 * colour from it, and accept_ copies only rows marked included and not locked.
 */
#include "chargeentry/frmListPackage.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/labeldialog.h"
#include "core/clsSettings.h"
#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/listview.h"
#include "platform/controls/pictures.h"
#include "platform/forms/format.h"
#include "platform/forms/labelmouse.h"
#include "platform/forms/toolkit.h"

namespace frmlistpackage {
namespace {

const QString kNotification = QStringLiteral("Notification");
// Keys of the two pictures in ImageList1, shared by the item grid's Picture column and the legend
// so both show the same marks.
const QString kIncludedPicture = QStringLiteral("2");
const QString kLeftOutPicture = QStringLiteral("3");
// Red marks the chosen package and every item not included.
const QColor kChosen(0xFF, 0x00, 0x00);  // colour value 255
constexpr int kItemRowTwips = 280;
constexpr int kPictureSize = 14;

// Item list columns.
enum { Picture = 1, Code = 2, Revenue = 3, Description = 4, Qty = 5, Amt = 6, Location = 7, State = 8 };

QColor windowText() { return QApplication::palette().color(QPalette::WindowText); }

// Redrawing off until the end of the block, on every path out of it.
class NoRedraw {
 public:
  explicit NoRedraw(controls::FlexGrid* grid) : grid_(grid) { grid_->setRedraw(false); }
  ~NoRedraw() { grid_->setRedraw(true); }
  NoRedraw(const NoRedraw&) = delete;
  NoRedraw& operator=(const NoRedraw&) = delete;

 private:
  controls::FlexGrid* grid_;
};

}  // namespace
}  // namespace frmlistpackage

namespace charges {
// Uses 'g' with 15 significant digits, so trailing zeros drop: 500 over 2 gives "250". Quantities
// reaching here are above 0, since accept_ skips locked rows and every row whose quantity is not
// above 0 is locked.
QString PackageUnitPrice(double amount, double quantity) { return QString::number(amount / quantity, 'g', 15); }
}  // namespace charges

frmListPackage::frmListPackage() {
  charges::MakePickerWindow(*this, QStringLiteral("frmListPackage"));
  setWindowTitle(QStringLiteral("RECOVERY ROOM PACKAGE"));

  ImageList1 = new controls::ImageList(this);
  ImageList1->setObjectName(QStringLiteral("ImageList1"));
  ImageList1->Add(frmlistpackage::kIncludedPicture, controls::IncludedPicture(frmlistpackage::kPictureSize));
  ImageList1->Add(frmlistpackage::kLeftOutPicture, controls::LeftOutPicture(frmlistpackage::kPictureSize));

  auto* border = forms::Panel(this, QStringLiteral("fraBorder"));
  border->setFrameShape(QFrame::Box);
  border->setLineWidth(2);

  lblPSI = forms::Bold(forms::Label(border, QStringLiteral("RECOVERY ROOM PACKAGE"), QStringLiteral("lblPSI")), 1.4);
  lblInfo.add(0, forms::Bold(forms::Label(border, QStringLiteral("LIST OF PACKAGES"))));
  lblInfo.add(1, forms::Bold(forms::Label(border, QString())));
  lblInfo.add(2, forms::Bold(forms::Label(border, QString())));
  lblInfo(1)->setWordWrap(true);

  mshflexPackage = forms::Make<controls::FlexGrid>(border, QStringLiteral("mshflexPackage"));
  mshflexPackage->setSelectionMode(controls::flexSelectionByRow);
  // Codes and descriptions are read whole; the widths set are the least they take.
  mshflexPackage->setFitCellsToText(true);
  mshflexPackage->setMinimumSize(forms::TwipsToPixels(4200) + 30, 320);
  mshflexPackageItems = forms::Make<controls::FlexGrid>(border, QStringLiteral("mshflexPackageItems"));
  mshflexPackageItems->setSelectionMode(controls::flexSelectionByRow);
  mshflexPackageItems->setFitCellsToText(true);
  mshflexPackageItems->setMinimumSize(forms::TwipsToPixels(8000) + 30, 320);

  const char* const messages[] = {"Click on the List of Packages to view the details.", "Selected Item", "Un-used Item",
                                  "LEGEND:", "Guideline:"};
  // Indices 0 to 4 follow the array: the guideline text, the two legend captions, then the LEGEND
  // and Guideline headings, which are bolded.
  for (int i = 0; i < 5; ++i) lblMessage.add(i, forms::Label(border, QString::fromLatin1(messages[i])));
  forms::Bold(lblMessage(3));
  forms::Bold(lblMessage(4));
  imgLegend.add(0, forms::Label(border, QString()))->setPixmap(ImageList1->Picture(frmlistpackage::kIncludedPicture));
  imgLegend.add(1, forms::Label(border, QString()))->setPixmap(controls::ExitPicture(22));
  imgLegend.add(2, forms::Label(border, QString()))->setPixmap(ImageList1->Picture(frmlistpackage::kLeftOutPicture));
  imgLegend(1)->setToolTip(QStringLiteral("Exit"));
  // The hand cursor marks all three pictures as clickable; the LabelMouse below closes the window
  // on any of them.
  for (const auto& [index, picture] : imgLegend.elements()) picture->setCursor(Qt::PointingHandCursor);

  // The indices match cmdOption_Click: 0 rejects, 1 runs accept_.
  cmdOption.add(0, forms::Button(border, {}, QStringLiteral("Close")));
  cmdOption.add(1, forms::Button(border, {}, QStringLiteral("Accept ")));

  auto* heading = new QHBoxLayout;
  heading->addWidget(lblPSI, 1);
  heading->addWidget(imgLegend(1), 0, Qt::AlignTop);
  auto* lists = new QGridLayout;
  lists->addWidget(lblInfo(0), 0, 0);
  auto* chosen = new QHBoxLayout;
  chosen->addWidget(lblInfo(1), 1);
  chosen->addWidget(lblInfo(2));
  lists->addLayout(chosen, 0, 1);
  lists->addWidget(mshflexPackage, 1, 0);
  lists->addWidget(mshflexPackageItems, 1, 1);
  lists->setColumnStretch(1, 1);
  auto* legend = new QHBoxLayout;
  legend->addWidget(lblMessage(4));
  legend->addWidget(lblMessage(0));
  legend->addStretch(1);
  legend->addWidget(lblMessage(3));
  legend->addWidget(imgLegend(0));
  legend->addWidget(lblMessage(1));
  legend->addSpacing(8);
  legend->addWidget(imgLegend(2));
  legend->addWidget(lblMessage(2));
  auto* inner = new QVBoxLayout(border);
  inner->addLayout(heading);
  inner->addLayout(lists, 1);
  inner->addLayout(legend);
  inner->addLayout(forms::ButtonRow({cmdOption(1), cmdOption(0)}));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(border);

  // A package is known by its code.
  chosen_ = new controls::ChosenRow(*mshflexPackage, [this] { cmdOption(1)->setEnabled(false); }, {1});
  forms::On(mshflexPackage, &controls::FlexGrid::Click, this, [this] { mshflexPackage_Click(); });
  connect(mshflexPackageItems, &controls::FlexGrid::Click, this, [this] {
    // A slip of the click (a row gone, say) is of no consequence here.
    try {
      mshflexPackageItems_Click();
    } catch (const controls::GridError&) {
    }
  });
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
  auto* mouse = new forms::LabelMouse(this);
  // The index is ignored, so each of the three legend pictures rejects.
  mouse->onClick = [this](int) { reject(); };
  for (const auto& [index, picture] : imgLegend.elements()) mouse->watch(picture, index);
}

void frmListPackage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  forms::Trapped([this] { Form_Load(); });
  forms::CenterOnScreen(*this);
}

// Clears everything left from the last showing (the chosen labels and row, packageRow_ and
// locked_) before the list is rebuilt.
void frmListPackage::Form_Load() {
  lblInfo(1)->clear();
  lblInfo(2)->clear();
  chosen_->Forget();
  packageRow_ = 0;
  locked_.clear();
  controls::FlexGrid& list = *mshflexPackage;
  {
    frmlistpackage::NoRedraw still(&list);
    list.Clear();
    // Column 0 is a hidden fixed column, 1 the code, 2 the description and 3, at width 0, the
    // gross amount that mshflexPackage_Click shows.
    list.setCols(4);
    list.setRows(2);
    list.setFixedRows(1);
    list.setFixedCols(1);
    list.setCurrentCell(1, 1);
    list.setColWidth(0, 0);
    list.setColWidth(1, 500);
    list.setColWidth(2, 2500);
    list.setColWidth(3, 0);
    list.setTextMatrix(0, 1, QStringLiteral("Code"));
    list.setTextMatrix(0, 2, QStringLiteral("Description"));

    ado::Recordset rs;
    rs.CursorLocation = ado::adUseClient;
    rs.Open(QStringLiteral("STATION..sp_Get_AdmPackages 13"), modGlobals::Conn(), ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    const ado::ResultSetPtr data = rs.data();
    const int count = data ? data->rowCount : 0;
    // At most the first three result fields are copied, into columns 1 to 3; fewer fields leave
    // the later columns blank.
    const int fields = data ? std::min(3, data->columnCount()) : 0;
    // One grid row per package after the heading: five packages make six rows. With none, the two
    // rows stay, the second blank, and the list is disabled.
    if (count > 0) list.setRows(count + 1);
    for (int r = 0; r < count; ++r)
      for (int f = 0; f < fields; ++f) list.setTextMatrix(r + 1, f + 1, forms::VbText(data->at(r, f)));
    rs.Close();
    list.setEnabled(count > 0);
  }
  // The items wait for a package: what she chose at an earlier showing, and
  // the items she left out of it, went with the window.
  layItems();
  // LoadPackageItems enables the items again once a package with items is chosen.
  mshflexPackageItems->setEnabled(false);
  // Her keys start in the packages, however the window was closed last time.
  if (list.isEnabled())
    list.setFocus(Qt::OtherFocusReason);
  else
    cmdOption(0)->setFocus(Qt::OtherFocusReason);
}

// Clearing the labels and turning Accept on come before LoadPackageItems, because the load turns
// Accept off again when the package has no items.
void frmListPackage::mshflexPackage_Click() {
  controls::FlexGrid& list = *mshflexPackage;
  // The package clicked, or the one the keys left her on; none on the heading or below the last.
  if (!chosen_->Choose()) return;
  const int row = list.Row();
  if (row < 1 || row >= list.Rows()) return;
  lblInfo(1)->clear();
  lblInfo(2)->clear();
  cmdOption(1)->setEnabled(true);
  LoadPackageItems(list.TextMatrix(row, 1));
  packageRow_ = row;
  lblInfo(1)->setText(list.TextMatrix(row, 2));
  lblInfo(2)->setText(QStringLiteral("Gross: ") + list.TextMatrix(row, 3).trimmed());
  {
    frmlistpackage::NoRedraw still(&list);
    // Every row, heading included, is repainted: the chosen row red and bold, the rest in window
    // text and plain. Column 0 is hidden and skipped.
    for (int r = 0; r < list.Rows(); ++r)
      for (int c = 1; c < list.Cols(); ++c) {
        list.setCellForeColor(r, c, r == row ? frmlistpackage::kChosen : frmlistpackage::windowText());
        list.setCellFontBold(r, c, r == row);
      }
  }
  list.setCurrentCell(row, list.Col());
}

// Rebuilding the rows makes their old numbers meaningless, so locked_ is cleared with them; the
// grid stays hidden while it is rebuilt.
void frmListPackage::layItems() {
  using namespace frmlistpackage;
  controls::FlexGrid& items = *mshflexPackageItems;
  locked_.clear();
  items.hide();
  {
    NoRedraw still(&items);
    items.Clear();
    items.setCols(9);
    items.setRows(2);
    items.setFixedRows(1);
    items.setFixedCols(1);
    items.setCurrentCell(1, Code);
    const bool noExclude = modGlobals::SettingOn(&core::clsSettings::NoPackageItemExclude);
    const bool hidePrice = modGlobals::SettingOn(&core::clsSettings::HidePackageItemPrice);
    // The Picture column goes to width 0 under NoPackageItemExclude and Amt under
    // HidePackageItemPrice; Location and State are always at width 0 and only carry data.
    const int widths[] = {0, noExclude ? 0 : 350, 600, 800, 3500, 400, hidePrice ? 0 : 800, 0, 0};
    const char* const headings[] = {"", "", "Code", "Revenue", "Description", "Qty", "Amt", "Location", ""};
    for (int c = 0; c < 9; ++c) {
      items.setColWidth(c, widths[c]);
      items.setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }
    items.setColAlignment(Qty, controls::flexAlignRightCenter);
    items.setColAlignment(Amt, controls::flexAlignRightCenter);
  }
  items.show();
}

// Up to eight result fields land in columns 1 to 8 in order, so the procedure's eighth field
// becomes the starting State that drawState and the toggle read.
void frmListPackage::LoadPackageItems(const QString& code) {
  using namespace frmlistpackage;
  controls::FlexGrid& items = *mshflexPackageItems;
  layItems();

  ado::Recordset rs;
  rs.CursorLocation = ado::adUseClient;
  rs.Open(QStringLiteral("STATION..sp_Get_ADMPackage_Items ") + ado::Quote(code.trimmed()) + QStringLiteral(",13"),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  const ado::ResultSetPtr data = rs.data();
  const int count = data ? data->rowCount : 0;
  const int fields = data ? std::min(8, data->columnCount()) : 0;
  {
    NoRedraw still(&items);
    if (count > 0) items.setRows(count + 1);
    for (int r = 0; r < count; ++r)
      for (int f = 0; f < fields; ++f) items.setTextMatrix(r + 1, f + 1, forms::VbText(data->at(r, f)));
  }
  rs.Close();
  items.setEnabled(count > 0);
  // Accept follows the item count, so a package without items cannot be accepted.
  cmdOption(1)->setEnabled(count > 0);
  if (count == 0) return;

  // An item without a quantity cannot be charged.
  for (int r = 1; r < items.Rows(); ++r)
    if (forms::Val(items.TextMatrix(r, Qty)) <= 0) {
      // Left out and locked, so neither a click nor Accept can take it in.
      items.setTextMatrix(r, State, charges::kItemLeftOut);
      locked_.insert(r);
    }
  if (modGlobals::AllowZeroOnHand) {
    // The stock location of each revenue code is looked up once.
    QHash<QString, std::optional<QString>> locations;
    for (int r = 1; r < items.Rows(); ++r) {
      const QString revenue = items.TextMatrix(r, Revenue).trimmed();
      auto known = locations.constFind(revenue);
      if (known == locations.constEnd()) {
        std::optional<QString> location;
        if (core::GetRevenueLocation(revenue)) location = modGlobals::InventoryLocationID;
        known = locations.insert(revenue, location);
      }
      // An item whose revenue code has no location skips the stock check and keeps its state.
      if (!*known) continue;
      // The global is set before every check, since a cached code skips GetRevenueLocation; it
      // ends holding the last checked item's location.
      modGlobals::InventoryLocationID = **known;
      if (core::GetDrugOnHand(items.TextMatrix(r, Code).trimmed(), **known) > 0) continue;
      // One critical message per item without stock, after which the item is left out and locked.
      forms::MsgBox(QStringLiteral("There is no stock left for ") + items.TextMatrix(r, Description) +
                        QStringLiteral(". The item will not be included in the request."),
                    forms::vbCritical, kNotification);
      items.setTextMatrix(r, State, charges::kItemLeftOut);
      locked_.insert(r);
    }
  }
  // The guard lasts to the end of the method, covering the row heights and painting of every row,
  // locked ones included.
  NoRedraw still(&items);
  for (int r = 1; r < items.Rows(); ++r) {
    items.setRowHeight(r, kItemRowTwips);
    drawState(r);
  }
}

void frmListPackage::drawState(int row) {
  controls::FlexGrid& items = *mshflexPackageItems;
  const QString state = items.TextMatrix(row, frmlistpackage::State).trimmed();
  QPixmap picture;
  // Only the two exact trimmed states get a picture; any other text gets a null pixmap.
  if (state == charges::kItemIncluded)
    picture = ImageList1->Picture(frmlistpackage::kIncludedPicture);
  else if (state == charges::kItemLeftOut)
    picture = ImageList1->Picture(frmlistpackage::kLeftOutPicture);
  items.setCellPicture(row, frmlistpackage::Picture, picture);
  // Only included rows are drawn in window text; left-out rows and rows with any other state are
  // red.
  const QColor colour = state == charges::kItemIncluded ? frmlistpackage::windowText() : frmlistpackage::kChosen;
  for (int c = 1; c < items.Cols(); ++c) items.setCellForeColor(row, c, colour);
}

void frmListPackage::mshflexPackageItems_Click() {
  if (modGlobals::SettingOn(&core::clsSettings::NoPackageItemExclude)) return;
  controls::FlexGrid& items = *mshflexPackageItems;
  const int row = items.Row();
  if (items.TextMatrix(row, frmlistpackage::Code).trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("No Items To Select."), forms::vbInformation);
    return;
  }
  if (locked_.contains(row)) return;
  frmlistpackage::NoRedraw still(&items);
  // The untrimmed State is compared, so any text other than exactly the included mark turns into
  // it, and the included mark turns into left out.
  const bool included = items.TextMatrix(row, frmlistpackage::State) == charges::kItemIncluded;
  items.setTextMatrix(row, frmlistpackage::State, included ? charges::kItemLeftOut : charges::kItemIncluded);
  drawState(row);
}

// Starts from the number of data rows and subtracts each row marked left out; only that exact
// trimmed mark counts as not selected. Four items all left out give 0, so the result is true.
bool frmListPackage::NoItemSelected() const {
  const controls::FlexGrid& items = *mshflexPackageItems;
  int left = items.Rows() - 1;
  for (int r = 1; r < items.Rows(); ++r)
    if (items.TextMatrix(r, frmlistpackage::State).trimmed() == charges::kItemLeftOut) --left;
  return left <= 0;
}

bool frmListPackage::PackageAlreadyAdded(const QString& code) const {
  // No grid, or one too narrow for the package column, means nothing was added.
  if (!sourceGrid_ || sourceGrid_->Cols() <= charges::col::Package) return false;
  for (int r = 1; r < sourceGrid_->Rows(); ++r)
    if (sourceGrid_->TextMatrix(r, charges::col::Package).trimmed() == code.trimmed()) return true;
  return false;
}

void frmListPackage::cmdOption_Click(int Index) {
  if (Index == 0)
    reject();
  else if (Index == 1)
    accept_();
}

// sourceGrid_ must be set before Accept is pressed. Refusals run in order, each stopping at its
// message: nothing selected; a first line with a department but no package; this package already
// on the grid; a first line already holding a package. The two mixing checks apply only under
// DontMixPackages.
void frmListPackage::accept_() {
  namespace col = charges::col;
  using namespace frmlistpackage;
  controls::FlexGrid& items = *mshflexPackageItems;
  controls::FlexGrid& source = *sourceGrid_;
  const bool dontMix = modGlobals::SettingOn(&core::clsSettings::DontMixPackages);
  const bool packages = source.Cols() > col::Package;
  const QString firstDept = source.TextMatrix(1, col::Dept).trimmed();
  const QString firstPackage = packages ? source.TextMatrix(1, col::Package).trimmed() : QString();
  if (NoItemSelected()) {
    forms::MsgBox(QStringLiteral("Please select package items."), forms::vbCritical, kNotification);
    return;
  }
  if (dontMix && !firstDept.isEmpty() && firstPackage.isEmpty()) {
    forms::MsgBox(QStringLiteral("Please don't mix non-package and package items."), forms::vbInformation,
                  kNotification);
    return;
  }
  // The package is the one on the package list's current row, taken by its code in column 1.
  const QString package = mshflexPackage->TextMatrix(mshflexPackage->Row(), 1).trimmed();
  if (PackageAlreadyAdded(package)) {
    forms::MsgBox(QStringLiteral("Package was previously added to the list of charges."), forms::vbInformation,
                  kNotification);
    return;
  }
  if (dontMix && !firstPackage.isEmpty()) {
    forms::MsgBox(QStringLiteral("Please don't mix two or more packages in a single chargeslip."), forms::vbInformation,
                  kNotification);
    return;
  }

  for (int r = 1; r < items.Rows(); ++r) {
    if (items.TextMatrix(r, State) != charges::kItemIncluded || locked_.contains(r)) continue;
    int target = 1;
    if (!source.TextMatrix(1, col::Dept).trimmed().isEmpty()) {
      source.AddItem(QString());
      target = source.Rows() - 1;
    }
    // Amt 500 and Qty 2 give the price "250", written both in column 5 and in column 10.
    const QString price =
        charges::PackageUnitPrice(forms::Val(items.TextMatrix(r, Amt)), forms::Val(items.TextMatrix(r, Qty)));
    // The array index is the source column: 0 the line number with a leading blank, 1 revenue, 2
    // code, 3 description, 4 quantity, 5 and 10 the unit price, 6 the amount, 7 the location and
    // 15 the package code; the rest are written blank.
    const QString values[] = {QStringLiteral(" ") + QString::number(target),
                              items.TextMatrix(r, Revenue).trimmed(),
                              items.TextMatrix(r, Code).trimmed(),
                              items.TextMatrix(r, Description).trimmed(),
                              items.TextMatrix(r, Qty).trimmed(),
                              price,
                              items.TextMatrix(r, Amt).trimmed(),
                              items.TextMatrix(r, Location).trimmed(),
                              QString(),
                              QString(),
                              price,
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              package};
    // Only as many columns as the source grid has are written, so a grid of fewer than 16 columns
    // gets no package code.
    for (int c = 0; c < std::min(int(std::size(values)), source.Cols()); ++c)
      source.setTextMatrix(target, c, values[c]);
  }
  // The window closes with acceptance only after every included item is written; every refusal
  // comes before the first write.
  accept();
}
