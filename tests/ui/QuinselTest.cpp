// The main window played with real mouse input on the offscreen platform.
#include <QActionGroup>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <utility>

#include "platform/boxes/Application.h"
#include "tests/support/CaseName.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/Info.h"
#include "ui/Regeln.h"

namespace varudov::test {
namespace {

const QColor kLime(0, 255, 0);
const QColor kSilver(192, 192, 192);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

class QuinselTest : public MainWindowFixture {};

TEST_F(QuinselTest, FirstShowingMatchesTheLayout) {
  CreateWindow();
  EXPECT_TRUE(boxes.empty()) << "no error box with both pictures present";
  EXPECT_EQ(Title(), "Varudovadure");
  EXPECT_EQ(Panel(0), " Entfernung");
  EXPECT_EQ(Panel(1), " Koordinaten");
  EXPECT_FALSE(sf->SpielFeld->isEnabled());
  EXPECT_FALSE(sf->Verstecken->isEnabled());
  EXPECT_TRUE(sf->Level->menuAction()->isEnabled());
  for (QAction* level : sf->Level->actions()) EXPECT_FALSE(level->isChecked());
  EXPECT_FALSE(sf->SpielFeld->CurrentCell().has_value());
  EXPECT_TRUE(sf->Uhr->isActive());
  EXPECT_EQ(sf->Uhr->interval(), 500);

  // The client area below the menu bar, the board and the status bar.
  EXPECT_EQ(sf->height() - sf->menuBar()->height(), 373);
  EXPECT_EQ(sf->width(), 345);
  EXPECT_EQ(sf->ClientArea()->geometry(), QRect(0, sf->menuBar()->height(), 345, 373));
  EXPECT_EQ(sf->SpielFeld->geometry(), QRect(16, 16, 313, 313));
  EXPECT_EQ(sf->StatusBar->geometry(), QRect(0, 347, 345, 26));
  EXPECT_EQ(sf->StatusBar->PanelRect(0).left(), 0);
  EXPECT_EQ(sf->StatusBar->PanelRect(1).left(), 230);
  EXPECT_EQ(sf->StatusBar->PanelRect(1).right(), 344);
  EXPECT_EQ(sf->minimumSize(), sf->maximumSize()) << "fixed size";
  EXPECT_FALSE(sf->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(sf->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(sf->SpielFeld->cursor().shape(), Qt::PointingHandCursor);

  // Centred on the screen.
  const QPoint centre = sf->screen()->availableGeometry().center();
  EXPECT_LE(std::abs(sf->geometry().center().x() - centre.x()), 2);
  EXPECT_LE(std::abs(sf->geometry().center().y() - centre.y()), 30);
}

TEST_F(QuinselTest, MenuTreeCaptionsAndNoShortcuts) {
  CreateWindow();
  QStringList titles;
  for (QAction* menu : sf->menuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"&Spiel", "&Level", "&Hilfe"}));
  QStringList spiel;
  for (QAction* a : sf->Spiel->actions()) spiel << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(spiel, (QStringList{"&Quinsel verstecken", "-", "&Beenden"}));
  QStringList levels;
  for (QAction* a : sf->Level->actions()) {
    levels << a->text();
    EXPECT_TRUE(a->isCheckable());
    ASSERT_NE(a->actionGroup(), nullptr);
    EXPECT_TRUE(a->actionGroup()->isExclusive());
  }
  EXPECT_EQ(levels, (QStringList{"&Anfänger", "&Fortgeschrittener", "&Experte", "&Könner", "&Genie",
                                 "&Vorwitziger"}));
  QStringList hilfe;
  for (QAction* a : sf->menuBar()->actions().at(2)->menu()->actions())
    hilfe << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(hilfe, (QStringList{"&Regeln", "-", "&Info"}));
  for (QAction* a : sf->findChildren<QAction*>()) EXPECT_TRUE(a->shortcut().isEmpty());
}

TEST_F(QuinselTest, WonGameWithTheMouse) {
  CreateWindow();
  sf->Level1->trigger();
  EXPECT_EQ(Title(), "Varudovadure     10 Versuche");
  EXPECT_TRUE(sf->Level1->isChecked());
  EXPECT_TRUE(sf->Verstecken->isEnabled());
  sf->Verstecken->trigger();
  EXPECT_EQ(Title(), "Varudovadure");
  EXPECT_TRUE(sf->SpielFeld->isEnabled());
  EXPECT_FALSE(sf->Level->menuAction()->isEnabled());
  EXPECT_FALSE(sf->Verstecken->isEnabled());

  const std::vector<Cell> chests = CellsHolding(Versteckt);
  ASSERT_EQ(chests.size(), 4u);
  const Cell miss = CellsHolding(Leer).front();
  Click(miss);
  EXPECT_EQ(sf->Game().Stand().Feld[miss.col][miss.row], Maulwurf);
  EXPECT_EQ(Title(), "Varudovadure     9 Versuche");
  EXPECT_EQ(Panel(0).toStdString(), sf->Game().Entfernungen(miss.col, miss.row));
  EXPECT_EQ(Panel(0).count('('), 4);

  for (std::size_t i = 0; i < 3; ++i) {
    Click(chests[i]);
    EXPECT_EQ(
        Title(),
        QString("Varudovadure     %1 Versuch%2").arg(8 - int(i)).arg(8 - int(i) == 1 ? "" : "e"));
    EXPECT_EQ(Panel(0).count('('), 3 - int(i));
  }
  EXPECT_TRUE(boxes.empty());
  AnswerBoxes(1);
  Click(chests[3]);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Information");
  EXPECT_EQ(boxes[0].text, "Du bist ein guter Quinseljäger!\nDu brauchtest nur 5 Versuche!");
  EXPECT_EQ(Panel(0), " Entfernungen: ");
  EXPECT_EQ(Title(), "Varudovadure war erfolgreich!");
  EXPECT_TRUE(sf->Level->menuAction()->isEnabled());
  EXPECT_TRUE(sf->Verstecken->isEnabled());
  EXPECT_TRUE(sf->SpielFeld->isEnabled());

  // After the end every press only says so.
  ActivateMainWindow();
  AnswerBoxes(2);
  Click({0, 0}, Qt::RightButton);
  Click(miss);
  ASSERT_EQ(boxes.size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(boxes[i].caption, "Fehler");
    EXPECT_EQ(boxes[i].text, "Das Spiel ist schon zu Ende!");
  }
  EXPECT_EQ(Title(), "Varudovadure war erfolgreich!");
}

TEST_F(QuinselTest, LostGameRevealsTheChestsAfterTheMessage) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level6);
  const std::vector<Cell> chests = CellsHolding(Versteckt);
  const std::vector<Cell> misses = CellsHolding(Leer);
  for (int i = 0; i < 4; ++i) Click(misses[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Title(), "Varudovadure     1 Versuch");

  QImage boardWhileOpen;
  AnswerBox([&](QWidget* box) {
    boardWhileOpen = sf->SpielFeld->grab().toImage();
    QTest::keyClick(box, Qt::Key_Return);
  });
  Click(misses[4]);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Information");
  EXPECT_EQ(boxes[0].text, "Du bist ein VERSAGER!");
  EXPECT_EQ(Title(), "Varudovadure     0 Versuche");

  // While the box was open the chests' cells were plain; afterwards they show the chest.
  const QImage boardAfter = sf->SpielFeld->grab().toImage();
  const QImage truhe = sf->TruheBild.Image();
  for (const Cell& c : chests) {
    const QRect cell = CellOnWidget(c);
    bool plainWhileOpen = true;
    bool differsAfter = false;
    for (int x = 0; x < cell.width(); ++x) {
      for (int y = 0; y < cell.height(); ++y) {
        plainWhileOpen &= boardWhileOpen.pixelColor(cell.topLeft() + QPoint(x, y)) == kLime;
        differsAfter |= boardAfter.pixelColor(cell.topLeft() + QPoint(x, y)) != kLime;
      }
    }
    EXPECT_TRUE(plainWhileOpen) << c.col << "," << c.row;
    EXPECT_TRUE(differsAfter) << c.col << "," << c.row;
    EXPECT_EQ(sf->Game().Stand().Feld[c.col][c.row], Fund);
  }
  EXPECT_TRUE(sf->Level->menuAction()->isEnabled());
  EXPECT_TRUE(sf->Verstecken->isEnabled());
}

TEST_F(QuinselTest, OnlyAPlainLeftClickDigs) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level1);
  const Cell cell = CellsHolding(Leer).front();
  Click(cell, Qt::RightButton);
  Click(cell, Qt::MiddleButton);
  Click(cell, Qt::LeftButton, Qt::ShiftModifier);
  Click(cell, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(sf->Game().Stand().Versuche, 0);
  EXPECT_EQ(Title(), "Varudovadure");

  // A double click digs with its first press; its second press carries ssDouble.
  QTest::mouseDClick(sf->SpielFeld, Qt::LeftButton, {}, CellCentre(cell));
  EXPECT_EQ(sf->Game().Stand().Versuche, 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(QuinselTest, BoardShowsLimeCellsSilverLinesAndTransparentPictures) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level1);
  const Cell mole = CellsHolding(Leer).front();
  Click(mole);
  sf->SpielFeld->clearFocus();  // no focus frame over the picture
  const QImage board = sf->SpielFeld->grab().toImage();
  ASSERT_EQ(board.size(), QSize(313, 313));

  // The lines after each cell, and lime inside undug cells.
  for (int c = 0; c < 9; ++c) {
    const QRect column = CellOnWidget({c, 0});
    const QRect row = CellOnWidget({0, c});
    EXPECT_EQ(board.pixelColor(column.right() + 1, column.top() + 5), kSilver)
        << "vertical line " << c;
    EXPECT_EQ(board.pixelColor(row.left() + 5, row.bottom() + 1), kSilver)
        << "horizontal line " << c;
  }
  const Cell plain = CellsHolding(Leer).back();
  const QRect plainRect = CellOnWidget(plain);
  EXPECT_EQ(board.pixelColor(plainRect.topLeft()), kLime);
  EXPECT_EQ(board.pixelColor(plainRect.bottomRight()), kLime);
  // The sunken frame: darker above and left than below and right.
  EXPECT_LT(board.pixelColor(0, 100).value(), board.pixelColor(312, 100).value());

  // The mole picture, with its transparent colour showing lime.
  const QImage picture = sf->MaulwurfBild.Image();
  ASSERT_FALSE(picture.isNull());
  const QColor transparent = picture.pixelColor(0, picture.height() - 1);
  const QPoint origin = CellOnWidget(mole).topLeft();
  int opaque = 0;
  for (int x = 0; x < picture.width(); ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      const QColor expected =
          picture.pixelColor(x, y) == transparent ? kLime : picture.pixelColor(x, y);
      ASSERT_EQ(board.pixelColor(origin + QPoint(x, y)), expected) << x << "," << y;
      opaque += expected != kLime;
    }
  }
  EXPECT_GT(opaque, 50) << "the picture is drawn";
}

