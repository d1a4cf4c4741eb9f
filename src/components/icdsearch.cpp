/*
 * Shows the ICD look-up. Find turns the typed text into a parameterised query on active codes, and
 * the dialog shows the resulting rows in a catalogue model with a count label. ValidateICDCode
 * checks the connection and opens the dialog over the active window, or the main window when there
 * is none. It runs a first search with the empty box so every active code is listed, then shows
 * the dialog modally.
 */
#include "components/icdsearch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace icdsearch {

QVector<components::ListRow> Find(ado::Connection& conn, const QString& text) {
  QString sql = QStringLiteral("SELECT ICDCode, Description FROM BUILD_FILE..tbCoICD WHERE Status = 'A'");
  QVariantList values;
  const QString typed = text.trimmed();
  // Blank text adds no filter, so every active code is returned.
  if (!typed.isEmpty()) {
    const QString escape = QString::fromLatin1(ado::kLikeEscape);
    QStringList words;
    // Each whitespace-separated word must occur in the description, joined with AND; for example,
    // "acute fever" gives two LIKE terms.
    for (const QString& word : typed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
      // Each LIKE carries the escape clause that matches the patterns the Like helpers build.
      words << QStringLiteral("Description LIKE ?") + escape;
      values << ado::LikeContains(word);
    }
    sql += QStringLiteral(" AND (ICDCode LIKE ?%1 OR (%2))").arg(escape, words.join(QStringLiteral(" AND ")));
    // The code pattern goes first because its placeholder comes first in the SQL, ahead of the
    // word placeholders; values must follow the order of the ? marks.
    values.prepend(ado::LikeStartsWith(typed));
  }
  sql += QStringLiteral(" ORDER BY ICDCode");

  auto rs = conn.Execute(sql, values);
  QVector<components::ListRow> rows;
  // No result set gives an empty list.
  if (!rs->data()) return rows;
  const ado::ResultSet& data = *rs->data();
  rows.reserve(data.rowCount);
  for (int r = 0; r < data.rowCount; ++r) {
    components::ListRow row;
    row.cells << forms::VbText(data.at(r, 0)).trimmed() << forms::VbText(data.at(r, 1)).trimmed();
    // The keys are upper-cased copies of the cells, and source is the row's position in the
    // result.
    row.codeKey = row.cells[0].toUpper();
    row.nameKey = row.cells[1].toUpper();
    row.source = r;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace icdsearch

void IcdCodeSearchComponent::ValidateICDCode() {
  if (!ActiveConnection || ActiveConnection->State() != ado::adStateOpen)
    throw ado::Error(ado::ErrorKind::Connection, QStringLiteral("The ICD code search is not connected to the server."));
  QWidget* parent = QApplication::activeWindow();
  // activeWindow can be null when no window of the application is active, hence the fallback to
  // the main window.
  frmICDCodeSearch window(ActiveConnection, parent ? parent : forms::MainWindow());
  // Runs the search with the empty box before showing the dialog, so it opens listing every active
  // code; an error here is thrown to the caller of ValidateICDCode.
  window.cmdSearch_Click();
  forms::ShowModal(window);
}

frmICDCodeSearch::frmICDCodeSearch(ado::ConnectionPtr connection, QWidget* parent)
    : QDialog(parent),
      connection_(std::move(connection)),
      model_({QStringLiteral("ICD Code"), QStringLiteral("Description")}) {
  setObjectName(QStringLiteral("frmICDCodeSearch"));
  setWindowTitle(QStringLiteral("ICD Code Search"));

  auto* search = new QHBoxLayout;
  search->addWidget(forms::Label(this, QStringLiteral("ICD code or words of the description:")));
  txtSearch = forms::TextBox(this, QStringLiteral("txtSearch"));
  search->addWidget(txtSearch, 1);
  cmdSearch = forms::Button(this, QStringLiteral("cmdSearch"), QStringLiteral("&Search"));
  search->addWidget(cmdSearch);

  grdICD = components::MakeCatalogueView(this, QStringLiteral("grdICD"), &model_, 1);

  lblCount = forms::Label(this, QString(), QStringLiteral("lblCount"));
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblCount, 1);
  buttons->addWidget(cmdClose);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(search);
  layout->addWidget(grdICD, 1);
  layout->addLayout(buttons);
  resize(820, 520);

  forms::On(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
  forms::On(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
  // The button and Enter in the box run the same search.
  forms::On(txtSearch, &QLineEdit::returnPressed, this, [this] { cmdSearch_Click(); });
  txtSearch->setFocus();
}

void frmICDCodeSearch::cmdSearch_Click() {
  model_.setRows(icdsearch::Find(*connection_, txtSearch->text()));
  components::FitCatalogueColumns(grdICD, model_, 1);
  // Selects the first row when anything is shown, so the grid has a current row.
  if (model_.shownCount() > 0) grdICD->setCurrentIndex(model_.index(0, 0));
  const int n = model_.shownCount();
  lblCount->setText(n == 0   ? QStringLiteral("No ICD code found.")
                    : n == 1 ? QStringLiteral("1 ICD code")
                             : QStringLiteral("%1 ICD codes").arg(n));
  // Selecting the text lets the nurse type a new search straight over the old one.
  txtSearch->selectAll();
}
