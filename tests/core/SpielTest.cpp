#include "core/Spiel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "core/Laufzeitfehler.h"
#include "tests/core/RecordingWindow.h"

namespace varudov::test {
namespace {

// A source that hands out a fixed list of draws.
class ScriptedZufall : public Zufall {
 public:
  explicit ScriptedZufall(std::vector<std::int32_t> draws) : draws_(std::move(draws)) {}
  void Randomize() override { ++randomized; }
  std::int32_t Random(std::int32_t) override { return draws_.at(next_++); }
  std::size_t Used() const { return next_; }
  int randomized = 0;

 private:
  std::vector<std::int32_t> draws_;
  std::size_t next_ = 0;
};

struct Cell {
  std::int32_t col, row;
};

class SpielTest : public ::testing::Test {
 protected:
  explicit SpielTest(std::uint32_t seed = 1234) : spiel(fenster, std::make_unique<MtZufall>(seed)) {
    fenster.spiel = &spiel;
    spiel.Start();
  }

  // Chooses a level, hides, then moves the chests to the given cells.
  void NewGame(LevelItem level, const std::vector<Cell>& chests) {
    spiel.LevelClick(level);
    spiel.VersteckenClick();
    for (std::int32_t i = 0; i < 10; ++i)
      for (std::int32_t j = 0; j < 10; ++j) spiel.Feld[i][j] = Leer;
    for (const Cell& c : chests) spiel.Feld[c.col][c.row] = Versteckt;
    fenster.ops.clear();
  }

  void Dig(Cell c, TShiftState shift = ssLeft) {
    spiel.SpielFeldMouseDown(shift, Mitte(c.col), Mitte(c.row));
  }

  int Count(std::int32_t code) const {
    int n = 0;
    for (std::int32_t i = 0; i < 10; ++i)
      for (std::int32_t j = 0; j < 10; ++j) n += spiel.Feld[i][j] == code;
    return n;
  }