TEST_F(QuinselTest, FocusFrameMarksTheCurrentCellOnlyWithFocus) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level1);
  const QImage before = sf->SpielFeld->grab().toImage();
  const Cell cell = CellsHolding(Leer).front();
  Click(cell);
  ASSERT_TRUE(sf->SpielFeld->hasFocus());
  ASSERT_EQ(sf->SpielFeld->CurrentCell(), QPoint(cell.col, cell.row));

  // Arrow keys, Home, End, Page Up and Page Down move the current cell and never dig.
  const struct {
    Qt::Key key;
    QPoint expected;
  } moves[] = {{Qt::Key_Home, {0, cell.row}}, {Qt::Key_Left, {0, cell.row}},
               {Qt::Key_PageUp, {0, 0}},      {Qt::Key_Up, {0, 0}},
               {Qt::Key_Right, {1, 0}},       {Qt::Key_Down, {1, 1}},
               {Qt::Key_End, {9, 1}},         {Qt::Key_Right, {9, 1}},
               {Qt::Key_PageDown, {9, 9}},    {Qt::Key_Down, {9, 9}}};
  for (const auto& m : moves) {
    QTest::keyClick(sf->SpielFeld, m.key);
    EXPECT_EQ(sf->SpielFeld->CurrentCell(), m.expected) << m.key;
  }
  QTest::keyClick(sf->SpielFeld, Qt::Key_Return);
  QTest::keyClick(sf->SpielFeld, Qt::Key_Space);
  EXPECT_EQ(sf->Game().Stand().Versuche, 1);

  // No cell carries a mark before the first press, the current one does with the focus.
  const QRect cornerBefore = CellOnWidget({9, 9});
  EXPECT_EQ(before.pixelColor(cornerBefore.topLeft()), kLime);
  const QImage focused = sf->SpielFeld->grab().toImage();
  bool marked = false;
  for (int x = 0; x < cornerBefore.width(); ++x)
    marked |= focused.pixelColor(cornerBefore.left() + x, cornerBefore.top()) != kLime;
  EXPECT_TRUE(marked);
}

