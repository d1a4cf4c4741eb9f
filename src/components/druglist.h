#pragma once
// The suite's item pickers: the drug list (by brand, or by generic name in the
// generic variant) and, as a second instance switched to supplies, the supply
// list. ShowList shows a modal list of active items narrowed by the letters
// the nurse typed and gives the chosen item's code:
//
//   txtEntry->setText(DrugListByMode->ShowList(txtEntry, false));
//   code = SupplyList->ShowList(txtEntry->text(), false, "21");

#include <QPointer>
#include <QString>
#include <memory>

#include "components/connected.h"

class QLineEdit;
class QWidget;

// What a picker starts from: the edit box itself (its text holds the typed
// letters; the list opens over its window) or the letters alone.
struct PickerSource {
  PickerSource(QLineEdit* box);          // NOLINT: a box is passed where the letters would be
  PickerSource(const QString& letters);  // NOLINT
  PickerSource(const char* letters);     // NOLINT
  QString letters;
  QPointer<QWidget> window;
};

class DrugListComponent : public components::ConnectedComponent {
 public:
  // True when the component works on the program's connection of that string.
  // The connection also serves every later instance that is not given one of
  // its own (the supply list of a hospital that does not pick by generic name).
  virtual bool InitConnection(const QString& ConnectionString) {
    if (!ConnectTo(ConnectionString)) return false;
    sharedConnection() = connection_;
    return true;
  }
  // The instance's own connection, else the one the first connected instance got.
  ado::ConnectionPtr ListConnection() const { return connection_ ? connection_ : sharedConnection().lock(); }

  // True: the list offers drugs; False: central supplies.
  bool DrugsORCSR = true;

  // Shows the items whose name or description holds the letters (the nurse
  // can type more or other letters in the list), by name, and gives the code
  // of the one picked; "" when the nurse picks nothing. With a location ("20",
  // "21") it lists the items kept there, with their stock there; without one,
  // the medicines or the supplies as DrugsORCSR says. Inactive items are left
  // out unless ShowInactive is true (the program always passes False). A
  // failing look-up is an ado::Error.
  virtual QString ShowList(const PickerSource& Source, bool ShowInactive, const QString& Location = QString());

 protected:
  // The generic variant also finds items by generic name and offers the generics themselves.
  virtual bool ByGeneric() const { return false; }

 private:
  static std::weak_ptr<ado::Connection>& sharedConnection() {
    static std::weak_ptr<ado::Connection> c;
    return c;
  }
};

// The drug list by generic name (hospitals with Bygeneric set).
class GenericDrugListComponent : public DrugListComponent {
 protected:
  bool ByGeneric() const override { return true; }
};
