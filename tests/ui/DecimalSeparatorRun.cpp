// The distance list of a dig under the regional settings of the environment the program
// starts in, as a player's session hands them over. Run once for each case of the table in
// tests/ui/CMakeLists.txt, which sets the environment and the panel text it must give.
#include <memory>
#include <vector>

#include "core/Zufall.h"
#include "tests/support/MainWindowFixture.h"

namespace varudov::test {
namespace {

// Hides the four chests on the given cells: column, then row, for each.
class ChestsAt : public Zufall {
 public:
  explicit ChestsAt(std::vector<std::int32_t> draws) : draws_(std::move(draws)) {}
  void Randomize() override {}
  std::int32_t Random(std::int32_t) override { return draws_.at(next_++); }

 private:
  std::vector<std::int32_t> draws_;
  std::size_t next_ = 0;
};

class DecimalSeparatorRun : public MainWindowFixture {};

TEST_F(DecimalSeparatorRun, ADigWritesTheDistancesWithTheRegionalSeparator) {
  const QByteArray expected = qgetenv("VARUDOV_EXPECTED_PANEL0");
  ASSERT_FALSE(expected.isEmpty()) << "run from ctest, whose case names the panel text";
  SCOPED_TRACE("LC_ALL=" + qEnvironmentVariable("LC_ALL").toStdString() +
               " LC_NUMERIC=" + qEnvironmentVariable("LC_NUMERIC").toStdString() +
               " LANG=" + qEnvironmentVariable("LANG").toStdString());
  CreateWindowDrawingFrom(
      std::make_unique<ChestsAt>(std::vector<std::int32_t>{0, 0, 2, 3, 7, 1, 9, 9}));
  ChooseLevelAndHide(sf->Level1);
  Click({5, 5});
  EXPECT_EQ(Panel(0).toStdString(), expected.toStdString());
}

}  // namespace
}  // namespace varudov::test