TEST_F(QuinselTest, LevelMenuIsClosedWhileAGameRuns) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level3);
  EXPECT_FALSE(sf->Level->menuAction()->isEnabled());
  QTest::keyClick(sf.get(), Qt::Key_L, Qt::AltModifier);
  QTest::qWait(50);
  EXPECT_FALSE(sf->Level->isVisible());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(QuinselTest, AccessKeysChooseALevelAndHide) {
  CreateWindow();
  QTest::keyClick(sf.get(), Qt::Key_L, Qt::AltModifier);
  ASSERT_TRUE(WaitUntil([&] { return sf->Level->isVisible(); }));
  QTest::keyClick(sf->Level, Qt::Key_E);
  ASSERT_TRUE(WaitUntil([&] { return Title() == "Varudovadure     8 Versuche"; }));
  EXPECT_TRUE(sf->Level3->isChecked());
  QTest::keyClick(sf.get(), Qt::Key_S, Qt::AltModifier);
  ASSERT_TRUE(WaitUntil([&] { return sf->Spiel->isVisible(); }));
  QTest::keyClick(sf->Spiel, Qt::Key_Q);
  ASSERT_TRUE(WaitUntil([&] { return Title() == "Varudovadure"; }));
  EXPECT_TRUE(sf->SpielFeld->isEnabled());
}

