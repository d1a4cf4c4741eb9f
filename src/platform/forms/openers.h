#pragma once
// The one way a library opens a window (or asks for a service) that a library
// above it builds. The program's arrows point down: the chart cannot include
// the charge window, the discharge windows cannot include the main window, a
// component cannot reach the program's core. So the caller declares a typed
// key, once, as an inline constant in its own header beside the code that
// opens through it:
//
//   // chart/windows.h
//   namespace chart::windows {
//   inline constexpr forms::OpenerKey<void(frmFinal& chart, const HandOver& handOver)> frmCharge{"frmCharge"};
//   }
//
// the library that builds the window sets the key's opener once at start-up,
// from a file of its own (charges/register.cpp):
//
//   forms::Set(chart::windows::frmCharge, [](frmFinal&, const chart::HandOver& h) { OpenCharge(h); });
//
// and the caller opens it with the arguments the key names:
//
//   if (!forms::Open(chart::windows::frmCharge, *this, handOver)) return;   // nothing set: nothing opened
//
// The contract:
//
// - Nothing opens by default. Open on a key that is not set does nothing and
//   returns false (a key whose function returns void) or the value-initialised
//   result, R{} (a key returning R: false, nullptr, an empty choice). IsSet
//   tells the two apart. A key may instead name a fallback, a plain function of
//   the caller's own layer or below, that Open runs while nothing is set (the
//   patient list opens the chart itself; tests put a recorder in its place).
// - Set replaces what was set before; Set(key, nullptr), or an empty function,
//   forgets it.
// - A key is known by its name. Two keys of one name but different signatures
//   are a programming error: the second to be set, opened or tested throws
//   OpenerClash, naming the key and both signatures.
// - Open holds the function while it runs, so an opener may set or forget any
//   entry, its own too. What the opener throws reaches Open's caller.
// - Only the window thread uses the registry.
//
// Tests replace an entry as the program sets one, or for a scope, putting back
// whatever was there (nothing included) when the scope ends:
//
//   forms::ReplaceOpener recorder(chart::windows::frmCharge, [&](frmFinal&, const chart::HandOver& h) { seen = h; });
//
// ClearOpeners() forgets every entry (a fixture's tear-down).

#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace forms {

// A key of the registry: its name and the signature of what opens under it.
template <class Signature>
class OpenerKey;

template <class R, class... Args>
class OpenerKey<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;
  using Fallback = R (*)(Args...);

  static_assert(std::is_void_v<R> || std::is_default_constructible_v<R>,
                "an opener's result needs a default: what Open returns while nothing is set");

  constexpr explicit OpenerKey(const char* name, Fallback fallback = nullptr) : name_(name), fallback_(fallback) {}
  OpenerKey(const OpenerKey&) = delete;
  OpenerKey& operator=(const OpenerKey&) = delete;

  constexpr const char* name() const { return name_; }
  constexpr Fallback fallback() const { return fallback_; }

 private:
  const char* name_;
  Fallback fallback_;
};

// Two keys of one name with different signatures.
class OpenerClash : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace openers_detail {
// The stored function of `name` (a std::function of `signature`), null when
// none is set; throws OpenerClash when the name holds another signature.
std::shared_ptr<const void> Find(const char* name, const std::type_info& signature);
// Stores `function` (null: forgets the entry); throws OpenerClash as Find does.
void Store(const char* name, const std::type_info& signature, std::shared_ptr<const void> function);
}  // namespace openers_detail

template <class R, class... Args>
void Set(const OpenerKey<R(Args...)>& key, std::type_identity_t<std::function<R(Args...)>> function) {
  std::shared_ptr<const void> stored;
  if (function) stored = std::make_shared<const std::function<R(Args...)>>(std::move(function));
  openers_detail::Store(key.name(), typeid(R(Args...)), std::move(stored));
}

template <class R, class... Args>
bool IsSet(const OpenerKey<R(Args...)>& key) {
  return openers_detail::Find(key.name(), typeid(R(Args...))) != nullptr;
}

// Runs what is set under `key` (else its fallback) with `args`. A key
// returning void: true when something ran. A key returning R: its result, or
// R{} when nothing ran.
template <class R, class... Args, class... Given>
auto Open(const OpenerKey<R(Args...)>& key, Given&&... args) {
  static_assert(std::is_invocable_r_v<R, std::function<R(Args...)>, Given&&...>,
                "the arguments do not match the key's signature");
  const std::shared_ptr<const void> held = openers_detail::Find(key.name(), typeid(R(Args...)));
  const auto* function = static_cast<const std::function<R(Args...)>*>(held.get());
  if constexpr (std::is_void_v<R>) {
    if (function) {
      (*function)(std::forward<Given>(args)...);
      return true;
    }
    if (key.fallback()) {
      key.fallback()(std::forward<Given>(args)...);
      return true;
    }
    return false;
  } else {
    if (function) return R((*function)(std::forward<Given>(args)...));
    if (key.fallback()) return R(key.fallback()(std::forward<Given>(args)...));
    return R{};
  }
}

// Sets `key` for the life of this object, then puts back what was set before.
template <class Signature>
class ReplaceOpener {
 public:
  ReplaceOpener(const OpenerKey<Signature>& key, std::type_identity_t<std::function<Signature>> function)
      : name_(key.name()), previous_(openers_detail::Find(key.name(), typeid(Signature))) {
    Set(key, std::move(function));
  }
  ~ReplaceOpener() { openers_detail::Store(name_, typeid(Signature), std::move(previous_)); }
  ReplaceOpener(const ReplaceOpener&) = delete;
  ReplaceOpener& operator=(const ReplaceOpener&) = delete;

 private:
  const char* name_;
  std::shared_ptr<const void> previous_;
};

// The names of the keys set, sorted (tests, diagnostics).
QStringList OpenerNames();
// Forgets every entry (tests).
void ClearOpeners();

}  // namespace forms