  RecordingWindow fenster;
  TSpiel spiel;
};

const std::vector<Cell> kChests{{2, 3}, {7, 1}, {0, 9}, {9, 0}};

TEST_F(SpielTest, StartDisablesBoardAndHidingAndAllowsTenDigs) {
  EXPECT_EQ(spiel.MaxVersuche, 10);
  EXPECT_EQ(spiel.Versuche, 0);
  EXPECT_EQ(spiel.Funde, 0);
  EXPECT_FALSE(spiel.SpielVorbei);
  EXPECT_EQ(Count(Leer), 100);
  EXPECT_FALSE(fenster.boardEnabled);
  EXPECT_FALSE(fenster.versteckenEnabled);
  EXPECT_TRUE(fenster.levelEnabled);
  EXPECT_TRUE(fenster.OfKind(Operation::Caption).empty());
  EXPECT_EQ(std::count(fenster.checked.begin(), fenster.checked.end(), true), 0);
}

TEST(SpielStart, SeedsTheGeneratorOnce) {
  RecordingWindow fenster;
  auto zufall = std::make_unique<ScriptedZufall>(std::vector<std::int32_t>{});
  ScriptedZufall* source = zufall.get();
  TSpiel spiel(fenster, std::move(zufall));
  spiel.Start();
  spiel.LevelClick(Level1);
  EXPECT_EQ(source->randomized, 1);
}

struct LevelCase {
  LevelItem item;
  std::int32_t digs;
  const char* title;
};

TEST_F(SpielTest, LevelClickSetsDigsTitleCheckMarkAndEnablesHiding) {
  const LevelCase cases[] = {
      {Level1, 10, "Varudovadure     10 Versuche"}, {Level2, 9, "Varudovadure     9 Versuche"},
      {Level3, 8, "Varudovadure     8 Versuche"},   {Level4, 7, "Varudovadure     7 Versuche"},
      {Level5, 6, "Varudovadure     6 Versuche"},   {Level6, 5, "Varudovadure     5 Versuche"},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.title);
    fenster.ops.clear();
    spiel.LevelClick(c.item);
    EXPECT_EQ(spiel.MaxVersuche, c.digs);
    EXPECT_EQ(fenster.caption, c.title);
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ(fenster.checked[i], i == static_cast<std::size_t>(c.item));
    EXPECT_TRUE(fenster.versteckenEnabled);
    EXPECT_FALSE(fenster.boardEnabled) << "choosing a level leaves the board as it was";
    ASSERT_EQ(fenster.ops.size(), 3u);
    EXPECT_EQ(fenster.ops[0].kind, Operation::LevelChecked);
    EXPECT_EQ(fenster.ops[1].kind, Operation::Caption);
    EXPECT_EQ(fenster.ops[2].kind, Operation::VersteckenEnabled);
  }
}

TEST_F(SpielTest, LevelClickAfterAGameKeepsTheOldBoardAndTheEnd) {
  NewGame(Level6, kChests);
  for (std::int32_t r = 0; r < 5; ++r) Dig({5, r});
  ASSERT_TRUE(spiel.SpielVorbei);
  const TFeld before = spiel.Feld;
  spiel.LevelClick(Level2);
  EXPECT_EQ(spiel.Feld, before);
  EXPECT_TRUE(spiel.SpielVorbei);
  EXPECT_EQ(spiel.Versuche, 5);
  fenster.ops.clear();
  Dig({1, 1});
  ASSERT_EQ(fenster.ops.size(), 1u);
  EXPECT_EQ(fenster.ops[0].text, "Das Spiel ist schon zu Ende!");
}

TEST_F(SpielTest, HidingPlacesFourChestsAndStartsAGame) {
  spiel.LevelClick(Level3);
  fenster.ops.clear();
  spiel.VersteckenClick();

  EXPECT_EQ(Count(Versteckt), 4);
  EXPECT_EQ(Count(Leer), 96);
  EXPECT_EQ(spiel.Versuche, 0);
  EXPECT_EQ(spiel.Funde, 0);
  EXPECT_FALSE(spiel.SpielVorbei);
  EXPECT_EQ(spiel.MaxVersuche, 8);
  EXPECT_EQ(fenster.caption, "Varudovadure");
  EXPECT_TRUE(fenster.boardEnabled);
  EXPECT_FALSE(fenster.levelEnabled);
  EXPECT_FALSE(fenster.versteckenEnabled);

  // Title first, then a repaint of the emptied board, then the enabled states.
  ASSERT_EQ(fenster.ops.size(), 5u);
  EXPECT_EQ(fenster.ops[0].kind, Operation::Caption);
  EXPECT_EQ(fenster.ops[1].kind, Operation::Repaint);
  EXPECT_EQ(fenster.ops[1].board, TFeld{});
  EXPECT_EQ(fenster.ops[2].kind, Operation::BoardEnabled);
  EXPECT_EQ(fenster.ops[3].kind, Operation::LevelEnabled);
  EXPECT_EQ(fenster.ops[4].kind, Operation::VersteckenEnabled);
  EXPECT_TRUE(fenster.OfKind(Operation::Status0).empty()) << "hiding leaves the panels alone";
}

TEST_F(SpielTest, HidingAgainClearsTheLastGame) {
  NewGame(Level6, kChests);
  for (std::int32_t r = 0; r < 5; ++r) Dig({5, r});
  spiel.VersteckenClick();
  EXPECT_EQ(Count(Versteckt), 4);
  EXPECT_EQ(Count(Leer), 96);
  EXPECT_EQ(spiel.MaxVersuche, 5) << "the last level carries over";
  EXPECT_FALSE(spiel.SpielVorbei);
}

TEST(SpielHiding, DrawsColumnThenRowAndDrawsAgainOnATakenCell) {
  RecordingWindow fenster;
  auto zufall = std::make_unique<ScriptedZufall>(
      std::vector<std::int32_t>{1, 2, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8});
  ScriptedZufall* source = zufall.get();
  TSpiel spiel(fenster, std::move(zufall));
  spiel.Start();
  spiel.LevelClick(Level1);
  spiel.VersteckenClick();
  EXPECT_EQ(spiel.Feld[1][2], Versteckt);
  EXPECT_EQ(spiel.Feld[3][4], Versteckt);
  EXPECT_EQ(spiel.Feld[5][6], Versteckt);
  EXPECT_EQ(spiel.Feld[7][8], Versteckt);
  EXPECT_EQ(source->Used(), 12u);
}

TEST(SpielHiding, ChestsAreSpreadEvenlyOverTheBoard) {
  const std::uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::printf("chest placement seed: %u\n", seed);
  RecordingWindow fenster;
  TSpiel spiel(fenster, std::make_unique<MtZufall>(seed));
  spiel.Start();
  spiel.LevelClick(Level1);
  constexpr int kGames = 20000;
  std::array<int, 100> hits{};
  for (int game = 0; game < kGames; ++game) {
    spiel.VersteckenClick();
    for (std::int32_t i = 0; i < 10; ++i)
      for (std::int32_t j = 0; j < 10; ++j)
        hits[static_cast<std::size_t>(i * 10 + j)] += spiel.Feld[i][j] == Versteckt;
  }
  // 800 expected per cell; the standard deviation is about 28, so 15 % is over 4 sigma.
  const double expected = kGames * 4 / 100.0;
  for (std::size_t cell = 0; cell < hits.size(); ++cell) {
    EXPECT_NEAR(hits[cell], expected, expected * 0.15) << "cell " << cell;
  }
}

TEST_F(SpielTest, TitleCountsTheDigsLeft) {
  const struct {
    std::int32_t left;
    const char* title;
  } cases[] = {
      {10, "Varudovadure     10 Versuche"}, {9, "Varudovadure     9 Versuche"},
      {8, "Varudovadure     8 Versuche"},   {7, "Varudovadure     7 Versuche"},
      {6, "Varudovadure     6 Versuche"},   {5, "Varudovadure     5 Versuche"},
      {4, "Varudovadure     4 Versuche"},   {3, "Varudovadure     3 Versuche"},
      {2, "Varudovadure     2 Versuche"},   {1, "Varudovadure     1 Versuch"},
      {0, "Varudovadure     0 Versuche"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    NewGame(Level1, kChests);
    spiel.MaxVersuche = c.left + 1;  // one dig leaves c.left
    Dig({5, 5});
    const auto captions = fenster.OfKind(Operation::Caption);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front().text, c.title);
  }
}

TEST_F(SpielTest, DigTurnsEmptyIntoMoleAndChestIntoFind) {
  NewGame(Level1, kChests);
  Dig({5, 5});
  EXPECT_EQ(spiel.Feld[5][5], Maulwurf);
  EXPECT_EQ(spiel.Versuche, 1);
  EXPECT_EQ(spiel.Funde, 0);
  Dig({2, 3});
  EXPECT_EQ(spiel.Feld[2][3], Fund);
  EXPECT_EQ(spiel.Versuche, 2);
  EXPECT_EQ(spiel.Funde, 1);

  // Repaint with the new cell, then the title, then the distance list.
  ASSERT_EQ(fenster.ops.size(), 6u);
  EXPECT_EQ(fenster.ops[3].kind, Operation::Repaint);
  EXPECT_EQ(fenster.ops[3].board[2][3], Fund);
  EXPECT_EQ(fenster.ops[4].text, "Varudovadure     8 Versuche");
  EXPECT_EQ(fenster.ops[5].kind, Operation::Status0);
}

TEST_F(SpielTest, PressOnADugCellCostsNothing) {
  NewGame(Level1, kChests);
  Dig({5, 5});
  Dig({2, 3});
  fenster.ops.clear();
  const TFeld before = spiel.Feld;
  Dig({5, 5});
  Dig({2, 3});
  EXPECT_TRUE(fenster.ops.empty());
  EXPECT_EQ(spiel.Versuche, 2);
  EXPECT_EQ(spiel.Feld, before);
}

TEST_F(SpielTest, OnlyAPlainLeftPressDigs) {
  const TShiftState ignored[] = {
      {},
      ssRight,
      ssMiddle,
      ssLeft | ssShift,
      ssLeft | ssCtrl,
      ssLeft | ssAlt,
      ssLeft | ssRight,
      ssLeft | ssMiddle,
      ssLeft | ssDouble,
      ssRight | ssShift,
      TShiftState::FromBits(0x7f),
  };
  NewGame(Level1, kChests);
  for (TShiftState shift : ignored) {
    SCOPED_TRACE(static_cast<int>(shift.Bits()));
    Dig({5, 5}, shift);
    Dig({2, 3}, shift);
    EXPECT_TRUE(fenster.ops.empty());
    EXPECT_EQ(spiel.Versuche, 0);
    EXPECT_EQ(Count(Leer), 96);
  }
}

TEST_F(SpielTest, EveryPressAfterTheEndOnlySaysSo) {
  NewGame(Level6, kChests);
  for (std::int32_t r = 0; r < 5; ++r) Dig({5, r});
  ASSERT_TRUE(spiel.SpielVorbei);
  const TFeld before = spiel.Feld;
  const std::string caption = fenster.caption;
  const TShiftState presses[] = {ssLeft,           ssRight,         ssMiddle,
                                 ssLeft | ssShift, ssLeft | ssCtrl, ssRight | ssAlt,
                                 ssLeft | ssDouble};
  for (TShiftState shift : presses) {
    for (Cell c : {Cell{5, 0}, Cell{6, 6}, Cell{2, 3}}) {
      fenster.ops.clear();
      Dig(c, shift);
      ASSERT_EQ(fenster.ops.size(), 1u);
      EXPECT_EQ(fenster.ops[0].kind, Operation::Message);
      EXPECT_EQ(fenster.ops[0].text, "Das Spiel ist schon zu Ende!");
      EXPECT_EQ(fenster.ops[0].dlgType, mtError);
      EXPECT_EQ(fenster.ops[0].buttons, TMsgDlgButtons(mbOK));
    }
  }
  EXPECT_EQ(spiel.Feld, before);
  EXPECT_EQ(spiel.Versuche, 5);
  EXPECT_EQ(fenster.caption, caption);
}

TEST_F(SpielTest, DistanceListOfTheExample) {
  for (const char* separator : {",", "."}) {
    SCOPED_TRACE(separator);
    NewGame(Level1, {{2, 3}, {7, 1}});
    spiel.SetDecimalSeparator(separator);
    Dig({5, 5});
    const std::string s = separator;
    EXPECT_EQ(fenster.status0, " Entfernungen: (3" + s + "61)  (4" + s + "47)  ");
  }
}

TEST_F(SpielTest, DistanceListFollowsTheColumnScanNotTheDistance) {
  // Column 1 before column 6 although the chest in column 6 is nearer; within a column the
  // rows go downwards.
  NewGame(Level1, {{6, 5}, {1, 0}, {1, 9}, {6, 0}});
  spiel.SetDecimalSeparator(",");
  Dig({5, 5});
  EXPECT_EQ(fenster.status0, " Entfernungen: (6,40)  (5,66)  (5,10)  (1,00)  ");
}

TEST_F(SpielTest, DistanceListIsBareOnceNoChestIsHidden) {
  NewGame(Level1, kChests);
  Dig({2, 3});
  Dig({7, 1});
  Dig({0, 9});
  fenster.ops.clear();
  Dig({9, 0});
  const auto status = fenster.OfKind(Operation::Status0);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].text, " Entfernungen: ");
  // ... and it is written before the win message opens.
  const auto firstStatus =
      std::find_if(fenster.ops.begin(), fenster.ops.end(),
                   [](const Operation& op) { return op.kind == Operation::Status0; });
  const auto firstMessage =
      std::find_if(fenster.ops.begin(), fenster.ops.end(),
                   [](const Operation& op) { return op.kind == Operation::Message; });
  EXPECT_LT(firstStatus, firstMessage);
}