// Hiding hands the keyboard to the board with no current cell, so that the first arrow key
// starts at the first cell, in the first game and in a later one.
TEST_F(QuinselTest, HidingGivesTheBoardTheKeyboardAndTheFirstArrowStartsAtTheFirstCell) {
  CreateWindow();
  for (int game = 0; game < 2; ++game) {
    SCOPED_TRACE(game);
    ChooseLevelAndHide(sf->Level6);
    ASSERT_TRUE(WaitUntil([&] { return sf->SpielFeld->hasFocus(); }));
    EXPECT_EQ(sf->SpielFeld->CurrentCell(), std::nullopt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(sf->SpielFeld->CurrentCell(), QPoint(0, 0));
    const std::vector<Cell> misses = CellsHolding(Leer);
    AnswerBoxes(1);
    for (std::size_t i = 0; i < 5; ++i) Click(misses[i]);
    ASSERT_TRUE(sf->Game().Stand().SpielVorbei);
    ActivateMainWindow();
  }
}

TEST_F(QuinselTest, CloseAnsweredNoKeepsTheGame) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level2);
  Click(CellsHolding(Leer).front());
  const TFeld board = sf->Game().Stand().Feld;
  const QString title = Title();

  AnswerBoxes(1, Qt::Key_Escape);
  sf->Beenden->trigger();
  AnswerBox([](QWidget* box) { box->close(); });  // the box's own close box
  sf->close();
  ASSERT_EQ(boxes.size(), 2u);
  for (const Box& box : boxes) {
    EXPECT_EQ(box.caption, "Bestätigung");
    EXPECT_EQ(box.text, "Willst du das Programm beenden?");
  }
  EXPECT_TRUE(sf->isVisible());
  EXPECT_EQ(sf->Game().Stand().Feld, board);
  EXPECT_EQ(sf->Game().Stand().Versuche, 1);
  EXPECT_EQ(Title(), title);
}

