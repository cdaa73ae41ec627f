// A long seeded random session on the real main window: presses of every mouse button with
// every modifier combination, double clicks, chords, moves, drags out of the board, level
// choices and hiding through the menu actions, close requests answered No, keys and timer
// ticks; every message box is answered with Enter, Escape or its close box. The game's
// invariants are checked after every event and while every box is open.
//
// VARUDOV_SOAK_EVENTS and VARUDOV_SOAK_SECONDS bound the run (a short one by default),
// VARUDOV_SOAK_SEED repeats one. The resident memory must stay flat over the second half of the
// events: Qt's caches fill early and then stay, a leak grows in both halves.
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QRegularExpression>
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/core/BoardCensus.h"
#include "tests/support/MainWindowFixture.h"

namespace varudov::test {
namespace {

constexpr long kDefaultEvents = 5000;
constexpr long kDefaultSeconds = 40;
constexpr long kSampleEvents = 250;  // the resident memory is read every this many events
// A shorter run says little of its memory: Qt may still be warming up in its second half.
constexpr long kMemoryJudgedFromEvents = 2000;
constexpr long kSecondHalfGrowthLimitKb = 2 * 1024;
// Qt keeps pixmaps it will paint again in a cache of 10 MB and evicts only once it is full;
// Qt 6.8 fills it over the first 4000 events or so of this session. With a cache of 1 MB the
// filling ends within the first few hundred events, so that the second half of a short run
// shows what the program keeps, and the run soaks the eviction too.
constexpr int kPixmapCacheLimitKb = 1024;

// AddressSanitizer holds freed memory in its quarantine, so resident memory says nothing about
// leaks there; LeakSanitizer checks those instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryMeaningful = false;
#else
constexpr bool kResidentMemoryMeaningful = true;
#endif

const QString kOutside = QStringLiteral("Was willst Du außerhalb des Spielfeldes?!");
const QString kAlreadyOver = QStringLiteral("Das Spiel ist schon zu Ende!");
const QString kLost = QStringLiteral("Du bist ein VERSAGER!");
const QString kCloseQuestion = QStringLiteral("Willst du das Programm beenden?");
const QRegularExpression kWon(
    QStringLiteral("^Du bist ein guter Quinseljäger!\nDu brauchtest "
                   "nur (\\d+) Versuche!$"));
const QRegularExpression kPanel0(QStringLiteral(
    "^( Entfernung| Entfernungen:| Entfernungen: (\\(\\d{1,2}[.,]\\d\\d\\)  ){0,4})$"));
const QRegularExpression kPanel1(
    QStringLiteral("^( Koordinaten| Koordinaten: | Koordinaten: \\([0-9],[0-9]\\))$"));

long EnvNumber(const char* name, long fallback) {
  bool ok = false;
  const long value = qEnvironmentVariable(name).toLong(&ok);
  return ok && value >= 0 ? value : fallback;
}

// The resident memory of this process in kB (VmRSS), or -1.
long ResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

// Drops the offscreen platform's note for every fixed-size box, which would fill the log of a
// long run; every other message goes through.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
  previousHandler(type, context, message);
}

// Where a pointer event lands on the board.
struct BoardSpot {
  QPoint boardPos;  // relative to the cell area
  bool inCells;     // inside the cell area, where presses count
  Cell cell;        // the cell under it when inCells
};

class SoakTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    seed_ = static_cast<std::uint32_t>(EnvNumber("VARUDOV_SOAK_SEED", std::random_device{}()));
    rng_.seed(seed_);
    maxEvents_ = EnvNumber("VARUDOV_SOAK_EVENTS", kDefaultEvents);
    maxSeconds_ = EnvNumber("VARUDOV_SOAK_SECONDS", kDefaultSeconds);
    previousHandler = qInstallMessageHandler(QuietHandler);
    previousPixmapCacheLimitKb_ = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(kPixmapCacheLimitKb);
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    qInstallMessageHandler(previousHandler);
    QPixmapCache::setCacheLimit(previousPixmapCacheLimitKb_);
  }

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <typename T, std::size_t N>
  T Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(N) - 1))];
  }

  // --- What happened, for the failure message -------------------------------------------

  void Note(std::string what) {
    trace_.push_back(std::to_string(event_) + ": " + std::move(what));
    if (trace_.size() > 12) trace_.pop_front();
  }
  std::string Trace() const {
    std::string text = "seed " + std::to_string(seed_) + ", last events:\n";
    for (const std::string& line : trace_) text += "  " + line + "\n";
    return text;
  }
  void Fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    ADD_FAILURE() << "event " << event_ << ": " << what << "\n" << Trace();
  }
  void Expect(bool condition, const std::string& what) {
    if (!condition) Fail(what);
  }

  // --- Message boxes -----------------------------------------------------------------------

  // Every box gets Answer, recorded in `boxes` first.
  void WatchBoxes() {
    AnswerBox([this](QWidget* box) {
      WatchBoxes();
      Answer(box);
    });
  }

  void Answer(QWidget* box) {
    const QString caption = box->windowTitle();
    const QString text = BoxText(box);
    ++boxesByText_[kWon.match(text).hasMatch() ? QStringLiteral("(win)") : text];
    Note("  box \"" + caption.toStdString() + "\": " + text.toStdString());
    CheckInvariants("while a box is open");

    const bool confirmation = text == kCloseQuestion;
    const bool known = text == kOutside || text == kAlreadyOver || text == kLost ||
                       kWon.match(text).hasMatch() || confirmation;
    if (!known) Fail("unexpected box \"" + caption.toStdString() + "\": " + text.toStdString());

    const QPointer<QWidget> open(box);
    switch (Uniform(0, 2)) {
      case 0:
        // Enter; the close question gets No, with Tab from the focused Yes.
        if (confirmation) QTest::keyClick(box, Qt::Key_Tab);
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case 1:
        QTest::keyClick(box, Qt::Key_Escape);
        if (open && open->isVisible()) {
          Expect(text == kOutside, "Escape left a box open that has a cancel button");
          QTest::keyClick(box, Qt::Key_Return);  // Retry alone has none
        }
        break;
      default:
        box->close();
        break;
    }
    if (open && open->isVisible()) {
      Fail("the box stayed open after its answer: " + text.toStdString());
      open->close();
    }
  }

  // --- The invariants ----------------------------------------------------------------------

  void CheckInvariants(const std::string& when) {
    const TSpiel& game = sf->Game();
    const auto fail = [&](const std::string& what) { Fail(what + " (" + when + ")"); };
    const std::string broken = hidden_ ? BrokenRuleOfAGame(game.Stand(), maxAtHiding_)
                                       : BrokenRuleBeforeHiding(game.Stand());
    if (!broken.empty()) return fail(broken);
    if (game.Stand().MaxVersuche != (levelChosen_ ? levelDigs_ : 10))
      return fail("MaxVersuche " + std::to_string(game.Stand().MaxVersuche) +
                  " changed on its own");

    const bool running = hidden_ && !game.Stand().SpielVorbei;
    if (sf->Level->menuAction()->isEnabled() == running)
      return fail(running ? "the level menu is open during a game" : "the level menu is closed");
    if (sf->Verstecken->isEnabled() != (levelChosen_ && !running))
      return fail("Verstecken is " + std::string(sf->Verstecken->isEnabled() ? "en" : "dis") +
                  "abled");
    if (sf->SpielFeld->isEnabled() != hidden_) return fail("the board's enabled state");
    for (QAction* item : sf->Level->actions()) {
      if (item->isChecked() != (item == checkedLevel_))
        return fail("check mark on " + item->text().toStdString());
    }
    // The title rule itself is the game's; the window must show the title the game gave it.
    if (Title().toStdString() != game.Titel())
      return fail("title \"" + Title().toStdString() + "\", the game's \"" + game.Titel() + "\"");
    if (!kPanel0.match(Panel(0)).hasMatch()) return fail("panel 0: " + Panel(0).toStdString());
    if (!kPanel1.match(Panel(1)).hasMatch()) return fail("panel 1: " + Panel(1).toStdString());
    if (!sf->isVisible()) return fail("the main window closed");
  }

  // The game state that one event may or may not change.
  SpielStand State() const { return sf->Game().Stand(); }

  // --- Pointer targets ---------------------------------------------------------------------

  // Mostly inside a cell or on the line after it; now and then on the frame.
  BoardSpot RandomBoardSpot() {
    Cell cell{Uniform(0, 9), Uniform(0, 9)};
    // Now and then straight onto a hidden chest, or no game would ever be won.
    if (const std::vector<Cell> chests = CellsHolding(Versteckt); !chests.empty() && Chance(0.2))
      cell = chests[static_cast<std::size_t>(Uniform(0, static_cast<int>(chests.size()) - 1))];
    const QRect area = CellArea(cell);
    QPoint pos(area.left() + Uniform(0, CellPitch() - 1), area.top() + Uniform(0, CellPitch() - 1));
    if (Chance(0.1)) {
      if (Chance(0.5)) {
        pos.setX(Pick(FramePixels(LastCellAreaPixel().x())));
      } else {
        pos.setY(Pick(FramePixels(LastCellAreaPixel().y())));
      }
    }
    const QPoint last = LastCellAreaPixel();
    const bool inCells = pos.x() >= 0 && pos.y() >= 0 && pos.x() <= last.x() && pos.y() <= last.y();
    return {pos, inCells, cell};
  }

  // A board position clearly outside the board: the window's margin (or the menu bar above).
  QPoint RandomOutsideBoard() {
    const QPoint last = LastCellAreaPixel();
    const int outsideRight = last.x() + TStringGrid::kFrame + 1;  // the margin right of the board
    switch (Uniform(0, 3)) {
      case 0:
        return {Uniform(-17, -3), Uniform(-17, 320)};
      case 1:
        return {Uniform(outsideRight, outsideRight + 15), Uniform(-17, 320)};
      case 2:
        return {Uniform(0, last.x()), Uniform(-30, -3)};
      default:  // a frame pixel off the board: the first on the left, the second on the right
        return {Uniform(-1, 0) == 0 ? -1 : last.x() + TStringGrid::kFrame, Uniform(0, last.y())};
    }
  }

  // The frame pixels before the cell area and after its `last` pixel, in one direction.
  static std::array<int, 4> FramePixels(int last) {
    return {-TStringGrid::kFrame, -1, last + 1, last + TStringGrid::kFrame};
  }

  static std::string Describe(QPoint p) {
    return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
  }

  static std::string Describe(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    std::string text = button == Qt::LeftButton     ? "left"
                       : button == Qt::RightButton  ? "right"
                       : button == Qt::MiddleButton ? "middle"
                       : button == Qt::BackButton   ? "back"
                                                    : "forward";
    if (modifiers & Qt::ShiftModifier) text += "+shift";
    if (modifiers & Qt::ControlModifier) text += "+ctrl";
    if (modifiers & Qt::AltModifier) text += "+alt";
    if (modifiers & Qt::MetaModifier) text += "+meta";
    return text;
  }

  Qt::MouseButton RandomButton() {
    static constexpr std::array<Qt::MouseButton, 5> kOthers{
        Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton, Qt::RightButton};
    return Chance(0.55) ? Qt::LeftButton : Pick(kOthers);
  }

  // Any of the sixteen combinations of Shift, Ctrl, Alt and Meta, none held half the time.
  Qt::KeyboardModifiers RandomModifiers() {
    if (Chance(0.5)) return Qt::NoModifier;
    static constexpr std::array<Qt::KeyboardModifier, 4> kKeys{
        Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier};
    const int bits = Uniform(0, 15);
    Qt::KeyboardModifiers modifiers;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      if (bits & (1 << i)) modifiers |= kKeys[i];
    }
    return modifiers;
  }

  QPoint Widget(QPoint boardPos) const { return TStringGrid::ToWidget(boardPos); }

  // --- Checks of one press -----------------------------------------------------------------

  // After `presses` presses on `spot` of which only the first could dig (`digs`): what may
  // have changed, and which boxes came.
  void CheckPresses(const SpielStand& before, const BoardSpot& spot, int presses, bool digs) {
    const SpielStand after = State();
    const bool counts = hidden_ && spot.inCells;
    if (!counts || before.SpielVorbei) {
      Expect(after == before, "a press changed the game it could not reach");
      const int expected = counts ? presses : 0;
      Expect(static_cast<int>(boxes.size()) == expected,
             std::to_string(boxes.size()) + " boxes for " + std::to_string(expected) +
                 " presses after the end");
      for (const Box& box : boxes) Expect(box.text == kAlreadyOver, "wrong box after the end");
      return;
    }
    const std::int32_t code = before.Feld[spot.cell.col][spot.cell.row];
    const bool dug = digs && (code == Leer || code == Versteckt);
    Expect(after.Versuche == before.Versuche + (dug ? 1 : 0),
           dug ? "a plain left press did not dig" : "a press dug that must not");
    for (int i = 0; i < Spalten; ++i) {
      for (int j = 0; j < Zeilen; ++j) {
        const std::int32_t was = before.Feld[i][j];
        const std::int32_t now = after.Feld[i][j];
        const bool pressed = i == spot.cell.col && j == spot.cell.row;
        const bool ok = now == was || (dug && pressed && now == (was == Leer ? Maulwurf : Fund)) ||
                        (after.SpielVorbei && was == Versteckt && now == Fund);
        Expect(ok, "cell " + std::to_string(i) + "," + std::to_string(j) + " went from " +
                       std::to_string(was) + " to " + std::to_string(now));
      }
    }
    // The end of the game brings one box, and every later press of the same event another.
    if (!after.SpielVorbei) {
      Expect(boxes.empty(), "a box during the game");
    } else {
      Expect(!boxes.empty() && (boxes[0].text == kLost || kWon.match(boxes[0].text).hasMatch()),
             "the end of the game brought no end message");
      for (std::size_t i = 1; i < boxes.size(); ++i)
        Expect(boxes[i].text == kAlreadyOver, "wrong box after the end");
    }
  }

  // --- The events --------------------------------------------------------------------------

  void Click() {
    const BoardSpot spot = RandomBoardSpot();
    const Qt::MouseButton button = RandomButton();
    const Qt::KeyboardModifiers modifiers = RandomModifiers();
    Note("click " + Describe(button, modifiers) + " at " + Describe(spot.boardPos));
    const SpielStand before = State();
    QTest::mouseClick(sf->SpielFeld, button, modifiers, Widget(spot.boardPos));
    CheckPresses(before, spot, 1, PlainLeft(button, modifiers));
  }

  void DoubleClick() {
    const BoardSpot spot = RandomBoardSpot();
    const Qt::MouseButton button = RandomButton();
    const Qt::KeyboardModifiers modifiers = RandomModifiers();
    Note("double click " + Describe(button, modifiers) + " at " + Describe(spot.boardPos));
    const SpielStand before = State();
    QTest::mouseDClick(sf->SpielFeld, button, modifiers, Widget(spot.boardPos));
    CheckPresses(before, spot, 2, PlainLeft(button, modifiers));
  }

  // A left press while another button is held: neither press digs.
  void Chord() {
    static constexpr std::array<Qt::MouseButton, 2> kHeld{Qt::RightButton, Qt::MiddleButton};
    const BoardSpot spot = RandomBoardSpot();
    const Qt::MouseButton held = Pick(kHeld);
    Note("chord " + Describe(held, {}) + " then left at " + Describe(spot.boardPos));
    const SpielStand before = State();
    const QPoint at = Widget(spot.boardPos);
    QTest::mousePress(sf->SpielFeld, held, {}, at);
    QTest::mousePress(sf->SpielFeld, Qt::LeftButton, {}, at);
    QTest::mouseRelease(sf->SpielFeld, Qt::LeftButton, {}, at);
    QTest::mouseRelease(sf->SpielFeld, held, {}, at);
    CheckPresses(before, spot, 2, false);
  }

  static bool PlainLeft(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    return button == Qt::LeftButton &&
           !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  }

  void CheckHoverReadout(const BoardSpot& spot) {
    if (!hidden_ || !spot.inCells) return;
    const QString expected =
        QStringLiteral(" Koordinaten: (%1,%2)").arg(spot.cell.col).arg(spot.cell.row);
    Expect(Panel(1) == expected, "hover shows " + Panel(1).toStdString());
    const std::int32_t code = sf->Game().Stand().Feld[spot.cell.col][spot.cell.row];
    if (code == Leer || code == Versteckt) {
      Expect(Panel(0) == " Entfernungen:", "hover over an undug cell shows a list");
    } else {
      Expect(Panel(0).toStdString() == sf->Game().Entfernungen(spot.cell.col, spot.cell.row),
             "hover over a dug cell shows " + Panel(0).toStdString());
    }
  }

  void Move() {
    const BoardSpot spot = RandomBoardSpot();
    Note("move to " + Describe(spot.boardPos));
    const SpielStand before = State();
    QTest::mouseMove(sf->SpielFeld, Widget(spot.boardPos));
    Expect(State() == before && boxes.empty(), "a move changed the game or brought a box");
    CheckHoverReadout(spot);
  }

  // Over the green margin (which blanks the coordinates), the status bar or the menu bar.
  void MoveOffTheBoard() {
    const SpielStand before = State();
    switch (Uniform(0, 2)) {
      case 0: {
        // Not (0, 0): QTest takes a null point for the widget's centre.
        const QPoint margin(Uniform(1, 15), Uniform(0, 340));
        Note("move over the margin " + Describe(margin));
        QTest::mouseMove(sf->ClientArea(), margin);
        Expect(Panel(1) == " Koordinaten: ",
               "the margin left panel 1 at " + Panel(1).toStdString());
        break;
      }
      case 1: {
        const QString coordinates = Panel(1);
        Note("move over the status bar");
        QTest::mouseMove(sf->StatusBar, QPoint(Uniform(1, 344), Uniform(0, 25)));
        Expect(Panel(1) == coordinates, "a move over the status bar changed panel 1");
        break;
      }
      default:
        Note("move over the menu bar");
        QTest::mouseMove(sf->MainMenu, QPoint(Uniform(1, 344), Uniform(0, 10)));
        break;
    }
    Expect(State() == before && boxes.empty(), "a move changed the game or brought a box");
  }

  // A left press on the board, moves over the cells, then often a move out of the board:
  // while the drag lasts, leaving the board brings its message once.
  void Drag(Qt::MouseButton button) {
    const BoardSpot start = RandomBoardSpot();
    const Qt::KeyboardModifiers modifiers = Chance(0.8) ? Qt::NoModifier : RandomModifiers();
    Note("drag " + Describe(button, modifiers) + " from " + Describe(start.boardPos));
    const SpielStand before = State();
    QTest::mousePress(sf->SpielFeld, button, modifiers, Widget(start.boardPos));
    CheckPresses(before, start, 1, PlainLeft(button, modifiers));
    const bool dragging = button == Qt::LeftButton && hidden_ && start.inCells && boxes.empty();
    boxes.clear();

    for (int i = Uniform(0, 3); i > 0; --i) {
      const QPoint pos(Uniform(0, LastCellAreaPixel().x()), Uniform(0, LastCellAreaPixel().y()));
      const BoardSpot spot{pos, true, {pos.x() / CellPitch(), pos.y() / CellPitch()}};
      QTest::mouseMove(sf->SpielFeld, Widget(spot.boardPos));
      if (dragging) CheckHoverReadout(spot);
    }
    const SpielStand held = State();
    if (Chance(0.7)) {
      const QPoint out = RandomOutsideBoard();
      Note("  out to " + Describe(out));
      QTest::mouseMove(sf->SpielFeld, Widget(out));
      QTest::mouseMove(sf->SpielFeld, Widget(RandomOutsideBoard()));  // no second message
      Expect(boxes.size() == (dragging ? 1u : 0u),
             std::to_string(boxes.size()) + " boxes for leaving the board");
      for (const Box& box : boxes) Expect(box.text == kOutside, "wrong box for leaving the board");
      if (dragging) Expect(Panel(1) == " Koordinaten: ", "leaving the board kept the coordinates");
    }
    Expect(State() == held, "moving during a drag changed the game");
    QTest::mouseRelease(sf->SpielFeld, button, modifiers, Widget(RandomBoardSpot().boardPos));
  }

  void ChooseLevel() {
    const SpielStand before = State();
    if (!sf->Level->menuAction()->isEnabled()) {
      Note("level menu closed");  // the player cannot open it
      return;
    }
    const int index = Uniform(0, 5);
    QAction* item = sf->Level->actions().at(index);
    Note("level " + std::to_string(index + 1));
    item->trigger();
    levelChosen_ = true;
    levelDigs_ = Levels[static_cast<std::size_t>(index)].maxVersuche;
    checkedLevel_ = item;
    SpielStand expected = before;
    expected.MaxVersuche = levelDigs_;
    Expect(State() == expected && boxes.empty(), "choosing a level changed the game");
  }

  void Hide() {
    const bool enabled = sf->Verstecken->isEnabled();
    Note(enabled ? "hide" : "hide (disabled)");
    const SpielStand before = State();
    sf->Verstecken->trigger();
    if (!enabled) {
      Expect(State() == before, "a disabled Verstecken hid the chests");
      return;
    }
    hidden_ = true;
    ++games_;
    maxAtHiding_ = sf->Game().Stand().MaxVersuche;
    Expect(sf->Game().Stand().Versuche == 0 && sf->Game().Stand().Funde == 0 &&
               !sf->Game().Stand().SpielVorbei && CellsHolding(Versteckt).size() == 4u,
           "hiding did not start a fresh game");
  }

  void RequestClose() {
    const SpielStand before = State();
    const bool byMenu = Chance(0.5);
    Note(byMenu ? "Beenden" : "close request");
    if (byMenu) {
      sf->Beenden->trigger();
    } else {
      sf->close();
    }
    Expect(boxes.size() == 1u && boxes[0].text == kCloseQuestion,
           "a close request did not ask exactly once");
    Expect(State() == before && sf->isVisible(), "a close answered No changed the game");
  }

  // The platform's pointer rests over the status bar, inside the window, where its moves reach
  // no handler (the simulated presses and moves do not carry it along), so the real ticks keep
  // the coordinates; the soak's own ticks sometimes see it outside.
  QPoint RestingPointer() const { return sf->StatusBar->mapToGlobal(QPoint(100, 10)); }
  void RestPointerInside() {
    QCursor::setPos(RestingPointer());
    QCoreApplication::processEvents();  // the move that placing the pointer reports
  }

  void Tick() {
    const bool outside = Chance(0.5);
    Note(outside ? "timer tick, pointer outside" : "timer tick");
    const SpielStand before = State();
    const QString coordinates = Panel(1);
    if (outside) {
      QCursor::setPos(sf->frameGeometry().bottomRight() + QPoint(2, 2));
      QCoreApplication::processEvents();  // the crossing of the window's edge that this reports
    }
    sf->UhrTimer();
    Expect(Panel(1) == (outside ? QStringLiteral(" Koordinaten: ") : coordinates),
           "the tick left panel 1 at " + Panel(1).toStdString());
    if (outside) RestPointerInside();
    Expect(State() == before && boxes.empty(), "a tick changed the game or brought a box");
  }

  void Key() {
    static constexpr std::array<Qt::Key, 10> kKeys{
        Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Home,
        Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Space};
    const Qt::Key key = Pick(kKeys);
    const Qt::KeyboardModifiers modifiers = Chance(0.2) ? Qt::ControlModifier : Qt::NoModifier;
    Note("key " + QKeySequence(key | modifiers).toString().toStdString());
    const SpielStand before = State();
    TypeKey(sf.get(), key, modifiers);
    Expect(State() == before && boxes.empty(), "a key changed the game or brought a box");
    if (const auto current = sf->SpielFeld->CurrentCell()) {
      Expect(current->x() >= 0 && current->x() <= 9 && current->y() >= 0 && current->y() <= 9,
             "the current cell left the board");
    }
  }

  void RunOneEvent() {
    enum Kind {
      kClick,
      kDouble,
      kChord,
      kMove,
      kMoveOff,
      kDrag,
      kRightDrag,
      kLevel,
      kHide,
      kClose,
      kTick,
      kKey
    };
    static const std::array<double, 12> kWeights{30, 8, 4, 20, 6, 8, 2, 5, 5, 2, 2, 6};
    std::discrete_distribution<int> kinds(kWeights.begin(), kWeights.end());
    boxes.clear();
    switch (kinds(rng_)) {
      case kClick:
        Click();
        break;
      case kDouble:
        DoubleClick();
        break;
      case kChord:
        Chord();
        break;
      case kMove:
        Move();
        break;
      case kMoveOff:
        MoveOffTheBoard();
        break;
      case kDrag:
        Drag(Qt::LeftButton);
        break;
      case kRightDrag:
        Drag(Qt::RightButton);
        break;
      case kLevel:
        ChooseLevel();
        break;
      case kHide:
        Hide();
        break;
      case kClose:
        RequestClose();
        break;
      case kTick:
        Tick();
        break;
      default:
        Key();
        break;
    }
    // Without a window manager nothing gives the activation back after a box.
    if (!boxes.empty()) sf->activateWindow();
    CheckInvariants("after the event");
  }

  std::uint32_t seed_ = 0;
  std::mt19937 rng_;
  long maxEvents_ = 0;
  long maxSeconds_ = 0;
  int previousPixmapCacheLimitKb_ = 0;
  long event_ = 0;
  bool failed_ = false;
  std::deque<std::string> trace_;
  int games_ = 0;
  std::map<QString, int> boxesByText_;

  // What the player did so far.
  bool levelChosen_ = false;  // any level, ever
  int levelDigs_ = 10;        // the digs of the last level chosen
  QAction* checkedLevel_ = nullptr;
  bool hidden_ = false;  // the first hiding happened
  int maxAtHiding_ = 0;
};

