// The application object: its title, the full-stop rule, the error box for exceptions that
// leave event handlers.
#include "platform/boxes/Application.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "core/Laufzeitfehler.h"
#include "platform/Errors.h"
#include "platform/boxes/ErrorBox.h"
#include "tests/support/CaseName.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AnswerNextModal;
using test::CloseWhenDone;
using test::TypeKey;
using test::WaitUntil;

struct TitleCase {
  const char* name;
  QString path;
  QString title;
};

void PrintTo(const TitleCase& c, std::ostream* out) {
  *out << c.name;
}

class TitleFromExecutable : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleFromExecutable, NameAfterLastSeparatorCutAtFirstDotRestInLowerCase) {
  EXPECT_EQ(TApplication::TitleFromExecutable(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TitleFromExecutable,
    ::testing::Values(TitleCase{"Bare", "VarudovAdure", "Varudovadure"},
                      TitleCase{"TwoDots", "/usr/games/MEIN.SPIEL.EXE", "Mein"},
                      TitleCase{"LowerCase", "spiel.exe", "spiel"},
                      TitleCase{"WindowsPath", "C:\\Spiele\\VarudovAdure.exe", "Varudovadure"},
                      TitleCase{"DotOnlyInFolder", "/home/spieler/Spiele.d/SCHATZ", "Schatz"},
                      TitleCase{"Umlauts", "./ÄRGER.bin", "Ärger"},
                      TitleCase{"DotFirst", "/usr/games/.versteckt", ""},
                      TitleCase{"Empty", "", ""}),
    test::CaseName());

struct FullStopCase {
  const char* name;
  std::string text;
  std::string shown;
};

void PrintTo(const FullStopCase& c, std::ostream* out) {
  *out << c.name;
}

class WithFullStop : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(WithFullStop, AddedOnlyAfterACodeAboveTheFullStop) {
  EXPECT_EQ(varudov::WithFullStop(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WithFullStop,
    ::testing::Values(FullStopCase{"ExclamationMark", "Halt!", "Halt!"},
                      FullStopCase{"Parenthesis", "(leer)", "(leer)"},
                      FullStopCase{"Empty", "", ""}, FullStopCase{"FullStop", "Ende.", "Ende."},
                      FullStopCase{"Blank", "x ", "x "},
                      FullStopCase{"Letter", "Integerüberlauf", "Integerüberlauf."},
                      FullStopCase{"Digit", "Stufe 6", "Stufe 6."},
                      FullStopCase{"QuestionMark", "Warum?", "Warum?."},
                      FullStopCase{"Colon", "Datei:", "Datei:."},
                      FullStopCase{"Umlaut", "Tschü", "Tschü."},
                      FullStopCase{"Slash", "a/b", "a/b."}),
    test::CaseName());

TEST(TApplication, TitleFollowsTheTestProgramsName) {
  ASSERT_NE(Application(), nullptr);
  EXPECT_EQ(Application()->Title(), "Applicationtest");
}

// What an error box showed.
struct ShownBox {
  QString caption;
  QString text;
  QStringList buttons;
  QImage icon;
};

// Answers the next box with Enter and records what it showed.
std::shared_ptr<bool> RecordNextBox(ShownBox& shown) {
  return AnswerNextModal([&shown](QWidget* box) {
    CloseWhenDone closer(box);
    shown.caption = box->windowTitle();
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (label->pixmap().isNull())
        shown.text = label->text();
      else
        shown.icon = label->pixmap().toImage();
    }
    for (QPushButton* button : box->findChildren<QPushButton*>()) shown.buttons << button->text();
    TypeKey(box, Qt::Key_Return);
  });
}

QImage StopIcon(QSize size) {
  return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size).toImage();
}

// A window whose mouse press and timer handlers throw once when told to.
class Thrower : public QWidget {
 public:
  std::function<void()> throwOnPress;
  std::function<void()> throwOnTick;
  int presses = 0;
  int ticks = 0;
  bool pressFinished = false;

  Thrower() {
    resize(200, 120);
    connect(&timer_, &QTimer::timeout, this, [this] {
      ++ticks;
      if (auto thrower = std::exchange(throwOnTick, nullptr)) thrower();
    });
  }
  void StartTimer() { timer_.start(20); }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    ++presses;
    pressFinished = false;
    if (auto thrower = std::exchange(throwOnPress, nullptr)) thrower();
    pressFinished = true;
  }

 private:
  QTimer timer_;
};

class ErrorBox : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  Thrower window_;
};

struct ThrownCase {
  const char* name;
  std::function<void()> thrower;
  QString text;
};