TEST_F(QuinselTest, CloseAnsweredYesWarnsAndCloses) {
  CreateWindow();
  AnswerBoxes(2);
  sf->Beenden->trigger();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Bestätigung");
  EXPECT_EQ(boxes[1].caption, "Warnung");
  EXPECT_EQ(boxes[1].text, "Die Varudovadure wird eingestellt!");
  EXPECT_FALSE(sf->isVisible());
}

// While a box or help window is open, a Wayland compositor may give the main window the
// keyboard (a click on it) and then send it a close request (Alt+F4), which Qt's Wayland client
// hands on as QWindow::close(). The keyboard goes back to the open window, and the close request
// asks nothing and closes nothing.
TEST_F(QuinselTest, MainWindowBlockedByAModalWindowTakesNeitherKeyboardNorCloseRequest) {
  TRegelnBox regeln;
  TInfoBox info;
  RegelnBox = &regeln;
  InfoBox = &info;
  const struct {
    const char* opened;
    std::function<void(TSF&)> open;
    QString caption;
  } cases[] = {
      {"the rules window", [](TSF& window) { window.RegelnClick(); }, "Regeln"},
      {"the information window", [](TSF& window) { window.InfoClick(); }, "Über das Programm"},
      {"the quit question", [](TSF& window) { window.Beenden->trigger(); }, "Bestätigung"},
  };
  CreateWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened);
    ClearAnswers();
    boxes.clear();
    bool keyboardBack = false;
    QStringList asked;
    AnswerBox([&](QWidget* modal) {
      CloseWhenDone closing(modal);
      bool mainWindowHadIt = false;
      QObject scope;
      QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &scope,
                       [&](QWindow* focused) { mainWindowHadIt |= focused == sf->windowHandle(); });
      sf->activateWindow();  // the compositor's choice, not the program's
      ASSERT_TRUE(WaitUntil([&] { return mainWindowHadIt; }, 2000));
      keyboardBack = WaitUntil([&] { return QApplication::activeWindow() == modal; }, 500);
      AnswerModalAbove(
          modal,
          [&](QWidget* question) {
            asked << BoxText(question);
            QTest::keyClick(question, Qt::Key_Escape);
          },
          1000, &scope);
      sf->windowHandle()->close();
      QTest::qWait(50);
      EXPECT_TRUE(modal->isVisible());
    });
    c.open(*sf);
    EXPECT_TRUE(keyboardBack) << "the keyboard stayed in the main window";
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().caption, c.caption);
    EXPECT_TRUE(asked.isEmpty()) << "the close request asked: " << asked.join('|').toStdString();
    EXPECT_TRUE(sf->isVisible());
    ActivateMainWindow();
  }
  RegelnBox = nullptr;
  InfoBox = nullptr;
}

// A main window whose board maps the next press outside the cells, as no real press does.
class MisreadingBoardWindow : public TSF {
 public:
  using TSF::TSF;
  bool misreadNext = false;

 private:
  void MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) override {
    SpielFeld->MouseToCell(x, y, col, row);
    if (std::exchange(misreadNext, false)) col = Spalten;
  }
};

TEST_F(QuinselTest, RunTimeCheckInADigGoesToTheErrorBoxAndPlayGoesOn) {
  CreateWindow<MisreadingBoardWindow>();
  auto& window = static_cast<MisreadingBoardWindow&>(*sf);
  ChooseLevelAndHide(sf->Level1);
  const std::vector<Cell> empty = CellsHolding(Leer);
  QTest::mouseMove(sf->SpielFeld, CellCentre(empty[0]));  // the hover maps the cell too
  window.misreadNext = true;
  AnswerBoxes(1);
  Click(empty[0]);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, Application()->Title());
  EXPECT_EQ(boxes[0].text, "Fehler bei Bereichsprüfung.");
  EXPECT_EQ(sf->Game().Stand().Feld[empty[0].col][empty[0].row], Leer) << "the dig stopped there";
  EXPECT_EQ(sf->Game().Stand().Versuche, 0);

  ActivateMainWindow();
  Click(empty[1]);
  EXPECT_EQ(sf->Game().Stand().Versuche, 1);
  EXPECT_EQ(Title(), "Varudovadure     9 Versuche");
}

