#pragma once
// The list view in report view (rows of columns under headers, each row with a
// small icon) and the image list that holds its icons by key.
//
//   imlStatus = new controls::ImageList(this);
//   imlStatus->Add("open", openPicture);
//   lvwRequest->setSmallIcons(imlStatus);
//   lvwRequest->ClearColumnHeaders();
//   lvwRequest->AddColumnHeader("Patient", 3000);       // width in twips
//   lvwRequest->AddColumnHeader("Room");                // the default width
//   int row = lvwRequest->AddListItem("DELA CRUZ, JUAN", "open");
//   lvwRequest->setSubItem(row, 1, "RR-01");
//   int chosen = lvwRequest->SelectedItem();            // -1: none

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <QVector>

#include "platform/controls/focuscolours.h"

namespace controls {

// Pictures by key, for the icons of a list view and the pictures of a window.
class ImageList : public QObject {
  Q_OBJECT
 public:
  explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}
  // Adds (or replaces) the picture under `key`; keys ignore case.
  void Add(const QString& key, const QPixmap& picture);
  bool Contains(const QString& key) const;
  // The picture under `key`; a null picture when there is none.
  QPixmap Picture(const QString& key) const;
  int Count() const { return int(pictures_.size()); }
  // The colour that Overlay leaves out of the picture laid on top (none by default).
  QColor MaskColor() const { return maskColor_; }
  void setMaskColor(const QColor& color) { maskColor_ = color; }
  // The picture under `base` with the picture under `over` drawn on it, the
  // mask colour transparent in `over`; a null picture when either is missing.
  QPixmap Overlay(const QString& base, const QString& over) const;

 private:
  QHash<QString, QPixmap> pictures_;
  QColor maskColor_;
};

// A list view in report view: one row per item, the item's text in the first
// column and its sub-items in the others, a small icon before the text. A row
// is chosen by clicking it or by the keys; nothing is chosen after the rows
// are cleared. With the focus the list frames the row her keys are on, chosen
// or not (a frame is not a choice), and the keys move from there, as a list
// on her desktop does. Enter, Delete or Space on the framed row, when it is
// not chosen, choose it and go no further: a key that acts on a row acts only
// on one she sees chosen (her next Enter reaches the window's button). Home
// and End take her to the first and the last row, chosen, as Up and Down
// take her to the next (the tree view's own keys do so, as linekeys.h asks
// of every list of whole lines).
class ListView : public QTreeWidget {
  Q_OBJECT
 public:
  // The width a column gets when none is given (1440 twips, an inch),
  // widened to its heading where that is longer.
  static constexpr int kDefaultColumnTwips = 1440;

  explicit ListView(QWidget* parent = nullptr);

  void setSmallIcons(ImageList* images) { smallIcons_ = images; }
  ImageList* SmallIcons() const { return smallIcons_; }

  // Column headers. The first column holds the items' texts.
  void ClearColumnHeaders();
  // Adds a column at the right; a width below 0 takes the default. Returns its index.
  int AddColumnHeader(const QString& text, int widthTwips = -1);
  int ColumnHeaderCount() const { return columnCount_; }
  QString ColumnHeaderText(int column) const;
  // The column's width in twips.
  int ColumnHeaderWidth(int column) const;

  // Rows.
  void ClearListItems();
  // Adds a row with `text` in the first column and the small icon of `smallIcon`
  // (a key of SmallIcons(); empty: none). Returns its index, from 0.
  int AddListItem(const QString& text, const QString& smallIcon = QString());
  void setSubItem(int row, int column, const QString& text);
  int ListItemCount() const { return topLevelItemCount(); }
  QString Text(int row) const { return SubItem(row, 0); }
  QString SubItem(int row, int column) const;
  QString SmallIcon(int row) const;

  // Widens every column that is narrower than its heading or the longest text
  // it holds (never narrows one); returns the width of all columns, in pixels.
  int FitColumnWidths();

  // The chosen row; -1 when none.
  int SelectedItem() const;
  void setSelectedItem(int row);

 Q_SIGNALS:
  // Her double-click on a row; one on no row (below the last, past the last
  // column) raises nothing, as a click there chooses nothing.
  void DblClick();

 private:
  void keyPressEvent(QKeyEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  // Its lines in the colours of where her keys are (focuscolours.h).
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  void noteWidth(int column, const QString& text);
  QPointer<ImageList> smallIcons_;
  int columnCount_ = 0;
  QVector<int> contentWidths_;  // the widest text of each column, in pixels
  FocusColours focusColours_;
};

}  // namespace controls
