// A main window with a seeded game, started in a scratch working directory that holds the
// two picture files, and helpers to play it with real mouse input.
#pragma once

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/WidgetTestSupport.h"
#include "ui/Quinsel.h"

namespace varudov::test {

// What a message box showed: its caption and text.
struct Box {
  QString caption;
  QString text;
};

// The visible texts of a box (its labels that carry text), joined by newlines.
inline QString BoxText(QWidget* box) {
  QStringList texts;
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) texts << label->text();
  }
  return texts.join(QLatin1Char('\n'));
}

struct Cell {
  int col;
  int row;
};

class MainWindowFixture : public ::testing::Test {
 public:
  // Which of the two picture files the working directory holds.
  enum Pictures { BothPictures, OnlyTruhe, NoPictures };

 protected:
  void SetUp() override { SetUpWith(BothPictures); }

  void SetUpWith(Pictures pictures) {
    ASSERT_TRUE(workDir.isValid());
    if (pictures != NoPictures) CopyPicture("Truhe.bmp");
    if (pictures == BothPictures) CopyPicture("Maulwurf.bmp");
    previousDir = QDir::currentPath();
    QDir::setCurrent(workDir.path());
  }

  void TearDown() override {
    ClearAnswers();
    sf.reset();
    QDir::setCurrent(previousDir);
  }

  void CopyPicture(const char* name) {
    const QString source = QStringLiteral(VARUDOV_SOURCE_DIR "/resources/") + name;
    ASSERT_TRUE(QFile::copy(source, workDir.filePath(name))) << name;
  }

  // Creates and shows the window (a TSF, or a test's own kind of it) with a seeded game; a box
  // that opens during its creation is answered with Enter and recorded.
  template <typename Window = TSF>
  void CreateWindow(std::uint32_t seed = 4711) {
    CreateWindowDrawingFrom<Window>(std::make_unique<MtZufall>(seed));
  }

  // The same with the game drawing from `zufall`.
  template <typename Window = TSF>
  void CreateWindowDrawingFrom(std::unique_ptr<Zufall> zufall) {
    // The window opens centred: with the pointer there, the timer leaves the panels alone.
    QCursor::setPos(QGuiApplication::primaryScreen()->availableGeometry().center());
    AnswerBoxes(1);
    sf = std::make_unique<Window>(std::move(zufall));
    ClearAnswers();
    sf->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sf.get()));
    ActivateMainWindow();
  }

  void ActivateMainWindow() {
    sf->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(sf.get()));
  }

  // Queues answers for the next modal boxes: each is recorded (caption and text), then gets
  // the key. They wait for their boxes as long as the test runs (AnswerModalAbove).
  void AnswerBoxes(int count, Qt::Key key = Qt::Key_Return) {
    for (int i = 0; i < count; ++i) AnswerBox([key](QWidget* box) { QTest::keyClick(box, key); });
  }
  void AnswerBox(std::function<void(QWidget*)> answer) {
    answers.push_back(std::move(answer));
    LookForTheNextBox();
  }
  // Drops the answers no box has taken.
  void ClearAnswers() {
    answers.clear();
    answerScope = std::make_unique<QObject>();
    lookingForABox = false;
  }

  void LookForTheNextBox() {
    if (lookingForABox || answers.empty()) return;
    lookingForABox = true;
    constexpr int kUntilTheTestEnds = -1;
    constexpr int kFirstLookMs = 10;  // the box just answered has closed by then
    AnswerModalAbove(
        nullptr,
        [this](QWidget* box) {
          lookingForABox = false;
          if (answers.empty()) return;
          auto answer = std::move(answers.front());
          answers.pop_front();
          boxes.push_back({box->windowTitle(), BoxText(box)});
          LookForTheNextBox();  // a box that this answer opens takes the next one
          answer(box);
        },
        kUntilTheTestEnds, answerScope.get(), kFirstLookMs);
  }

  // The board's layout, as the board gives it: a cell's rectangle in cell-area pixels and on
  // the board widget, its centre, the distance from one cell to the next (the grid line after
  // a cell included) and the last pixel of the cell area, bottom right.
  QRect CellArea(Cell c) const { return sf->SpielFeld->CellRect(c.col, c.row); }
  QRect CellOnWidget(Cell c) const {
    return CellArea(c).translated(TStringGrid::kFrame, TStringGrid::kFrame);
  }
  QPoint CellCentreOnBoard(Cell c) const { return CellArea(c).center(); }
  QPoint CellCentre(Cell c) const { return TStringGrid::ToWidget(CellCentreOnBoard(c)); }
  int CellPitch() const { return CellArea({1, 0}).left() - CellArea({0, 0}).left(); }
  QPoint LastCellAreaPixel() const {
    return CellArea({sf->SpielFeld->ColCount() - 1, sf->SpielFeld->RowCount() - 1}).bottomRight();
  }

  void Click(Cell c, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(sf->SpielFeld, button, modifiers, CellCentre(c));
  }

  void ChooseLevelAndHide(QAction* level) {
    level->trigger();
    sf->Verstecken->trigger();
  }

  std::vector<Cell> CellsHolding(std::int32_t code) const {
    std::vector<Cell> cells;
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j)
        if (sf->Game().Stand().Feld[i][j] == code) cells.push_back({i, j});
    return cells;
  }

  QString Title() const { return sf->windowTitle(); }
  QString Panel(int i) const { return sf->StatusBar->PanelText(i); }

  QTemporaryDir workDir;
  QString previousDir;
  std::unique_ptr<TSF> sf;
  std::vector<Box> boxes;
  std::deque<std::function<void(QWidget*)>> answers;
  std::unique_ptr<QObject> answerScope = std::make_unique<QObject>();
  bool lookingForABox = false;
};

}  // namespace varudov::test
