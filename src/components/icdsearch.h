#pragma once
// The suite's ICD code search component; it works on the connection object it
// is given.
//
// ValidateICDCode() shows the look-up "frmICDCodeSearch" modally: the nurse
// types a code, or words of a description, and Enter (or "Search") lists the
// active codes that begin with the text, or whose description holds every
// word typed (in any order, case ignored), with their descriptions, by code.
// It opens listing every code. Nothing is handed back: the nurse reads the
// code off the list and closes it.
//
// The text reaches the server bound as values (%, _ and [ typed are data).
// A search without a connection, or a failing server, throws ado::Error; the
// window's trap reports an error of a search typed in it.

#include <QDialog>
#include <QVector>

#include "components/cataloguelist.h"
#include "platform/ado/ado.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class IcdCodeSearchComponent {
 public:
  virtual ~IcdCodeSearchComponent() = default;
  ado::ConnectionPtr ActiveConnection;

  void ValidateICDCode();
};

namespace icdsearch {

// The active ICD codes for a text, as the look-up lists them: code and description.
QVector<components::ListRow> Find(ado::Connection& conn, const QString& text);

}  // namespace icdsearch

class frmICDCodeSearch : public QDialog {
  Q_OBJECT

 public:
  explicit frmICDCodeSearch(ado::ConnectionPtr connection, QWidget* parent = nullptr);

  QLineEdit* txtSearch;
  QPushButton* cmdSearch;
  QTableView* grdICD;
  QLabel* lblCount;
  QPushButton* cmdClose;

  // Lists the codes for the text in the box.
  void cmdSearch_Click();

 private:
  ado::ConnectionPtr connection_;
  components::CatalogueModel model_;
};
