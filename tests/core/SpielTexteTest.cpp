// The words the game gives its window beyond the board: a cell in words, the quit question
// and its farewell.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/Laufzeitfehler.h"
#include "core/Spiel.h"
#include "tests/core/RecordingWindow.h"
#include "tests/support/CaseName.h"

namespace varudov::test {
namespace {

struct CellWordCase {
  const char* name;
  std::int32_t code;
  const char* word;
};

class CellWordTest : public ::testing::TestWithParam<CellWordCase> {};

// A hidden chest must read exactly as an undug cell: the words are what a screen reader hears.
TEST_P(CellWordTest, NamesWhatThePictureShowsAndNothingMore) {
  SpielStand stand;
  stand.Feld[3][7] = GetParam().code;
  RecordingWindow fenster;
  TSpiel spiel(fenster, nullptr, stand);
  EXPECT_EQ(spiel.CellWord(3, 7), GetParam().word);
  EXPECT_EQ(spiel.CellWord(0, 0), "nicht gegraben");
}

INSTANTIATE_TEST_SUITE_P(Codes, CellWordTest,
                         ::testing::Values(CellWordCase{"Leer", Leer, "nicht gegraben"},
                                           CellWordCase{"Versteckt", Versteckt, "nicht gegraben"},
                                           CellWordCase{"Maulwurf", Maulwurf, "Maulwurf"},
                                           CellWordCase{"Fund", Fund, "Truhe"}),
                         CaseName());

TEST(SpielCellWord, AChestShownAfterALossReadsAsAChest) {
  SpielStand stand;
  stand.Feld[2][2] = Versteckt;
  stand.MaxVersuche = 1;
  RecordingWindow fenster;
  TSpiel spiel(fenster, nullptr, stand);
  spiel.SpielFeldMouseDown(ssLeft, Mitte(5), Mitte(5));  // the one dig misses
  EXPECT_EQ(spiel.CellWord(5, 5), "Maulwurf");
  EXPECT_EQ(spiel.CellWord(2, 2), "Truhe");
}

TEST(SpielCellWord, AnIndexOutsideTheBoardFails) {
  RecordingWindow fenster;
  TSpiel spiel(fenster);
  EXPECT_THROW(spiel.CellWord(10, 0), ERangeError);
  EXPECT_THROW(spiel.CellWord(0, -1), ERangeError);
}

TEST(SpielCloseQuery, YesQuitsAfterTheFarewellAndNoAsksNothingMore) {
  for (const TModalResult answer : {mrYes, mrNo, mrCancel}) {
    SCOPED_TRACE(static_cast<int>(answer));
    RecordingWindow fenster;
    fenster.answer = answer;
    TSpiel spiel(fenster);
    const bool quits = spiel.FormCloseQuery();
    EXPECT_EQ(quits, answer == mrYes);
    const auto boxes = fenster.OfKind(Operation::Message);
    ASSERT_EQ(boxes.size(), quits ? 2u : 1u);
    EXPECT_EQ(boxes[0].text, "Willst du das Programm beenden?");
    EXPECT_EQ(boxes[0].dlgType, mtConfirmation);
    EXPECT_EQ(boxes[0].buttons, mbYes | mbNo);
    if (quits) {
      EXPECT_EQ(boxes[1].text, "Die Varudovadure wird eingestellt!");
      EXPECT_EQ(boxes[1].dlgType, mtWarning);
      EXPECT_EQ(boxes[1].buttons, TMsgDlgButtons(mbOK));
    }
    EXPECT_EQ(fenster.ops.size(), boxes.size());  // the question changes nothing else
  }
}

}  // namespace
}  // namespace varudov::test
