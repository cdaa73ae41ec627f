// The main window as a screen reader meets it: the board as a table of cells that read their
// position and what a player sees there, a hidden chest exactly like an undug cell, the
// distances and the coordinates in the status bar's labels, and F10 for the menu.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMenuBar>
#include <cstring>
#include <set>

#include "tests/support/AccessibilitySupport.h"
#include "tests/support/MainWindowFixture.h"

namespace varudov {
namespace {

using test::AccessibleEventRecorder;
using test::AccessibleOf;
using test::Cell;
using test::NameOf;
using test::WaitUntil;

class QuinselAccessibilityTest : public test::MainWindowFixture {
 protected:
  QAccessibleInterface* Board() const { return AccessibleOf(sf->SpielFeld); }
  QAccessibleInterface* CellOf(Cell c) const {
    return Board()->tableInterface()->cellAt(c.row, c.col);
  }
  static int IndexOf(Cell c) { return c.row * 10 + c.col; }
  static QString Named(Cell c, const char* content) {
    return QStringLiteral("Spalte %1, Zeile %2: %3").arg(c.col).arg(c.row).arg(content);
  }

  // Everything assistive tools can learn of a cell, its position taken out.
  QString Signature(Cell c) const {
    QAccessibleInterface* cell = CellOf(c);
    const QString position = QStringLiteral("Spalte %1, Zeile %2").arg(c.col).arg(c.row);
    QStringList parts;
    for (QAccessible::Text t :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
          QAccessible::Accelerator, QAccessible::DebugDescription}) {
      parts << cell->text(t).replace(position, QStringLiteral("<Lage>"));
    }
    static_assert(sizeof(QAccessible::State) == sizeof(quint64));
    const QAccessible::State state = cell->state();
    quint64 bits = 0;
    std::memcpy(&bits, &state, sizeof bits);
    parts << QString::number(bits, 16) << QString::number(cell->role())
          << QString::number(cell->childCount()) << QString::number(cell->rect().width())
          << QString::number(cell->rect().height());
    parts << QString::number(cell->tableCellInterface()->isSelected())
          << QString::number(cell->actionInterface() != nullptr)
          << QString::number(cell->valueInterface() != nullptr)
          << QString::number(cell->textInterface() != nullptr);
    return parts.join(QLatin1Char('|'));
  }

  // The signatures of every cell that is not dug, with the cells of each.
  std::map<QString, std::vector<Cell>> UndugSignatures() const {
    std::map<QString, std::vector<Cell>> found;
    for (int col = 0; col < 10; ++col) {
      for (int row = 0; row < 10; ++row) {
        const std::int32_t code = sf->Game().Stand().Feld[col][row];
        if (code == Leer || code == Versteckt) found[Signature({col, row})].push_back({col, row});
      }
    }
    return found;
  }
};

// The events, which flow only where the platform's accessibility is on.
class QuinselAccessibilityEvents : public QuinselAccessibilityTest {
 protected:
  void SetUp() override {
    VARUDOV_SKIP_WITHOUT_ACCESSIBILITY_EVENTS();
    QuinselAccessibilityTest::SetUp();
  }

