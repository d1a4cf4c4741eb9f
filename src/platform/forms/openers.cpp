/*
 * Keeps the registry behind openers.h. It holds one table of type-erased functions by name and a
 * second of the signature first used with each name. Find and Store both consult the second before
 * touching the first, so a clash throws even for a name whose entry is gone.
 */
#include "platform/forms/openers.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <string>
#include <typeindex>

namespace forms {

namespace openers_detail {

namespace {

// A function-local static is made on first use, so it exists whatever order start-up code runs in.
std::map<std::string, std::shared_ptr<const void>>& entries() {
  static std::map<std::string, std::shared_ptr<const void>> table;
  return table;
}

// Every key of a name has the signature of the first one used: a set entry
// keeps it, and so does one forgotten since.
std::map<std::string, std::type_index>& signatures() {
  static std::map<std::string, std::type_index> table;
  return table;
}

std::string readable(const char* mangled) {
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // When demangling fails, the mangled name is shown as it is.
  std::string text = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return text;
}

void refuseClash(const std::string& name, const std::type_info& signature) {
  const auto [it, first] = signatures().emplace(name, std::type_index(signature));
  if (first || it->second == std::type_index(signature)) return;
  throw OpenerClash("The opener \"" + name + "\" is declared with two signatures: " + readable(it->second.name()) +
                    " and " + readable(signature.name()) + ".");
}

}  // namespace

std::shared_ptr<const void> Find(const char* name, const std::type_info& signature) {
  const std::string key(name);
  refuseClash(key, signature);
  const auto it = entries().find(key);
  // Returns a copy of the pointer, which keeps the function alive while Open runs it, even if the
  // function forgets its own entry.
  return it == entries().end() ? nullptr : it->second;
}

void Store(const char* name, const std::type_info& signature, std::shared_ptr<const void> function) {
  const std::string key(name);
  refuseClash(key, signature);
  if (function)
    entries().insert_or_assign(key, std::move(function));
  else
    entries().erase(key);
}

}  // namespace openers_detail

QStringList OpenerNames() {
  QStringList names;
  for (const auto& [name, function] : openers_detail::entries()) names << QString::fromStdString(name);
  names.sort();
  return names;
}

// Only the entries go: the signatures stay recorded, so a later clash still throws.
void ClearOpeners() { openers_detail::entries().clear(); }

}  // namespace forms
