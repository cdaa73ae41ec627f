#include "core/Spiel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "core/Laufzeitfehler.h"
#include "tests/core/BoardCensus.h"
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

// A seeded source that hands out queued draws first.
class QueuedZufall : public Zufall {
 public:
  explicit QueuedZufall(std::uint32_t seed) : seeded_(seed) {}
  void Randomize() override { seeded_.Randomize(); }
  std::int32_t Random(std::int32_t range) override {
    if (queued_.empty()) return seeded_.Random(range);
    const std::int32_t draw = queued_.front();
    queued_.erase(queued_.begin());
    return draw;
  }
  void Queue(std::int32_t draw) { queued_.push_back(draw); }

 private:
  MtZufall seeded_;
  std::vector<std::int32_t> queued_;
};

struct Cell {
  std::int32_t col, row;
};

class SpielTest : public ::testing::Test {
 protected:
  explicit SpielTest(std::uint32_t seed = 1234)
      : zufall(new QueuedZufall(seed)), spiel(fenster, std::unique_ptr<Zufall>(zufall)) {
    fenster.spiel = &spiel;
    spiel.Start();
  }

  // Chooses a level and hides the four chests on the given cells.
  void NewGame(LevelItem level, const std::vector<Cell>& chests) {
    ASSERT_EQ(chests.size(), 4u);
    for (const Cell& c : chests) {
      zufall->Queue(c.col);
      zufall->Queue(c.row);
    }
    spiel.LevelClick(level);
    spiel.VersteckenClick();
    fenster.ops.clear();
  }

  void Dig(Cell c, TShiftState shift = ssLeft) {
    spiel.SpielFeldMouseDown(shift, Mitte(c.col), Mitte(c.row));
  }

  int Count(std::int32_t code) const {
    int n = 0;
    for (std::int32_t i = 0; i < 10; ++i)
      for (std::int32_t j = 0; j < 10; ++j) n += Feld()[i][j] == code;
    return n;
  }

  const SpielStand& Stand() const { return spiel.Stand(); }
  const TFeld& Feld() const { return spiel.Stand().Feld; }

  RecordingWindow fenster;
  QueuedZufall* zufall;  // owned by the game
  TSpiel spiel;
};

const std::vector<Cell> kChests{{2, 3}, {7, 1}, {0, 9}, {9, 0}};

TEST_F(SpielTest, StartDisablesBoardAndHidingAndAllowsTenDigs) {
  EXPECT_EQ(spiel.Stand().MaxVersuche, 10);
  EXPECT_EQ(spiel.Stand().Versuche, 0);
  EXPECT_EQ(spiel.Stand().Funde, 0);
  EXPECT_FALSE(spiel.Stand().SpielVorbei);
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
    EXPECT_EQ(spiel.Stand().MaxVersuche, c.digs);
    EXPECT_EQ(fenster.caption, c.title);
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ(fenster.checked[i], i == static_cast<std::size_t>(c.item));
    EXPECT_TRUE(fenster.versteckenEnabled);
    EXPECT_FALSE(fenster.boardEnabled) << "choosing a level leaves the board as it was";
    // Nothing else: no repaint, no panel, no other enabled state.
    EXPECT_EQ(fenster.Kinds(), (std::multiset{Operation::LevelChecked, Operation::Caption,
                                              Operation::VersteckenEnabled}));
  }
}

TEST_F(SpielTest, LevelClickAfterAGameKeepsTheOldBoardAndTheEnd) {
  NewGame(Level6, kChests);
  for (std::int32_t r = 0; r < 5; ++r) Dig({5, r});
  ASSERT_TRUE(spiel.Stand().SpielVorbei);
  const TFeld before = spiel.Stand().Feld;
  spiel.LevelClick(Level2);
  EXPECT_EQ(spiel.Stand().Feld, before);
  EXPECT_TRUE(spiel.Stand().SpielVorbei);
  EXPECT_EQ(spiel.Stand().Versuche, 5);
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
  EXPECT_EQ(spiel.Stand().Versuche, 0);
  EXPECT_EQ(spiel.Stand().Funde, 0);
  EXPECT_FALSE(spiel.Stand().SpielVorbei);
  EXPECT_EQ(spiel.Stand().MaxVersuche, 8);
  EXPECT_EQ(fenster.caption, "Varudovadure");
  EXPECT_TRUE(fenster.boardEnabled);
  EXPECT_FALSE(fenster.levelEnabled);
  EXPECT_FALSE(fenster.versteckenEnabled);

  // One repaint, the title and the enabled states; the panels are left alone.
  EXPECT_EQ(fenster.Kinds(),
            (std::multiset{Operation::Caption, Operation::Repaint, Operation::BoardEnabled,
                           Operation::LevelEnabled, Operation::VersteckenEnabled}));
}