  // In order, what a screen reader was told unasked (announcements of the main window, before
  // Qt 6.8 the status bar's notifications),
  // and "<box: caption>" where a message box opened.
  std::vector<QString> Told(const AccessibleEventRecorder& recorder) const {
    std::vector<QString> told;
    for (const auto& event : recorder.All()) {
      if (event.type == QAccessible::Alert) {
        told.push_back(QStringLiteral("<box: %1>").arg(event.name));
        continue;
      }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
      // Announcements of the main window itself: Orca 48 takes each one from a frame at once.
      if (event.type == QAccessible::Announcement && event.object.data() == sf.get())
        told.push_back(event.message);
#endif
      if (event.type != QAccessible::ObjectShow || event.object.isNull()) continue;
      QAccessibleInterface* shown = AccessibleOf(event.object);
      if (shown != nullptr && shown->role() == QAccessible::Notification &&
          shown->parent() == AccessibleOf(sf->StatusBar))
        told.push_back(event.name);
    }
    return told;
  }
};

TEST_F(QuinselAccessibilityTest, TheBoardIsATableOfTenByTenCellsNamedByPositionAndContent) {
  CreateWindow();
  ASSERT_NE(Board(), nullptr);
  // A pane that offers the table, which Orca reads cell by cell (work-around BoardReadByCell).
  EXPECT_EQ(Board()->role(), QAccessible::Pane);
  EXPECT_EQ(NameOf(Board()), "Spielfeld");
  EXPECT_TRUE(Board()->state().disabled) << "before the first hiding";
  ASSERT_NE(Board()->tableInterface(), nullptr);
  EXPECT_EQ(Board()->tableInterface()->columnCount(), 10);
  EXPECT_EQ(Board()->tableInterface()->rowCount(), 10);
  EXPECT_EQ(Board()->childCount(), 100);
  EXPECT_EQ(NameOf(CellOf({3, 4})), "Spalte 3, Zeile 4: nicht gegraben");
  EXPECT_EQ(NameOf(CellOf({9, 0})), "Spalte 9, Zeile 0: nicht gegraben");

  ChooseLevelAndHide(sf->Level1);
  EXPECT_FALSE(Board()->state().disabled);
  const Cell miss = CellsHolding(Leer).front();
  const Cell chest = CellsHolding(Versteckt).front();
  Click(miss);
  Click(chest);
  EXPECT_EQ(NameOf(CellOf(miss)), Named(miss, "Maulwurf"));
  EXPECT_EQ(NameOf(CellOf(chest)), Named(chest, "Truhe"));
  // The press made the chest's cell the current one, which the board reports as focused.
  EXPECT_TRUE(CellOf(chest)->state().focused);
  EXPECT_FALSE(CellOf(miss)->state().focused);
  EXPECT_EQ(Board()->focusChild(), CellOf(chest));
}

TEST_F(QuinselAccessibilityEvents, EachDigTellsOfItsCellsNewContentAndFocus) {
  CreateWindow();
  ASSERT_NE(Board(), nullptr);
  ChooseLevelAndHide(sf->Level1);
  AccessibleEventRecorder recorder;
  const Cell miss = CellsHolding(Leer).front();
  const Cell chest = CellsHolding(Versteckt).front();
  Click(miss);
  Click(chest);

  // Each dig tells of its cell's new content, once.
  std::vector<QString> told;
  for (const auto& event : recorder.Of(QAccessible::NameChanged, sf->SpielFeld))
    told.push_back(event.name);
  EXPECT_EQ(told, (std::vector<QString>{Named(miss, "Maulwurf"), Named(chest, "Truhe")}));
  // Each press made its cell the current one and reported it focused.
  std::vector<int> focused;
  for (const auto& event : recorder.Of(QAccessible::Focus, sf->SpielFeld)) {
    if (event.child >= 0) focused.push_back(event.child);  // not the board's own focus
  }
  ASSERT_FALSE(focused.empty());
  EXPECT_EQ(focused.front(), IndexOf(miss));
  EXPECT_EQ(focused.back(), IndexOf(chest));
}

TEST_F(QuinselAccessibilityTest, ArrowKeysMoveTheFocusedCell) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level1);
  const Cell start{4, 4};
  Click(start);
  QTest::keyClick(sf->SpielFeld, Qt::Key_Right);
  QTest::keyClick(sf->SpielFeld, Qt::Key_Up);
  EXPECT_TRUE(CellOf({5, 3})->state().focused);
  EXPECT_FALSE(CellOf(start)->state().focused);
}

TEST_F(QuinselAccessibilityEvents, ArrowKeysSendFocusForEachCellTheyReach) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level1);
  Click({4, 4});
  AccessibleEventRecorder recorder;
  QTest::keyClick(sf->SpielFeld, Qt::Key_Right);
  QTest::keyClick(sf->SpielFeld, Qt::Key_Up);
  const auto focus = recorder.Of(QAccessible::Focus, sf->SpielFeld);
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].child, IndexOf({5, 4}));
  EXPECT_EQ(focus[1].child, IndexOf({5, 3}));
  EXPECT_TRUE(focus[1].name.startsWith("Spalte 5, Zeile 3: "));
}

