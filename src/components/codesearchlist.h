#pragma once
// The modal list of the code search component (codesearch.h): the records of
// one catalogue whose code or name begins with the text in its box, narrowed
// (or, for a shorter text, fetched again) as the nurse types.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "components/cataloguelist.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class frmCodeSearchList : public QDialog {
  Q_OBJECT

 public:
  // The records whose code or name begins with a text ("" for every record).
  using Fetch = std::function<QVector<components::ListRow>(const QString& text)>;

  // `rows` are the records of `text`; `fetch` is asked again only when the
  // nurse's text no longer begins with the one the rows were fetched for.
  // The first row is current when the list opens on a text, and again each
  // time she types. Opened on an empty text (the whole catalogue) no row is
  // current, and Enter, Select or the default button take nothing, until she
  // moves to a row (arrow or page keys, a click) or types. Tab into such a
  // list frames its first row without choosing it; Enter there chooses it.
  // Only a row drawn chosen is taken.
  frmCodeSearchList(const QString& caption, const QStringList& headings, int nameColumn, const QString& text,
                    QVector<components::ListRow> rows, Fetch fetch, QWidget* parent = nullptr);

  // Words over the list (why it shows what it shows); hidden when empty, and
  // once the nurse types, since the list then answers her text: their room
  // stays, so the box and the list do not move under her. A list shown
  // with words is not an answer to her text either: no row of it is current
  // until she moves to one or types, as for the whole catalogue.
  void setNotice(const QString& notice);

  // Shows the list modally; the source row of the record picked, -1 when none.
  int choose();

  QLabel* lblNotice;
  QLineEdit* txtSearch;
  QTableView* grdList;
  QLabel* lblCount;
  QPushButton* cmdSelect;
  QPushButton* cmdClose;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void txtSearch_Change();
  void cmdSelect_Click();
  void showCount();
  void moveCurrent(int key);
  void selectFirst();
  void clearCurrent();
  // Whether the current row is drawn chosen: hers to take.
  bool holdsChoice() const;
  void showSelect();

  components::CatalogueModel model_;
  Fetch fetch_;
  QString fetchedFor_;  // the text the model's rows were fetched for, in capitals
  int nameColumn_;
  int picked_ = -1;
};