TEST_F(SpielTest, HidingAgainClearsTheLastGame) {
  NewGame(Level6, kChests);
  for (std::int32_t r = 0; r < 5; ++r) Dig({5, r});
  fenster.ops.clear();
  spiel.VersteckenClick();
  const auto repaints = fenster.OfKind(Operation::Repaint);
  ASSERT_EQ(repaints.size(), 1u);
  const BoardCensus shown(repaints[0].board);
  EXPECT_EQ(shown.maulwurf + shown.fund, 0) << "the repaint shows none of the last game";
  EXPECT_EQ(Count(Versteckt), 4);
  EXPECT_EQ(Count(Leer), 96);
  EXPECT_EQ(spiel.Stand().MaxVersuche, 5) << "the last level carries over";
  EXPECT_FALSE(spiel.Stand().SpielVorbei);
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
  EXPECT_EQ(spiel.Stand().Feld[1][2], Versteckt);
  EXPECT_EQ(spiel.Stand().Feld[3][4], Versteckt);
  EXPECT_EQ(spiel.Stand().Feld[5][6], Versteckt);
  EXPECT_EQ(spiel.Stand().Feld[7][8], Versteckt);
  EXPECT_EQ(source->Used(), 12u);
}

TEST(SpielHiding, ChestsAreSpreadEvenlyOverTheBoard) {
  // A fixed seed: the subject is the hiding loop, not the generator, and a failure reruns.
  constexpr std::uint32_t kSeed = 20240611;
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  ::testing::Test::RecordProperty("seed", std::to_string(kSeed));
  RecordingWindow fenster;
  TSpiel spiel(fenster, std::make_unique<MtZufall>(kSeed));
  spiel.Start();
  spiel.LevelClick(Level1);
  constexpr int kGames = 20000;
  std::array<int, 100> hits{};
  for (int game = 0; game < kGames; ++game) {
    spiel.VersteckenClick();
    for (std::int32_t i = 0; i < 10; ++i)
      for (std::int32_t j = 0; j < 10; ++j)
        hits[static_cast<std::size_t>(i * 10 + j)] += spiel.Stand().Feld[i][j] == Versteckt;
  }
  // Pearson's chi-square over all 100 cells, 99 degrees of freedom: even with another seed,
  // an even spread exceeds 200 with a chance of about 1e-8. A cell that never gets a chest
  // (a draw of 0..8) alone adds 800.
  const double expected = kGames * 4 / 100.0;
  double chiSquare = 0;
  for (int count : hits) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, 200.0);
}

TEST_F(SpielTest, TitleCountsTheDigsLeft) {
  // Ten misses in a game of ten digs; the last one loses it.
  const char* titles[] = {
      "Varudovadure     9 Versuche", "Varudovadure     8 Versuche", "Varudovadure     7 Versuche",
      "Varudovadure     6 Versuche", "Varudovadure     5 Versuche", "Varudovadure     4 Versuche",
      "Varudovadure     3 Versuche", "Varudovadure     2 Versuche", "Varudovadure     1 Versuch",
      "Varudovadure     0 Versuche",
  };
  NewGame(Level1, kChests);
  std::int32_t row = 0;
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    fenster.ops.clear();
    Dig({5, row++});
    const auto captions = fenster.OfKind(Operation::Caption);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions.front().text, title);
    EXPECT_EQ(spiel.Titel(), title);
  }
}

TEST_F(SpielTest, DigTurnsEmptyIntoMoleAndChestIntoFind) {
  NewGame(Level1, kChests);
  Dig({5, 5});
  EXPECT_EQ(spiel.Stand().Feld[5][5], Maulwurf);
  EXPECT_EQ(spiel.Stand().Versuche, 1);
  EXPECT_EQ(spiel.Stand().Funde, 0);
  fenster.ops.clear();
  Dig({2, 3});
  EXPECT_EQ(spiel.Stand().Feld[2][3], Fund);
  EXPECT_EQ(spiel.Stand().Versuche, 2);
  EXPECT_EQ(spiel.Stand().Funde, 1);

  // A repaint that shows the new cell, the title and the distance list, once each.
  EXPECT_EQ(fenster.Kinds(),
            (std::multiset{Operation::Repaint, Operation::Caption, Operation::Status0}));
  EXPECT_TRUE(fenster.Find(RepaintShowing(2, 3, Fund)).has_value());
  EXPECT_EQ(fenster.caption, "Varudovadure     8 Versuche");
}