void PrintTo(const ThrownCase& c, std::ostream* out) {
  *out << c.name;
}

class ErrorBoxFromMouse : public ErrorBox, public ::testing::WithParamInterface<ThrownCase> {};

TEST_P(ErrorBoxFromMouse, ShowsTheTextAndTheProgramGoesOn) {
  window_.throwOnPress = GetParam().thrower;
  ShownBox shown;
  auto answered = RecordNextBox(shown);
  QTest::mouseClick(&window_, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return *answered; }));

  EXPECT_FALSE(window_.pressFinished) << "the handler ends at the error";
  EXPECT_EQ(shown.caption, Application()->Title());
  EXPECT_EQ(shown.text, GetParam().text);
  EXPECT_EQ(shown.buttons, QStringList{"OK"});
  EXPECT_EQ(shown.icon, StopIcon(shown.icon.size()));

  EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &window_; }));
  QTest::mouseClick(&window_, Qt::LeftButton);
  EXPECT_EQ(window_.presses, 2);
  EXPECT_TRUE(window_.pressFinished);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorBoxFromMouse,
    ::testing::Values(
        ThrownCase{"RangeCheck", [] { CheckedIndex(10, 0, 9); }, "Fehler bei Bereichsprüfung."},
        ThrownCase{"Overflow", [] { CheckedAdd(INT32_MAX, 1); }, "Integerüberlauf."},
        ThrownCase{"Refusal",
                   [] {
                     throw EInvalidOperation(
                         "Aus einem sichtbaren Fenster kann kein modales gemacht werden");
                   },
                   "Aus einem sichtbaren Fenster kann kein modales gemacht werden."},
        ThrownCase{"EndsInExclamationMark", [] { throw std::runtime_error("Halt!"); }, "Halt!"},
        ThrownCase{"NotAStdException", [] { throw 42; }, "Unbekannter Fehler."}),
    test::CaseName());

TEST_F(ErrorBox, FromATimerAndTheTimerTicksOn) {
  window_.throwOnTick = [] { CheckedMul(1 << 20, 1 << 20); };
  ShownBox shown;
  auto answered = RecordNextBox(shown);
  window_.StartTimer();
  ASSERT_TRUE(WaitUntil([&] { return *answered; }));
  EXPECT_EQ(shown.text, "Integerüberlauf.");
  EXPECT_EQ(shown.caption, Application()->Title());

  const int ticksAfterBox = window_.ticks;
  EXPECT_TRUE(WaitUntil([&] { return window_.ticks >= ticksAfterBox + 3; }));
  EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &window_; }));
}

TEST_F(ErrorBox, KeyboardFocusReturnsToTheWindowThatWasActiveBefore) {
  auto* edit = new QLineEdit(&window_);
  edit->setGeometry(150, 90, 40, 20);
  edit->show();
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  window_.throwOnPress = [] { CheckedIndex(-1, 0, 9); };
  ShownBox shown;
  auto answered = RecordNextBox(shown);
  QTest::mouseClick(&window_, Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(*answered);
  EXPECT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == edit; }));
}

// A handler connected through Guard: its error ends it and shows the box right there, even where
// no event delivery of Qt's stands around the signal (QAction::trigger called directly).
TEST(Guard, AFailingHandlerShowsTheBoxAndStaysConnected) {
  QAction action;
  action.setCheckable(true);
  int runs = 0;
  std::optional<bool> checkedSeen;
  QObject::connect(&action, &QAction::triggered, Guard([&runs] {
    if (++runs == 1) CheckedIndex(10, 0, 9);
  }));
  QObject::connect(&action, &QAction::triggered,
                   Guard([&checkedSeen](bool checked) { checkedSeen = checked; }));

  ShownBox shown;
  auto answered = RecordNextBox(shown);
  action.trigger();
  ASSERT_TRUE(*answered);
  EXPECT_EQ(shown.text, "Fehler bei Bereichsprüfung.");
  EXPECT_EQ(shown.caption, Application()->Title());
  EXPECT_EQ(checkedSeen, true) << "the error ends its own handler only";

  action.trigger();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(checkedSeen, false);
}

TEST(TApplication, ShowErrorTextAppliesTheFullStopRule) {
  ShownBox shown;
  auto answered = RecordNextBox(shown);
  Application()->ShowErrorText("Datei Truhe.bmp kann nicht geöffnet werden");
  ASSERT_TRUE(*answered);
  EXPECT_EQ(shown.text, "Datei Truhe.bmp kann nicht geöffnet werden.");
  EXPECT_EQ(shown.caption, Application()->Title());
}

}  // namespace
}  // namespace varudov