TEST_F(SoakTest, RandomSessionKeepsTheGameConsistentAndMemoryFlat) {
  CreateWindow(seed_);
  WatchBoxes();
  RestPointerInside();
  ASSERT_EQ(QCursor::pos(), RestingPointer()) << "this platform cannot place the pointer";
  std::printf("SoakTest: seed %u (repeat with VARUDOV_SOAK_SEED=%u), up to %ld events or %ld s\n",
              seed_, seed_, maxEvents_, maxSeconds_);
  std::fflush(stdout);
  // The resident memory at event 0, kSampleEvents, 2 × kSampleEvents, ...
  std::vector<long> residentKb{ResidentKb()};

  QElapsedTimer clock;
  clock.start();
  CheckInvariants("at the start");
  while (!failed_ && event_ < maxEvents_ && clock.elapsed() < maxSeconds_ * 1000) {
    ++event_;
    RunOneEvent();
    if (event_ % kSampleEvents == 0) residentKb.push_back(ResidentKb());
  }
  const long endKb = ResidentKb();
  const long middleEvent = event_ / 2 / kSampleEvents * kSampleEvents;
  const long middleKb = residentKb[static_cast<std::size_t>(middleEvent / kSampleEvents)];
  std::printf("SoakTest: %ld events in %.1f s; VmRSS by event (kB):", event_,
              static_cast<double>(clock.elapsed()) / 1000.0);
  const std::size_t printEvery = residentKb.size() / 20 + 1;  // some 20 samples of a long run
  for (std::size_t i = 0; i + 1 < residentKb.size(); i += printEvery)
    std::printf(" %ld:%ld", static_cast<long>(i) * kSampleEvents, residentKb[i]);
  std::printf(" %ld:%ld\n", event_, endKb);
  std::printf("SoakTest: growth up to event %ld: %+ld kB, after it: %+ld kB (limit %ld kB)\n",
              middleEvent, middleKb - residentKb.front(), endKb - middleKb,
              kSecondHalfGrowthLimitKb);
  std::printf("SoakTest: %d games hidden; boxes answered:", games_);
  for (const auto& [text, count] : boxesByText_)
    std::printf(" %d \"%s\";", count, qUtf8Printable(text));
  std::printf("\n");
  std::fflush(stdout);

  ASSERT_FALSE(failed_);
  EXPECT_GT(event_, 0);
  if (event_ >= kMemoryJudgedFromEvents && kResidentMemoryMeaningful) {
    EXPECT_LE(endKb - middleKb, kSecondHalfGrowthLimitKb)
        << "resident memory grew from " << middleKb << " kB at event " << middleEvent << " to "
        << endKb << " kB at event " << event_ << " (from " << residentKb.front()
        << " kB at the start)";
  }
}

}  // namespace
}  // namespace varudov::test