TEST_F(SpielTest, LargestDistanceIsBetweenOppositeCorners) {
  NewGame(Level1, {{9, 9}});
  spiel.SetDecimalSeparator(",");
  Dig({0, 0});
  EXPECT_EQ(fenster.status0, " Entfernungen: (12,73)  ");
  NewGame(Level1, {{0, 5}});
  spiel.SetDecimalSeparator(",");
  Dig({5, 5});
  EXPECT_EQ(fenster.status0, " Entfernungen: (5,00)  ");
}

TEST_F(SpielTest, WinOnTheLastAllowedDig) {
  NewGame(Level6, kChests);
  Dig({5, 5});
  Dig({2, 3});
  Dig({7, 1});
  Dig({0, 9});
  fenster.ops.clear();
  Dig({9, 0});

  ASSERT_EQ(fenster.ops.size(), 7u);
  EXPECT_EQ(fenster.ops[0].kind, Operation::Repaint);
  EXPECT_EQ(fenster.ops[1].text, "Varudovadure     0 Versuche");
  EXPECT_EQ(fenster.ops[2].text, " Entfernungen: ");
  EXPECT_EQ(fenster.ops[3].kind, Operation::Message);
  EXPECT_EQ(fenster.ops[3].text, "Du bist ein guter Quinseljäger!\rDu brauchtest nur 5 Versuche!");
  EXPECT_EQ(fenster.ops[3].dlgType, mtInformation);
  EXPECT_EQ(fenster.ops[3].buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(fenster.ops[4].kind, Operation::Caption);
  EXPECT_EQ(fenster.ops[4].text, "Varudovadure war erfolgreich!");
  EXPECT_EQ(fenster.ops[5].kind, Operation::LevelEnabled);
  EXPECT_TRUE(fenster.ops[5].flag);
  EXPECT_EQ(fenster.ops[6].kind, Operation::VersteckenEnabled);
  EXPECT_TRUE(fenster.ops[6].flag);
  EXPECT_TRUE(spiel.SpielVorbei);
  EXPECT_TRUE(fenster.boardEnabled);
  EXPECT_EQ(Count(Fund), 4);
  EXPECT_EQ(Count(Maulwurf), 1);
}

TEST_F(SpielTest, FastestWinCountsFourDigs) {
  NewGame(Level1, kChests);
  for (Cell c : kChests) Dig(c);
  const auto messages = fenster.OfKind(Operation::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Du bist ein guter Quinseljäger!\rDu brauchtest nur 4 Versuche!");
  EXPECT_EQ(fenster.caption, "Varudovadure war erfolgreich!");
}

TEST_F(SpielTest, LossShowsTheMessageThenRevealsTheChests) {
  NewGame(Level6, kChests);
  Dig({2, 3});  // one chest found
  Dig({5, 5});
  Dig({5, 6});
  Dig({5, 7});
  fenster.ops.clear();
  Dig({5, 8});

  ASSERT_EQ(fenster.ops.size(), 7u);
  EXPECT_EQ(fenster.ops[1].text, "Varudovadure     0 Versuche");
  const Operation& message = fenster.ops[3];
  EXPECT_EQ(message.kind, Operation::Message);
  EXPECT_EQ(message.text, "Du bist ein VERSAGER!");
  EXPECT_EQ(message.dlgType, mtInformation);
  EXPECT_EQ(message.buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(message.board[7][1], Versteckt) << "the chests are still hidden while it is open";
  EXPECT_EQ(fenster.ops[4].kind, Operation::Repaint);
  EXPECT_EQ(fenster.ops[4].board[7][1], Fund);
  EXPECT_EQ(fenster.ops[4].board[0][9], Fund);
  EXPECT_EQ(fenster.ops[4].board[9][0], Fund);
  EXPECT_EQ(fenster.ops[5].kind, Operation::LevelEnabled);
  EXPECT_EQ(fenster.ops[6].kind, Operation::VersteckenEnabled);

  EXPECT_EQ(fenster.caption, "Varudovadure     0 Versuche");
  EXPECT_EQ(Count(Fund), 4);
  EXPECT_EQ(Count(Versteckt), 0);
  EXPECT_EQ(spiel.Funde, 1) << "shown chests do not count as found";
  EXPECT_TRUE(spiel.SpielVorbei);
  EXPECT_EQ(fenster.status0.rfind(" Entfernungen: (", 0), 0u) << "the last list stays";

  // Hover over a shown chest after the loss: no chest is hidden any more.
  EXPECT_EQ(spiel.Entfernungen(7, 1), " Entfernungen: ");
}

// The rules that hold from hiding on; maxAtHide is the level's digs when the game began
// (a level chosen after the end may lower MaxVersuche below the finished game's digs).
void ExpectInvariants(const TSpiel& spiel, std::int32_t maxAtHide) {
  int leer = 0, maulwurf = 0, versteckt = 0, fund = 0;
  for (std::int32_t i = 0; i < 10; ++i) {
    for (std::int32_t j = 0; j < 10; ++j) {
      switch (spiel.Feld[i][j]) {
        case Leer:
          ++leer;
          break;
        case Maulwurf:
          ++maulwurf;
          break;
        case Versteckt:
          ++versteckt;
          break;
        case Fund:
          ++fund;
          break;
        default:
          ADD_FAILURE() << "cell " << i << "," << j << " holds " << spiel.Feld[i][j];
      }
    }
  }
  ASSERT_EQ(versteckt + fund, 4);
  ASSERT_LE(spiel.Versuche, maxAtHide);
  if (!spiel.SpielVorbei) {
    ASSERT_EQ(spiel.MaxVersuche, maxAtHide);
  }
  ASSERT_LE(spiel.Funde, 4);
  const bool lost = spiel.SpielVorbei && spiel.Funde < 4;
  if (lost) {
    ASSERT_EQ(versteckt, 0);
    ASSERT_EQ(spiel.Versuche, maxAtHide);
  } else {
    ASSERT_EQ(spiel.Funde, fund);
  }
  ASSERT_EQ(spiel.Versuche, maulwurf + spiel.Funde);
  if (!spiel.SpielVorbei) {
    ASSERT_LT(spiel.Funde, 4);
  }
}

TEST(SpielRandomPlay, InvariantsHoldAfterEveryOperation) {
  const std::uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::printf("random play seed: %u\n", seed);
  std::mt19937 player(seed);
  RecordingWindow fenster;
  TSpiel spiel(fenster, std::make_unique<MtZufall>(seed));
  spiel.Start();
  spiel.LevelClick(Level1);
  spiel.VersteckenClick();
  std::int32_t maxAtHide = spiel.MaxVersuche;
  int games = 1;
  for (int step = 0; step < 20000; ++step) {
    const int choice = std::uniform_int_distribution<int>(0, 19)(player);
    if (choice == 0 && fenster.levelEnabled) {
      spiel.LevelClick(static_cast<LevelItem>(std::uniform_int_distribution<int>(0, 5)(player)));
    } else if (choice == 1 && fenster.versteckenEnabled) {
      spiel.VersteckenClick();
      maxAtHide = spiel.MaxVersuche;
      ++games;
    } else if (fenster.boardEnabled) {
      const auto shift = std::uniform_int_distribution<int>(0, 3)(player) == 0
                             ? TShiftState::FromBits(static_cast<std::uint8_t>(player()))
                             : TShiftState(ssLeft);
      spiel.SpielFeldMouseDown(shift, std::uniform_int_distribution<std::int32_t>(0, 308)(player),
                               std::uniform_int_distribution<std::int32_t>(0, 308)(player));
    }
    ExpectInvariants(spiel, maxAtHide);
    if (::testing::Test::HasFatalFailure()) FAIL() << "at step " << step;
    // While a game runs, neither the level menu nor hiding is open.
    if (!spiel.SpielVorbei) {
      ASSERT_FALSE(fenster.levelEnabled);
      ASSERT_FALSE(fenster.versteckenEnabled);
    }
  }
  EXPECT_GT(games, 100);
}

TEST_F(SpielTest, IndexOutsideTheBoardFailsWithItsText) {
  for (auto [col, row] : {std::pair{10, 0}, {0, 10}, {-1, 0}, {0, -1}, {INT_MIN, INT_MAX}}) {
    try {
      (void)spiel.Feld[col][row];
      ADD_FAILURE() << "no error for " << col << "," << row;
    } catch (const ERangeError& e) {
      EXPECT_STREQ(e.what(), "Fehler bei Bereichsprüfung");
    }
  }
}

// A window whose board maps every press outside the cells.
class OffBoardWindow : public RecordingWindow {
 public:
  void MouseToCell(std::int32_t, std::int32_t, std::int32_t& col, std::int32_t& row) override {
    col = row = -1;
  }
};

TEST(SpielErrors, DigOutsideTheBoardChangesNothing) {
  OffBoardWindow fenster;
  TSpiel spiel(fenster, std::make_unique<MtZufall>(7u));
  spiel.Start();
  spiel.LevelClick(Level1);
  spiel.VersteckenClick();
  const TFeld before = spiel.Feld;
  fenster.ops.clear();
  EXPECT_THROW(spiel.SpielFeldMouseDown(ssLeft, 400, 400), ERangeError);
  EXPECT_EQ(spiel.Versuche, 0);
  EXPECT_EQ(spiel.Funde, 0);
  EXPECT_EQ(spiel.Feld, before);
  EXPECT_TRUE(fenster.ops.empty());
}

TEST_F(SpielTest, CounterOverflowFailsWithItsText) {
  NewGame(Level1, kChests);
  spiel.Versuche = INT32_MAX;
  try {
    Dig({5, 5});
    FAIL() << "no overflow reported";
  } catch (const EIntOverflow& e) {
    EXPECT_STREQ(e.what(), "Integerüberlauf");
  }
  EXPECT_EQ(spiel.Feld[5][5], Leer) << "the dig stopped before the cell changed";

  EXPECT_THROW(spiel.ZeigeEntfernungen(INT32_MIN, 0), EIntOverflow);
}

TEST(SpielBoardTest, ImSpielFeldIsTrueOnlyForColumnsAndRowsZeroToNine) {
  const struct {
    std::int32_t col, row;
    bool inside;
  } cases[] = {{0, 0, true},          {9, 9, true},         {9, 0, true},   {-1, 0, false},
               {0, -1, false},        {10, 5, false},       {5, 10, false}, {-1, -1, false},
               {INT32_MIN, 0, false}, {0, INT32_MAX, false}};
  for (const auto& c : cases) EXPECT_EQ(TSpiel::ImSpielFeld(c.col, c.row), c.inside);
}

}  // namespace
}  // namespace varudov::test
