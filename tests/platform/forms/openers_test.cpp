// The opener registry: nothing opens until a key is set, typed arguments and
// results, replacement for a scope, clashing declarations refused.

#include "platform/forms/openers.h"

#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

namespace {

struct Choice {
  bool valid = false;
  QString id;
};

// Each key pairs a registry name with a call signature; Set, Open and IsSet take their argument
// and result types from the key.
constexpr forms::OpenerKey<void()> kPlain{"openers_test.plain"};
constexpr forms::OpenerKey<void(const QString& id, int count)> kWithArguments{"openers_test.arguments"};
constexpr forms::OpenerKey<bool(const QString& right)> kAnswer{"openers_test.answer"};
constexpr forms::OpenerKey<QObject*()> kInstance{"openers_test.instance"};
constexpr forms::OpenerKey<Choice()> kChoice{"openers_test.choice"};

QStringList g_fallbackRan;
// Records each fallback call as id followed by count, so ("A", 1) is recorded as "A1".
void fallback(const QString& id, int count) { g_fallbackRan << id + QString::number(count); }
// The second argument is the fallback that Open calls while nothing is set for this key.
constexpr forms::OpenerKey<void(const QString& id, int count)> kWithFallback{"openers_test.fallback", &fallback};

class OpenerRegistryTest : public ::testing::Test {
 protected:
  // The registry and the fallback log are both process-wide, so each test's entries are cleared
  // after it.
  void TearDown() override {
    forms::ClearOpeners();
    g_fallbackRan.clear();
  }
};

TEST_F(OpenerRegistryTest, NothingOpensUntilAKeyIsSet) {
  EXPECT_FALSE(forms::IsSet(kPlain));
  // With nothing set, Open on a void opener returns false, and on a valued opener returns a
  // default value: false, nullptr, or a default Choice (valid false, empty id).
  EXPECT_FALSE(forms::Open(kPlain));
  EXPECT_FALSE(forms::Open(kWithArguments, QStringLiteral("900101"), 2));
  EXPECT_FALSE(forms::Open(kAnswer, QStringLiteral("16")));
  EXPECT_EQ(forms::Open(kInstance), nullptr);
  const Choice none = forms::Open(kChoice);
  EXPECT_FALSE(none.valid);
  EXPECT_TRUE(none.id.isEmpty());
  EXPECT_TRUE(forms::OpenerNames().isEmpty());
}

TEST_F(OpenerRegistryTest, AnOpenerTakesTheArgumentsAndGivesItsResult) {
  QStringList seen;
  forms::Set(kWithArguments, [&seen](const QString& id, int count) { seen << id + QString::number(count); });
  forms::Set(kAnswer, [](const QString& right) { return right == QLatin1String("16"); });
  forms::Set(kChoice, [] { return Choice{true, QStringLiteral("900101")}; });
  EXPECT_TRUE(forms::IsSet(kWithArguments));
  // For a void opener, Open returns true when an opener ran; for the bool opener on the next
  // lines, Open passes back the opener's own result, true for "16" and false for "3".
  EXPECT_TRUE(forms::Open(kWithArguments, QStringLiteral("900101"), 2));
  EXPECT_EQ(seen, QStringList{QStringLiteral("9001012")});
  EXPECT_TRUE(forms::Open(kAnswer, QStringLiteral("16")));
  EXPECT_FALSE(forms::Open(kAnswer, QStringLiteral("3")));
  const Choice chosen = forms::Open(kChoice);
  EXPECT_TRUE(chosen.valid);
  EXPECT_EQ(chosen.id, QStringLiteral("900101"));
  // The names come back sorted rather than in setting order (arguments was set first), and only
  // keys that were set are listed.
  EXPECT_EQ(forms::OpenerNames(),
            (QStringList{QStringLiteral("openers_test.answer"), QStringLiteral("openers_test.arguments"),
                         QStringLiteral("openers_test.choice")}));
}

TEST_F(OpenerRegistryTest, ASecondSetReplacesAndAnEmptyOneForgets) {
  QStringList seen;
  forms::Set(kPlain, [&seen] { seen << QStringLiteral("first"); });
  forms::Set(kPlain, [&seen] { seen << QStringLiteral("second"); });
  EXPECT_TRUE(forms::Open(kPlain));
  EXPECT_EQ(seen, QStringList{QStringLiteral("second")});
  // Setting nullptr, or an empty std::function as below, removes the entry, so IsSet and Open both
  // report false.
  forms::Set(kPlain, nullptr);
  EXPECT_FALSE(forms::IsSet(kPlain));
  forms::Set(kPlain, [&seen] { seen << QStringLiteral("third"); });
  forms::Set(kPlain, std::function<void()>());
  EXPECT_FALSE(forms::Open(kPlain));
  EXPECT_EQ(seen, QStringList{QStringLiteral("second")});
}

TEST_F(OpenerRegistryTest, AnOpenerMayForgetItselfWhileItRunsAndItsErrorsReachTheCaller) {
  QString captured = QStringLiteral("kept");
  QString seen;
  forms::Set(kPlain, [captured, &seen] {
    // The opener removes its own entry while running, yet its copied capture is still readable
    // afterwards, so Open keeps the running callable alive until it returns.
    forms::Set(kPlain, nullptr);
    // Its own captures live until it returns.
    seen = captured;
  });
  EXPECT_TRUE(forms::Open(kPlain));
  EXPECT_EQ(seen, QStringLiteral("kept"));
  EXPECT_FALSE(forms::IsSet(kPlain));

  // An exception thrown by the opener passes through Open to the caller, and the entry stays set.
  forms::Set(kAnswer, [](const QString&) -> bool { throw std::runtime_error("The window could not load."); });
  EXPECT_THROW(forms::Open(kAnswer, QStringLiteral("16")), std::runtime_error);
  EXPECT_TRUE(forms::IsSet(kAnswer));
}

TEST_F(OpenerRegistryTest, AReplacementForAScopePutsBackWhatWasThere) {
  QStringList seen;
  {
    // ReplaceOpener sets its opener for its lifetime and restores the previous one on destruction;
    // nested replacements unwind inner first.
    forms::ReplaceOpener outer(kPlain, [&seen] { seen << QStringLiteral("outer"); });
    {
      forms::ReplaceOpener inner(kPlain, [&seen] { seen << QStringLiteral("inner"); });
      forms::Open(kPlain);
    }
    forms::Open(kPlain);
  }
  EXPECT_EQ(seen, (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));
  // Where nothing was set before the replacement, restoring means removing the entry.
  EXPECT_FALSE(forms::IsSet(kPlain)) << "nothing was set before: nothing is set after";

  forms::Set(kAnswer, [](const QString&) { return true; });
  {
    forms::ReplaceOpener refusing(kAnswer, [](const QString&) { return false; });
    EXPECT_FALSE(forms::Open(kAnswer, QStringLiteral("16")));
  }
  EXPECT_TRUE(forms::Open(kAnswer, QStringLiteral("16")));
}

TEST_F(OpenerRegistryTest, AFallbackRunsOnlyWhileNothingIsSet) {
  EXPECT_FALSE(forms::IsSet(kWithFallback));
  // With nothing set, Open runs the fallback and returns true; the recorder hides the fallback
  // while it is in scope, so "B" never reaches g_fallbackRan.
  EXPECT_TRUE(forms::Open(kWithFallback, QStringLiteral("A"), 1));
  QStringList seen;
  {
    forms::ReplaceOpener recorder(kWithFallback, [&seen](const QString& id, int) { seen << id; });
    EXPECT_TRUE(forms::Open(kWithFallback, QStringLiteral("B"), 2));
  }
  EXPECT_TRUE(forms::Open(kWithFallback, QStringLiteral("C"), 3));
  EXPECT_EQ(g_fallbackRan, (QStringList{QStringLiteral("A1"), QStringLiteral("C3")}));
  EXPECT_EQ(seen, QStringList{QStringLiteral("B")});
}

TEST_F(OpenerRegistryTest, TwoKeysOfOneNameWithOtherSignaturesAreRefused) {
  // The two keys share a name but differ in signature.
  constexpr forms::OpenerKey<void(int)> first{"openers_test.clash"};
  constexpr forms::OpenerKey<void(const QString&)> second{"openers_test.clash"};
  int opened = 0;
  forms::Set(first, [&opened](int) { ++opened; });
  // Each of Set, Open and IsSet on the second key must throw OpenerClash, with a message that
  // quotes the name and both signatures.
  for (const auto& use : std::initializer_list<std::function<void()>>{
           [&] { forms::Set(second, [](const QString&) {}); },
           [&] { forms::Open(second, QStringLiteral("x")); },
           [&] { forms::IsSet(second); },
       }) {
    try {
      use();
      ADD_FAILURE() << "no clash reported";
    } catch (const forms::OpenerClash& clash) {
      const QString message = QString::fromUtf8(clash.what());
      EXPECT_TRUE(message.contains(QLatin1String("\"openers_test.clash\""))) << clash.what();
      EXPECT_TRUE(message.contains(QLatin1String("void (int)"))) << clash.what();
      EXPECT_TRUE(message.contains(QLatin1String("void (QString const&)"))) << clash.what();
    }
  }
  // The first key's entry is untouched, and stays refused to the other after it is forgotten.
  EXPECT_TRUE(forms::Open(first, 1));
  // The failed uses left the first key's opener in place, so it still runs.
  EXPECT_EQ(opened, 1);
  // Clearing removes the entries, but the name stays bound to the first signature, so the second
  // key still clashes.
  forms::ClearOpeners();
  EXPECT_THROW(forms::Open(second, QStringLiteral("x")), forms::OpenerClash);
}

TEST_F(OpenerRegistryTest, ClearingForgetsEveryEntry) {
  forms::Set(kPlain, [] {});
  forms::Set(kInstance, [] { return static_cast<QObject*>(nullptr); });
  EXPECT_EQ(forms::OpenerNames().size(), 2);
  forms::ClearOpeners();
  EXPECT_TRUE(forms::OpenerNames().isEmpty());
  EXPECT_FALSE(forms::IsSet(kPlain));
}

}  // namespace
