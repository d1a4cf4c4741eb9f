#pragma once
// The suite's item pickers: the drug list (by brand, or by generic name in the
// generic variant) and, as a second instance, the supply list.

#include <memory>

#include "components/connected.h"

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

 private:
  static std::weak_ptr<ado::Connection>& sharedConnection() {
    static std::weak_ptr<ado::Connection> c;
    return c;
  }
};

// The drug list by generic name (hospitals with Bygeneric set).
class GenericDrugListComponent : public DrugListComponent {};