// Nothing that assistive tools can read, and no event they hear, tells a hidden chest from
// an undug cell: not after hiding, not in the middle of a game.
TEST_F(QuinselAccessibilityTest, AHiddenChestReadsExactlyLikeAnUndugCell) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level1);
  ASSERT_EQ(CellsHolding(Versteckt).size(), 4u);

  auto all = UndugSignatures();
  EXPECT_EQ(all.size(), 1u) << "after hiding, every cell reads alike";
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.begin()->second.size(), 100u);
  EXPECT_NE(all.begin()->first.indexOf("nicht gegraben"), -1) << all.begin()->first.toStdString();

  // A few misses: the current cell is a dug one, every other cell not dug reads alike.
  const std::vector<Cell> empty = CellsHolding(Leer);
  for (std::size_t i = 0; i < 3; ++i) Click(empty[i * 7]);
  all = UndugSignatures();
  EXPECT_EQ(all.size(), 1u);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.begin()->second.size(), 97u);

  // The table as a whole neither: its texts and its number of cells.
  EXPECT_EQ(Board()->text(QAccessible::Description), "");
  EXPECT_EQ(Board()->text(QAccessible::Value), "");
  EXPECT_EQ(Board()->childCount(), 100);
}

TEST_F(QuinselAccessibilityEvents, NoEventNamesAHiddenChest) {
  CreateWindow();
  AccessibleEventRecorder recorder;
  ChooseLevelAndHide(sf->Level1);
  std::set<int> chestIndexes;
  for (const Cell& chest : CellsHolding(Versteckt)) chestIndexes.insert(IndexOf(chest));
  ASSERT_EQ(chestIndexes.size(), 4u);
  const std::vector<Cell> empty = CellsHolding(Leer);
  for (std::size_t i = 0; i < 3; ++i) Click(empty[i * 7]);
  for (Qt::Key key : {Qt::Key_Home, Qt::Key_PageDown, Qt::Key_End}) {
    QTest::keyClick(sf->SpielFeld, key);  // past cells that may hide chests
  }
  // Those events concern cells as they read, and a hidden chest reads as undug: what they
  // must not do is change the name of a hidden chest's cell.
  EXPECT_FALSE(recorder.Of(QAccessible::NameChanged, sf->SpielFeld).empty());
  for (const auto& event : recorder.Of(QAccessible::NameChanged, sf->SpielFeld)) {
    if (event.object != sf->SpielFeld || event.child < 0) continue;
    EXPECT_EQ(chestIndexes.count(event.child), 0u)
        << "a hidden chest's cell changed its name: " << event.name.toStdString();
  }
  for (const auto& event : recorder.All()) {
    EXPECT_EQ(event.name.indexOf("Truhe"), -1)
        << event.type << " " << (event.object ? event.object->metaObject()->className() : "") << " "
        << event.child << " " << event.name.toStdString();
  }
}

TEST_F(QuinselAccessibilityTest, ChestsShownAfterALossReadAsChests) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level6);  // five digs
  const std::vector<Cell> chests = CellsHolding(Versteckt);
  const std::vector<Cell> empty = CellsHolding(Leer);
  AnswerBoxes(1);
  for (std::size_t i = 0; i < 5; ++i) Click(empty[i]);
  ASSERT_EQ(boxes.size(), 1u);
  for (const Cell& chest : chests) EXPECT_EQ(NameOf(CellOf(chest)), Named(chest, "Truhe"));
}

TEST_F(QuinselAccessibilityEvents, ChestsShownAfterALossAreTold) {
  CreateWindow();
  ASSERT_NE(Board(), nullptr);
  ChooseLevelAndHide(sf->Level6);  // five digs
  const std::vector<Cell> chests = CellsHolding(Versteckt);
  const std::vector<Cell> empty = CellsHolding(Leer);
  AccessibleEventRecorder recorder;
  AnswerBoxes(1);
  for (std::size_t i = 0; i < 5; ++i) Click(empty[i]);
  ASSERT_EQ(boxes.size(), 1u);
  std::set<int> told;
  for (const auto& event : recorder.Of(QAccessible::NameChanged, sf->SpielFeld))
    told.insert(event.child);
  for (const Cell& chest : chests) EXPECT_EQ(told.count(IndexOf(chest)), 1u);
}

TEST_F(QuinselAccessibilityTest, TheStatusBarsLabelsReadTheDistancesAndTheCoordinates) {
  CreateWindow();
  QAccessibleInterface* bar = AccessibleOf(sf->StatusBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);
  ASSERT_EQ(bar->childCount(), 2);
  EXPECT_EQ(NameOf(bar->child(0)), " Entfernung");
  EXPECT_EQ(NameOf(bar->child(1)), " Koordinaten");

  ChooseLevelAndHide(sf->Level1);
  const Cell miss = CellsHolding(Leer).front();
  QTest::mouseMove(sf->SpielFeld, CellCentre(miss));
  Click(miss);
  ASSERT_EQ(Panel(0).count('('), 4);
  EXPECT_EQ(NameOf(bar->child(0)), Panel(0));
  EXPECT_EQ(NameOf(bar->child(1)),
            QStringLiteral(" Koordinaten: (%1,%2)").arg(miss.col).arg(miss.row));
}

