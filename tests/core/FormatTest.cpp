#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "core/Spiel.h"

namespace varudov::test {
namespace {

TEST(FormatFixed2, TwoDecimalsRoundedWithTheGivenSeparator) {
  const struct {
    double value;
    const char* separator;
    const char* text;
  } cases[] = {
      {std::sqrt(13.0), ",", "3,61"},
      {std::sqrt(13.0), ".", "3.61"},
      {std::sqrt(20.0), ",", "4,47"},
      {std::sqrt(162.0), ",", "12,73"},
      {5.0, ",", "5,00"},
      {1.0, ".", "1.00"},
      {0.25, ",", "0,25"},  // at least one digit before the separator
      {0.004, ",", "0,00"},
      {0.996, ",", "1,00"},              // rounds up into the next whole number
      {1234567.891, ".", "1234567.89"},  // no grouping
      {std::sqrt(2.0), "\xD9\xAB",
       "1\xD9\xAB"
       "41"},  // a separator of more than one byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed2(c.value, c.separator), c.text) << c.value;
  }
}

TEST(FormatFixed2, IgnoresTheCLocale) {
  // Whatever the process locale says, the separator is the one handed in.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  for (const char* name : {"de_DE.UTF-8", "de_DE", "C.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      EXPECT_EQ(FormatFixed2(3.605, "."), "3.60") << name;
      EXPECT_EQ(FormatFixed2(3.615, ","), "3,62") << name;
    }
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace varudov::test
