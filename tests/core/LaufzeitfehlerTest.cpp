#include "core/Laufzeitfehler.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace varudov::test {
namespace {

TEST(Laufzeitfehler, TextsAreTheGermanOnesInUtf8) {
  EXPECT_STREQ(ERangeError().what(),
               "Fehler bei Bereichspr\xC3\xBC"
               "fung");
  EXPECT_STREQ(EIntOverflow().what(),
               "Integer\xC3\xBC"
               "berlauf");
  // Both reach the error box as plain standard exceptions.
  const std::exception& e = ERangeError();
  EXPECT_STREQ(e.what(), "Fehler bei Bereichsprüfung");
}

TEST(Laufzeitfehler, ArithmeticOverflowIsReported) {
  const struct {
    const char* what;
    std::function<std::int32_t()> op;
    bool overflows;
  } cases[] = {
      {"max + 1", [] { return CheckedAdd(INT32_MAX, 1); }, true},
      {"min + -1", [] { return CheckedAdd(INT32_MIN, -1); }, true},
      {"max + 0", [] { return CheckedAdd(INT32_MAX, 0); }, false},
      {"min - 1", [] { return CheckedSub(INT32_MIN, 1); }, true},
      {"0 - min", [] { return CheckedSub(0, INT32_MIN); }, true},
      {"-1 - min", [] { return CheckedSub(-1, INT32_MIN); }, false},
      {"46341 * 46341", [] { return CheckedMul(46341, 46341); }, true},
      {"46340 * 46340", [] { return CheckedMul(46340, 46340); }, false},
  };
  for (const auto& c : cases) {
    if (c.overflows) {
      EXPECT_THROW(c.op(), EIntOverflow) << c.what;
    } else {
      EXPECT_NO_THROW(c.op()) << c.what;
    }
  }
}

TEST(Laufzeitfehler, IndexChecksAreInclusive) {
  EXPECT_EQ(CheckedIndex(0, 0, 9), 0);
  EXPECT_EQ(CheckedIndex(9, 0, 9), 9);
  EXPECT_THROW(CheckedIndex(-1, 0, 9), ERangeError);
  EXPECT_THROW(CheckedIndex(10, 0, 9), ERangeError);
}

}  // namespace
}  // namespace varudov::test
