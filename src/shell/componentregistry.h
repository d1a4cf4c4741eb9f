#pragma once
// The class identifiers by which the main window creates the suite's sibling
// components. Each identifier makes one class; a test (or a site that ships a
// component of its own) may put another maker under an identifier, or take
// one away to see how the program meets a component that cannot be created.

#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <map>
#include <memory>

namespace shell {

// The identifiers the program creates its components by.
namespace classid {
inline const QString UserSession = QStringLiteral("UserSessionComponent");
inline const QString DrugList = QStringLiteral("DrugListComponent");
inline const QString GenericDrugList = QStringLiteral("GenericDrugListComponent");
inline const QString PatientSearch = QStringLiteral("PatientSearchComponent");
inline const QString Drug = QStringLiteral("DrugComponent");
inline const QString LabResultViewer = QStringLiteral("LabResultViewerComponent");
inline const QString KeyPress = QStringLiteral("KeyPressComponent");
inline const QString CodeSearch = QStringLiteral("CodeSearchComponent");
inline const QString IcdCodeSearch = QStringLiteral("IcdCodeSearchComponent");
inline const QString NurseRequest = QStringLiteral("NurseRequestComponent");
inline const QString NurseResults = QStringLiteral("NurseResultsComponent");
inline const QString ConfinementResults = QStringLiteral("ConfinementResultsComponent");
inline const QString Confinement = QStringLiteral("ConfinementComponent");
inline const QString ChargeSlipList = QStringLiteral("ChargeSlipListComponent");
inline const QString IssuedMedicines = QStringLiteral("IssuedMedicinesComponent");
inline const QString PatientRecord = QStringLiteral("PatientRecordComponent");
}  // namespace classid

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  // Puts a maker under `classId` (matched without regard to case). T is the
  // type the program holds the component as (the generic drug list is held
  // as a DrugListComponent).
  template <class T>
  void Register(const QString& classId, std::function<std::shared_ptr<T>()> make) {
    makers_[classId.toLower()] = {classId,
                                  [make = std::move(make)]() -> std::any { return std::shared_ptr<T>(make()); }};
  }
  void Unregister(const QString& classId);
  // Back to the program's own makers.
  void RestoreDefaults();
  bool IsRegistered(const QString& classId) const;
  QStringList ClassIds() const;

  // A new object of that class, held as T; null when the identifier is not
  // registered, its maker fails, or it makes something other than a T.
  template <class T>
  std::shared_ptr<T> Create(const QString& classId) const {
    const auto it = makers_.find(classId.toLower());
    if (it == makers_.end()) return nullptr;
    try {
      std::any made = it->second.make();
      if (auto* p = std::any_cast<std::shared_ptr<T>>(&made)) return *p;
    } catch (...) {
    }
    return nullptr;
  }

 private:
  ComponentRegistry();
  struct Maker {
    QString classId;  // as registered
    std::function<std::any()> make;
  };
  std::map<QString, Maker> makers_;  // by lower-case identifier
};

}  // namespace shell