TEST_F(SpielTest, PressOnADugCellCostsNothing) {
  NewGame(Level1, kChests);
  Dig({5, 5});
  Dig({2, 3});
  fenster.ops.clear();
  const TFeld before = spiel.Stand().Feld;
  Dig({5, 5});
  Dig({2, 3});
  EXPECT_TRUE(fenster.ops.empty());
  EXPECT_EQ(spiel.Stand().Versuche, 2);
  EXPECT_EQ(spiel.Stand().Feld, before);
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
    EXPECT_EQ(spiel.Stand().Versuche, 0);
    EXPECT_EQ(Count(Leer), 96);
  }
}

TEST_F(SpielTest, EveryPressAfterTheEndOnlySaysSo) {
  NewGame(Level6, kChests);
  for (std::int32_t r = 0; r < 5; ++r) Dig({5, r});
  ASSERT_TRUE(spiel.Stand().SpielVorbei);
  const TFeld before = spiel.Stand().Feld;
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
  EXPECT_EQ(spiel.Stand().Feld, before);
  EXPECT_EQ(spiel.Stand().Versuche, 5);
  EXPECT_EQ(fenster.caption, caption);
}

TEST_F(SpielTest, DistanceListOfTheExample) {
  for (const char* separator : {",", "."}) {
    SCOPED_TRACE(separator);
    // Two of the four chests found first, so two stay hidden.
    NewGame(Level1, {{2, 3}, {7, 1}, {0, 0}, {9, 9}});
    Dig({0, 0});
    Dig({9, 9});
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
  EXPECT_TRUE(fenster.Before(OpText(Operation::Status0, " Entfernungen: "), Op(Operation::Message)))
      << "the list is written before the win message opens";
}

TEST_F(SpielTest, LargestDistanceIsBetweenOppositeCorners) {
  // Three chests found first, so one stays hidden.
  const std::vector<Cell> found{{1, 1}, {2, 2}, {3, 3}};
  spiel.SetDecimalSeparator(",");
  NewGame(Level1, {{9, 9}, found[0], found[1], found[2]});
  for (Cell c : found) Dig(c);
  Dig({0, 0});
  EXPECT_EQ(fenster.status0, " Entfernungen: (12,73)  ");
  NewGame(Level1, {{0, 5}, found[0], found[1], found[2]});
  for (Cell c : found) Dig(c);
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

  const auto messages = fenster.OfKind(Operation::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Du bist ein guter Quinseljäger!\rDu brauchtest nur 5 Versuche!");
  EXPECT_EQ(messages[0].dlgType, mtInformation);
  EXPECT_EQ(messages[0].buttons, TMsgDlgButtons(mbOK));
  // While the box is open the board shows the last chest, the title the digs left.
  const Step message = Op(Operation::Message);
  EXPECT_TRUE(fenster.Before(RepaintShowing(9, 0, Fund), message));
  EXPECT_TRUE(fenster.Before(OpText(Operation::Caption, "Varudovadure     0 Versuche"), message));
  // Once it is closed, the title of the win and the commands for the next game.
  EXPECT_TRUE(fenster.Before(message, OpText(Operation::Caption, "Varudovadure war erfolgreich!")));
  EXPECT_TRUE(fenster.Before(message, OpFlag(Operation::LevelEnabled, true)));
  EXPECT_TRUE(fenster.Before(message, OpFlag(Operation::VersteckenEnabled, true)));
  EXPECT_EQ(fenster.OfKind(Operation::Repaint).size(), 1u) << "a win shows no chests";
  EXPECT_EQ(fenster.caption, "Varudovadure war erfolgreich!");
  EXPECT_TRUE(fenster.levelEnabled);
  EXPECT_TRUE(fenster.versteckenEnabled);
  EXPECT_TRUE(spiel.Stand().SpielVorbei);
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

  const auto messages = fenster.OfKind(Operation::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Du bist ein VERSAGER!");
  EXPECT_EQ(messages[0].dlgType, mtInformation);
  EXPECT_EQ(messages[0].buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(messages[0].board[7][1], Versteckt) << "the chests are still hidden while it is open";
  const Step message = Op(Operation::Message);
  EXPECT_TRUE(fenster.Before(RepaintShowing(5, 8, Maulwurf), message));
  EXPECT_TRUE(fenster.Before(OpText(Operation::Caption, "Varudovadure     0 Versuche"), message));
  // Once it is closed, the chests not found appear and the commands open again.
  for (Cell c : {Cell{7, 1}, Cell{0, 9}, Cell{9, 0}}) {
    EXPECT_TRUE(fenster.Before(message, RepaintShowing(c.col, c.row, Fund)));
  }
  EXPECT_TRUE(fenster.Before(message, OpFlag(Operation::LevelEnabled, true)));
  EXPECT_TRUE(fenster.Before(message, OpFlag(Operation::VersteckenEnabled, true)));
  EXPECT_TRUE(fenster.levelEnabled);
  EXPECT_TRUE(fenster.versteckenEnabled);

  EXPECT_EQ(fenster.OfKind(Operation::Caption).size(), 1u) << "the title stays as the dig wrote it";
  EXPECT_EQ(fenster.caption, "Varudovadure     0 Versuche");
  EXPECT_EQ(Count(Fund), 4);
  EXPECT_EQ(Count(Versteckt), 0);
  EXPECT_EQ(spiel.Stand().Funde, 1) << "shown chests do not count as found";
  EXPECT_TRUE(spiel.Stand().SpielVorbei);
  EXPECT_EQ(fenster.status0.rfind(" Entfernungen: (", 0), 0u) << "the last list stays";

  // Hover over a shown chest after the loss: no chest is hidden any more.
  EXPECT_EQ(spiel.Entfernungen(7, 1), " Entfernungen: ");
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
  std::int32_t maxAtHide = spiel.Stand().MaxVersuche;
  int games = 1;
  for (int step = 0; step < 20000; ++step) {
    const int choice = std::uniform_int_distribution<int>(0, 19)(player);
    if (choice == 0 && fenster.levelEnabled) {
      spiel.LevelClick(static_cast<LevelItem>(std::uniform_int_distribution<int>(0, 5)(player)));
    } else if (choice == 1 && fenster.versteckenEnabled) {
      spiel.VersteckenClick();
      maxAtHide = spiel.Stand().MaxVersuche;
      ++games;
    } else if (fenster.boardEnabled) {
      const auto shift = std::uniform_int_distribution<int>(0, 3)(player) == 0
                             ? TShiftState::FromBits(static_cast<std::uint8_t>(player()))
                             : TShiftState(ssLeft);
      spiel.SpielFeldMouseDown(shift, std::uniform_int_distribution<std::int32_t>(0, 308)(player),
                               std::uniform_int_distribution<std::int32_t>(0, 308)(player));
    }
    ASSERT_EQ(BrokenRuleOfAGame(spiel.Stand(), maxAtHide), "") << "at step " << step;
    // Between operations, a game with all four chests found is over.
    if (!spiel.Stand().SpielVorbei) {
      ASSERT_LT(spiel.Stand().Funde, Truhen) << "at step " << step;
    }
    // While a game runs, neither the level menu nor hiding is open.
    if (!spiel.Stand().SpielVorbei) {
      ASSERT_FALSE(fenster.levelEnabled);
      ASSERT_FALSE(fenster.versteckenEnabled);
    }
  }
  EXPECT_GT(games, 100);
}

TEST_F(SpielTest, IndexOutsideTheBoardFailsWithItsText) {
  for (auto [col, row] : {std::pair{10, 0}, {0, 10}, {-1, 0}, {0, -1}, {INT_MIN, INT_MAX}}) {
    try {
      (void)spiel.Stand().Feld[col][row];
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
  const TFeld before = spiel.Stand().Feld;
  fenster.ops.clear();
  EXPECT_THROW(spiel.SpielFeldMouseDown(ssLeft, 400, 400), ERangeError);
  EXPECT_EQ(spiel.Stand().Versuche, 0);
  EXPECT_EQ(spiel.Stand().Funde, 0);
  EXPECT_EQ(spiel.Stand().Feld, before);
  EXPECT_TRUE(fenster.ops.empty());
}

TEST(SpielErrors, CounterOverflowFailsWithItsText) {
  // A game whose dig counter stands at its limit, which no play reaches.
  SpielStand stand;
  stand.Feld[2][3] = Versteckt;
  stand.Versuche = INT32_MAX;
  stand.MaxVersuche = 10;
  RecordingWindow fenster;
  TSpiel spiel(fenster, nullptr, stand);
  try {
    spiel.SpielFeldMouseDown(ssLeft, Mitte(5), Mitte(5));
    FAIL() << "no overflow reported";
  } catch (const EIntOverflow& e) {
    EXPECT_STREQ(e.what(), "Integerüberlauf");
  }
  EXPECT_EQ(spiel.Stand(), stand) << "the dig stopped before the cell changed";

  EXPECT_THROW(spiel.ZeigeEntfernungen(INT32_MIN, 0), EIntOverflow);
}

// The pointer readouts, on a game with a mole at (5,5), a found chest at (2,3), chests hidden
// at (7,1), (0,9) and (9,0) and nothing at (4,4).
class SpielReadoutTest : public SpielTest {
 protected:
  void SetUp() override {
    NewGame(Level1, kChests);
    Dig({5, 5});
    Dig({2, 3});
    fenster.ops.clear();
  }
  void Hover(std::int32_t x, std::int32_t y) { spiel.SpielFeldMouseMove(x, y); }
};

constexpr const char* kNoPanel0 = nullptr;  // panel 0 is not written

TEST_F(SpielReadoutTest, HoverWritesTheCellAndOffTheBoardWarns) {
  const struct {
    const char* what;
    std::int32_t x, y;
    const char* panel0;
    const char* panel1;
    bool warns;
  } cases[] = {
      {"Leer", Mitte(4), Mitte(4), " Entfernungen:", " Koordinaten: (4,4)", false},
      {"Versteckt", Mitte(7), Mitte(1), " Entfernungen:", " Koordinaten: (7,1)", false},
      {"Maulwurf", Mitte(5), Mitte(5), " Entfernungen: (6.40)  (4.47)  (6.40)  ",
       " Koordinaten: (5,5)", false},
      {"Fund", Mitte(2), Mitte(3), " Entfernungen: (6.32)  (5.39)  (7.62)  ", " Koordinaten: (2,3)",
       false},
      {"column first", Mitte(7), Mitte(2), " Entfernungen:", " Koordinaten: (7,2)", false},
      {"the line after a cell", 4 * 31 + 30, 5 * 31 + 30, " Entfernungen:", " Koordinaten: (4,5)",
       false},
      {"last pixel inside", 308, 308, " Entfernungen:", " Koordinaten: (9,9)", false},
      {"first frame pixel right", 309, Mitte(1), " Entfernungen:", " Koordinaten: (9,1)", false},
      {"first frame pixel bottom", Mitte(1), 309, " Entfernungen:", " Koordinaten: (1,9)", false},
      {"first frame pixel left", -1, Mitte(1), kNoPanel0, " Koordinaten: ", true},
      {"second frame pixel left", -2, Mitte(1), kNoPanel0, " Koordinaten: ", true},
      {"first frame pixel top", Mitte(1), -1, kNoPanel0, " Koordinaten: ", true},
      {"beyond the right frame pixel", 310, Mitte(1), kNoPanel0, " Koordinaten: ", true},
      {"beyond the bottom frame pixel", Mitte(1), 310, kNoPanel0, " Koordinaten: ", true},
      {"far left", -30, 100, kNoPanel0, " Koordinaten: ", true},
      {"far right below", 400, 400, kNoPanel0, " Koordinaten: ", true},
  };
  const SpielStand before = spiel.Stand();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fenster.ops.clear();
    Hover(c.x, c.y);
    const auto panel0 = fenster.OfKind(Operation::Status0);
    const auto panel1 = fenster.OfKind(Operation::Status1);
    const auto messages = fenster.OfKind(Operation::Message);
    ASSERT_EQ(panel0.size(), c.panel0 ? 1u : 0u);
    if (c.panel0) {
      EXPECT_EQ(panel0[0].text, c.panel0);
    }
    ASSERT_EQ(panel1.size(), 1u);
    EXPECT_EQ(panel1[0].text, c.panel1);
    ASSERT_EQ(messages.size(), c.warns ? 1u : 0u);
    EXPECT_EQ(fenster.ops.size(), panel0.size() + panel1.size() + messages.size());
    if (c.warns) {
      EXPECT_EQ(messages[0].text, "Was willst Du außerhalb des Spielfeldes?!");
      EXPECT_EQ(messages[0].dlgType, mtError);
      EXPECT_EQ(messages[0].buttons, TMsgDlgButtons(mbRetry));
      // The box opens over the blanked coordinates.
      EXPECT_TRUE(fenster.Before(Op(Operation::Status1), Op(Operation::Message)));
    }
  }
  EXPECT_EQ(spiel.Stand(), before) << "the readout changes no game state";
}

TEST_F(SpielReadoutTest, HoverOverTheCellJustDugRepeatsTheDigsList) {
  Dig({6, 6});
  const std::string written = fenster.status0;
  Hover(Mitte(4), Mitte(4));
  EXPECT_EQ(fenster.status0, " Entfernungen:");
  Hover(Mitte(6), Mitte(6));
  EXPECT_EQ(fenster.status0, written);
}

TEST_F(SpielReadoutTest, AfterTheEndNoChestIsListed) {
  for (std::int32_t row = 0; row < 8; ++row) Dig({4, row});  // ten digs in all: lost
  ASSERT_TRUE(spiel.Stand().SpielVorbei);
  ASSERT_EQ(Feld()[7][1], Fund);
  for (Cell c : {Cell{7, 1}, Cell{2, 3}, Cell{4, 0}}) {
    Hover(Mitte(c.col), Mitte(c.row));
    EXPECT_EQ(fenster.status0, " Entfernungen: ");
  }
  Hover(Mitte(8), Mitte(8));
  EXPECT_EQ(fenster.status0, " Entfernungen:");
  EXPECT_EQ(fenster.status1, " Koordinaten: (8,8)");
}

TEST_F(SpielReadoutTest, MarginBlanksTheCoordinatesOnly) {
  Hover(Mitte(3), Mitte(4));
  fenster.ops.clear();
  spiel.FormMouseMove();
  ASSERT_EQ(fenster.ops.size(), 1u);
  EXPECT_EQ(fenster.ops[0].kind, Operation::Status1);
  EXPECT_EQ(fenster.ops[0].text, " Koordinaten: ");
}

TEST_F(SpielReadoutTest, TickBlanksTheCoordinatesWhenThePointerIsOutsideAndThenStopsAsking) {
  int asked = 0;
  bool inside = true;
  const auto pointerInside = [&] {
    ++asked;
    return inside;
  };
  Hover(Mitte(3), Mitte(4));
  fenster.ops.clear();
  spiel.UhrTimer(pointerInside);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(fenster.ops.empty()) << "inside, the tick changes nothing";

  inside = false;
  spiel.UhrTimer(pointerInside);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(fenster.ops.size(), 1u);
  EXPECT_EQ(fenster.ops[0].kind, Operation::Status1);
  EXPECT_EQ(fenster.ops[0].text, " Koordinaten: ");

  // Blank stays blank: the ticks need not ask, until a hover shows coordinates again.
  spiel.UhrTimer(pointerInside);
  spiel.FormMouseMove();
  spiel.UhrTimer(pointerInside);
  EXPECT_EQ(asked, 2);
  Hover(Mitte(3), Mitte(4));
  spiel.UhrTimer(pointerInside);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(fenster.status1, " Koordinaten: ");

  // A drag off the board blanks them as well.
  Hover(Mitte(3), Mitte(4));
  Hover(-1, 0);
  spiel.UhrTimer(pointerInside);
  EXPECT_EQ(asked, 3);
}

TEST(SpielReadout, FirstTickAsksSinceTheStartTextIsNoBlank) {
  RecordingWindow fenster;
  TSpiel spiel(fenster);
  spiel.Start();
  fenster.ops.clear();
  spiel.UhrTimer([] { return false; });
  ASSERT_EQ(fenster.ops.size(), 1u);
  EXPECT_EQ(fenster.status1, " Koordinaten: ");
}

TEST(SpielTitle, TheWindowStartsWithTheGamesTitle) {
  RecordingWindow fenster;
  TSpiel spiel(fenster);
  EXPECT_EQ(spiel.Titel(), "Varudovadure");
  spiel.Start();
  spiel.LevelClick(Level3);
  EXPECT_EQ(spiel.Titel(), "Varudovadure     8 Versuche");
  EXPECT_EQ(spiel.Titel(), fenster.caption);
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