// What the window reports for each state of the two picture files, and which pictures stay
// empty. An empty file is no error: it gives an empty picture.
struct PictureCase {
  const char* name;
  MainWindowFixture::Pictures copied;  // the good files copied into the working directory
  const char* truheBytes;              // written as Truhe.bmp when not null
  const char* maulwurfBytes;           // written as Maulwurf.bmp when not null
  const char* boxText;                 // the one error box, or null for none
  bool truheEmpty;
  bool maulwurfEmpty;
};

const char* const kNotABitmap = "\x89PNG\r\n\x1a\n this is not a bitmap at all";

const PictureCase kPictureCases[] = {
    {"MissingTruhe", MainWindowFixture::NoPictures, nullptr, nullptr,
     "Datei Truhe.bmp kann nicht geöffnet werden.", true, true},
    {"MissingMaulwurf", MainWindowFixture::OnlyTruhe, nullptr, nullptr,
     "Datei Maulwurf.bmp kann nicht geöffnet werden.", false, true},
    {"TruheIsNoBitmap", MainWindowFixture::NoPictures, kNotABitmap, nullptr, "Bitmap ist ungültig.",
     true, true},
    {"EmptyFiles", MainWindowFixture::NoPictures, "", "", nullptr, true, true},
};

class QuinselPictureErrors : public MainWindowFixture,
                             public ::testing::WithParamInterface<PictureCase> {
  void SetUp() override {}

 protected:
  void Write(const char* name, const char* bytes) {
    if (!bytes) return;
    QFile file(workDir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
};

TEST_P(QuinselPictureErrors, ReportsOnceAndLeavesThePicturesThatFailedEmpty) {
  const PictureCase& c = GetParam();
  SetUpWith(c.copied);
  Write("Truhe.bmp", c.truheBytes);
  Write("Maulwurf.bmp", c.maulwurfBytes);
  CreateWindow();
  if (c.boxText) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, Application()->Title());
    EXPECT_EQ(boxes[0].text, c.boxText);
  } else {
    EXPECT_TRUE(boxes.empty());
  }
  EXPECT_EQ(sf->TruheBild.Empty(), c.truheEmpty);
  EXPECT_EQ(sf->MaulwurfBild.Empty(), c.maulwurfEmpty);
}

INSTANTIATE_TEST_SUITE_P(Files, QuinselPictureErrors, ::testing::ValuesIn(kPictureCases),
                         CaseName());

class QuinselWithoutPictures : public MainWindowFixture {
  void SetUp() override {}
};

TEST_F(QuinselWithoutPictures, TheGameStillPlaysWithPlainCells) {
  SetUpWith(NoPictures);
  CreateWindow();
  // Steps before the pictures were done.
  EXPECT_FALSE(sf->SpielFeld->isEnabled());
  EXPECT_FALSE(sf->Verstecken->isEnabled());
  EXPECT_EQ(sf->Game().Stand().MaxVersuche, 10);

  ChooseLevelAndHide(sf->Level1);
  const Cell cell = CellsHolding(Leer).front();
  Click(cell);
  EXPECT_EQ(Title(), "Varudovadure     9 Versuche");
  sf->SpielFeld->clearFocus();  // no focus frame over the cell
  const QImage board = sf->SpielFeld->grab().toImage();
  const QRect rect = CellOnWidget(cell);
  for (int x = 0; x < rect.width(); ++x)
    EXPECT_EQ(board.pixelColor(rect.left() + x, rect.center().y()), kLime);
}

}  // namespace
}  // namespace varudov::test