TEST_F(QuinselAccessibilityEvents, ADigTellsTheDistancesInTheStatusBar) {
  CreateWindow();
  ASSERT_NE(AccessibleOf(sf->StatusBar), nullptr);
  ChooseLevelAndHide(sf->Level1);
  AccessibleEventRecorder recorder;
  Click(CellsHolding(Leer).front());
  ASSERT_EQ(Panel(0).count('('), 4);
  const auto changes = recorder.Of(QAccessible::NameChanged, sf->StatusBar->PanelLabel(0));
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().name, Panel(0));
}

// Each level's item tells a screen reader its digs besides its caption, and its press action
// chooses the level.
TEST_F(QuinselAccessibilityTest, EachLevelItemDescribesItsDigs) {
  CreateWindow();
  QAccessibleInterface* menu = AccessibleOf(sf->Level);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->childCount(), 6);
  const std::pair<QString, QString> expected[] = {
      {"Anfänger", "10 Versuche"}, {"Fortgeschrittener", "9 Versuche"},
      {"Experte", "8 Versuche"},   {"Könner", "7 Versuche"},
      {"Genie", "6 Versuche"},     {"Vorwitziger", "5 Versuche"}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface* item = menu->child(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(NameOf(item), expected[i].first);
    EXPECT_EQ(item->text(QAccessible::Description), expected[i].second);
    EXPECT_EQ(item->parent(), menu);
    EXPECT_EQ(menu->indexOfChild(item), i);
    EXPECT_TRUE(item->state().checkable);
  }
  EXPECT_EQ(sf->Level3->text().remove(QLatin1Char('&')), expected[2].first) << "caption stays";
  QAccessibleInterface* third = menu->child(2);
  ASSERT_NE(third->actionInterface(), nullptr);
  third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(Title(), "Varudovadure     8 Versuche");
  EXPECT_TRUE(third->state().checked);
}

TEST_F(QuinselAccessibilityTest, F10OpensTheFirstMenu) {
  CreateWindow();
  test::TypeKey(sf.get(), Qt::Key_F10);
  ASSERT_TRUE(WaitUntil([&] { return sf->Spiel->isVisible(); }));
  EXPECT_EQ(sf->MainMenu->activeAction(), sf->Spiel->menuAction());
  QTest::keyClick(sf->Spiel, Qt::Key_Escape);
  EXPECT_TRUE(WaitUntil([&] { return !sf->Spiel->isVisible(); }));
}

// Unasked, a screen reader hears the level's title, the hiding, and after every dig the cell's
// new content, the distances as panel 0 shows them and the title; the end box comes after the
// last dig's news, and a press after the end tells nothing but its box.
TEST_F(QuinselAccessibilityEvents, EveryDigIsToldCellDistancesAndTitleBeforeTheEndBox) {
  CreateWindow();
  AccessibleEventRecorder recorder;
  ChooseLevelAndHide(sf->Level6);
  const std::vector<Cell> misses = CellsHolding(Leer);
  std::vector<QString> expected = {"Varudovadure     5 Versuche", "Varudovadure"};
  AnswerBoxes(2);
  for (std::size_t i = 0; i < 5; ++i) {
    Click(misses[i]);
    expected.insert(expected.end(), {"Maulwurf", Panel(0), Title()});
  }
  expected.push_back("<box: Information>");
  Click(misses[5]);
  expected.push_back("<box: Fehler>");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Das Spiel ist schon zu Ende!");
  EXPECT_EQ(Told(recorder), expected);
}

// The winning dig is told before the box, and the game's new title after it.
TEST_F(QuinselAccessibilityEvents, TheWinningDigIsToldBeforeItsBoxAndTheNewTitleAfter) {
  CreateWindow();
  ChooseLevelAndHide(sf->Level1);
  const std::vector<Cell> chests = CellsHolding(Versteckt);
  for (std::size_t i = 0; i < 3; ++i) Click(chests[i]);
  AccessibleEventRecorder recorder;
  AnswerBoxes(1);
  Click(chests[3]);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Told(recorder),
            (std::vector<QString>{"Truhe", Panel(0), "Varudovadure     6 Versuche",
                                  "<box: Information>", "Varudovadure war erfolgreich!"}));
}

}  // namespace
}  // namespace varudov
