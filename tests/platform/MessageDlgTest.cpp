// The message box: button order and captions, keys, close box, captions and icons by kind,
// line breaks, placement and modality.
#include "platform/boxes/MessageDlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/Workarounds.h"
#include "tests/support/AccessibilitySupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AnswerNextModal;
using test::CloseWhenDone;
using test::TypeKey;
using test::WaitUntil;

// The box's buttons from left to right.
std::vector<QPushButton*> ButtonsLeftToRight(QWidget* box) {
  auto buttons = box->findChildren<QPushButton*>();
  std::vector<QPushButton*> sorted(buttons.begin(), buttons.end());
  std::sort(sorted.begin(), sorted.end(),
            [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  return sorted;
}

std::vector<QString> Captions(const std::vector<QPushButton*>& buttons) {
  std::vector<QString> captions;
  for (QPushButton* button : buttons) captions.push_back(button->text());
  return captions;
}

// The label that shows the message: the one without a picture.
QLabel* TextLabel(QWidget* box) {
  for (QLabel* label : box->findChildren<QLabel*>())
    if (label->pixmap().isNull()) return label;
  return nullptr;
}

QLabel* IconLabel(QWidget* box) {
  for (QLabel* label : box->findChildren<QLabel*>())
    if (!label->pixmap().isNull()) return label;
  return nullptr;
}

// Opens a box and lets `answer` handle it; returns the box's result.
TModalResult Ask(TMsgDlgButtons buttons, const std::function<void(QWidget*)>& answer,
                 TMsgDlgType kind = mtConfirmation, const QString& text = "Wirklich?") {
  auto answered = AnswerNextModal([answer](QWidget* box) {
    CloseWhenDone closer(box);
    EXPECT_TRUE(QTest::qWaitForWindowActive(box));
    answer(box);
  });
  const TModalResult result = MessageDlg(text, kind, buttons, 0);
  EXPECT_TRUE(*answered) << "no box was opened";
  return result;
}

struct LayoutCase {
  const char* name;
  TMsgDlgButtons buttons;
  std::vector<QString> captions;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageDlgLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MessageDlgLayout, FixedOrderCentredBelowTheTextLeftmostFocusedCloseBoxGivesCancel) {
  const LayoutCase& c = GetParam();
  const TModalResult result = Ask(c.buttons, [&c](QWidget* box) {
    const auto buttons = ButtonsLeftToRight(box);
    EXPECT_EQ(Captions(buttons), c.captions);
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(QApplication::focusWidget(), buttons.front());

    const QLabel* text = TextLabel(box);
    ASSERT_NE(text, nullptr);
    for (QPushButton* button : buttons) {
      EXPECT_EQ(button->y(), buttons.front()->y()) << "one row";
      EXPECT_GE(button->y(), text->geometry().bottom()) << "below the text";
      EXPECT_FALSE(button->isDefault());
    }
    const int leftGap = buttons.front()->x();
    const int rightGap = box->width() - 1 - buttons.back()->geometry().right();
    EXPECT_LE(std::abs(leftGap - rightGap), 1) << "row centred";
    box->close();  // the close box
  });
  EXPECT_EQ(result, mrCancel);
}

// The text labels the button that has the focus as the box opens, and only that one, so that a
// screen reader reads the text with the button also where it misses the box's activation.
// Where the installed Orca needs it (work-around BoxTextOnButton); no button is labelled where not.
TEST_P(MessageDlgLayout, TheTextLabelsTheButtonFocusedAsTheBoxOpens) {
  const LayoutCase& c = GetParam();
  const bool labelled = WorkaroundNeeded(Workaround::BoxTextOnButton);
  Ask(c.buttons, [labelled](QWidget* box) {
    const auto buttons = ButtonsLeftToRight(box);
    ASSERT_FALSE(buttons.empty());
    QAccessibleInterface* text = test::AccessibleOf(TextLabel(box));
    for (QPushButton* button : buttons) {
      const auto labels = test::AccessibleOf(button)->relations(QAccessible::Label);
      if (button == buttons.front() && labelled) {
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels.front().first, text);
        EXPECT_EQ(test::NameOf(labels.front().first), "Wirklich?");
      } else {
        EXPECT_TRUE(labels.isEmpty()) << button->text().toStdString();
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(ButtonSets, MessageDlgLayout,
                         ::testing::Values(LayoutCase{"YesNo", mbNo | mbYes, {"&Ja", "&Nein"}},
                                           LayoutCase{"OK", mbOK, {"OK"}},
                                           LayoutCase{"Retry", mbRetry, {"&Wiederholen"}},
                                           LayoutCase{"All",
                                                      mbRetry | mbOK | mbNo | mbYes,
                                                      {"&Ja", "&Nein", "OK", "&Wiederholen"}}),
                         test::CaseName());

// A key typed into a fresh box; nullopt: the box stays open (it is closed afterwards, which
// must give mrCancel).
struct KeyCase {
  const char* name;
  TMsgDlgButtons buttons;
  std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
  std::optional<TModalResult> result;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageDlgKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MessageDlgKeys, AnswerAsTheGameExpects) {
  const KeyCase& c = GetParam();
  bool stayedOpen = false;
  const TModalResult result = Ask(c.buttons, [&c, &stayedOpen](QWidget* box) {
    for (const auto& [key, modifiers] : c.keys) TypeKey(box, key, modifiers);
    QCoreApplication::processEvents();
    stayedOpen = box->isVisible() && QApplication::activeModalWidget() == box;
  });
  if (c.result) {
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(result, *c.result);
  } else {
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, mrCancel);
  }
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageDlgKeys,
    ::testing::Values(
        KeyCase{"YesNoEnter", mbYes | mbNo, {{Qt::Key_Return, kNone}}, mrYes},
        KeyCase{"YesNoKeypadEnter", mbYes | mbNo, {{Qt::Key_Enter, Qt::KeypadModifier}}, mrYes},
        KeyCase{"YesNoEscape", mbYes | mbNo, {{Qt::Key_Escape, kNone}}, mrNo},
        KeyCase{
            "YesNoTabEnter", mbYes | mbNo, {{Qt::Key_Tab, kNone}, {Qt::Key_Return, kNone}}, mrNo},
        KeyCase{
            "YesNoShiftEnter", mbYes | mbNo, {{Qt::Key_Return, Qt::ShiftModifier}}, std::nullopt},
        KeyCase{"YesNoAltEnter", mbYes | mbNo, {{Qt::Key_Return, Qt::AltModifier}}, std::nullopt},
        KeyCase{
            "YesNoCtrlEscape", mbYes | mbNo, {{Qt::Key_Escape, Qt::ControlModifier}}, std::nullopt},
        KeyCase{"YesNoAltF4", mbYes | mbNo, {{Qt::Key_F4, Qt::AltModifier}}, mrCancel},
        KeyCase{"OkEnter", mbOK, {{Qt::Key_Return, kNone}}, mrOk},
        KeyCase{"OkEscape", mbOK, {{Qt::Key_Escape, kNone}}, mrOk},
        KeyCase{"OkShiftEscape", mbOK, {{Qt::Key_Escape, Qt::ShiftModifier}}, std::nullopt},
        KeyCase{"RetryEnter", mbRetry, {{Qt::Key_Return, kNone}}, mrRetry},
        KeyCase{"RetryEscape", mbRetry, {{Qt::Key_Escape, kNone}}, std::nullopt},
        KeyCase{"AllEnter", mbYes | mbNo | mbOK | mbRetry, {{Qt::Key_Return, kNone}}, mrYes},
        KeyCase{"AllEscape", mbYes | mbNo | mbOK | mbRetry, {{Qt::Key_Escape, kNone}}, mrNo},
        KeyCase{"AllTabTabTabEnter",
                mbYes | mbNo | mbOK | mbRetry,
                {{Qt::Key_Tab, kNone},
                 {Qt::Key_Tab, kNone},
                 {Qt::Key_Tab, kNone},
                 {Qt::Key_Return, kNone}},
                mrRetry}),
    test::CaseName());

TEST(MessageDlg, ClickedButtonGivesItsResult) {
  const TModalResult result = Ask(mbYes | mbNo | mbOK | mbRetry, [](QWidget* box) {
    QTest::mouseClick(ButtonsLeftToRight(box).at(2), Qt::LeftButton);
  });
  EXPECT_EQ(result, mrOk);
}

struct KindCase {
  const char* name;
  TMsgDlgType kind;
  QString caption;
  QStyle::StandardPixmap icon;
};

void PrintTo(const KindCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageDlgKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(MessageDlgKind, CaptionAndStandardIcon) {
  const KindCase& c = GetParam();
  Ask(
      mbOK,
      [&c](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), c.caption);
        const QLabel* icon = IconLabel(box);
        ASSERT_NE(icon, nullptr);
        const QPixmap shown = icon->pixmap();
        const QPixmap expected = box->style()->standardIcon(c.icon).pixmap(shown.size());
        EXPECT_EQ(shown.toImage(), expected.toImage());
      },
      c.kind);
}

// Screen readers meet the box as an alert with its caption, its text and an icon named by
// the kind.
TEST_P(MessageDlgKind, AlertWithTextAndIconNamedByKind) {
  const KindCase& c = GetParam();
  Ask(
      mbOK,
      [&c](QWidget* box) {
        QAccessibleInterface* alert = test::AccessibleOf(box);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(test::NameOf(alert), c.caption);
        EXPECT_EQ(test::NameOf(test::AccessibleOf(TextLabel(box))), "Wirklich?");
        EXPECT_EQ(test::NameOf(test::AccessibleOf(IconLabel(box))), c.caption);
      },
      c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageDlgKind,
    ::testing::Values(
        KindCase{"Warning", mtWarning, "Warnung", QStyle::SP_MessageBoxWarning},
        KindCase{"Error", mtError, "Fehler", QStyle::SP_MessageBoxCritical},
        KindCase{"Information", mtInformation, "Information", QStyle::SP_MessageBoxInformation},
        KindCase{"Confirmation", mtConfirmation, "Bestätigung", QStyle::SP_MessageBoxQuestion}),
    test::CaseName());

TEST(MessageDlg, UnderItsOwnCaptionTheIconStillNamesTheKind) {
  QString role;
  QString icon;
  auto answered = AnswerNextModal([&](QWidget* box) {
    CloseWhenDone closer(box);
    QAccessibleInterface* alert = test::AccessibleOf(box);
    role = alert->role() == QAccessible::AlertMessage ? "alert" : "other";
    icon = test::NameOf(test::AccessibleOf(IconLabel(box)));
  });
  MessageDlgWithCaption("Varudovadure", "Fehler bei Bereichsprüfung.", mtError, mbOK);
  ASSERT_TRUE(*answered);
  EXPECT_EQ(role, "alert");
  EXPECT_EQ(icon, "Fehler");
}

// A screen reader hears of the box as it opens.
TEST(MessageDlgEvents, AnOpeningBoxIsAnnouncedAsAnAlert) {
  VARUDOV_SKIP_WITHOUT_ACCESSIBILITY_EVENTS();
  test::AccessibleEventRecorder recorder;
  Ask(
      mbOK,
      [&recorder](QWidget* box) {
        const auto alerts = recorder.Of(QAccessible::Alert, box);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front().name, "Warnung");
      },
      mtWarning);
}

TEST(MessageDlg, CarriageReturnStartsANewLine) {
  QString shown;
  int height = 0;
  int lineSpacing = 0;
  auto answered = AnswerNextModal([&](QWidget* box) {
    CloseWhenDone closer(box);
    const QLabel* text = TextLabel(box);
    ASSERT_NE(text, nullptr);
    shown = text->text();
    height = text->height();
    lineSpacing = text->fontMetrics().lineSpacing();
  });
  MessageDlg(std::string("Die Truhe ist leer.\rNächstes Mal über\r\nden Rand graben"),
             mtInformation, mbOK, 0);
  ASSERT_TRUE(*answered);
  EXPECT_EQ(shown, "Die Truhe ist leer.\nNächstes Mal über\nden Rand graben");
  EXPECT_GE(height, 3 * lineSpacing);
  EXPECT_LT(height, 4 * lineSpacing);
}

TEST(MessageDlg, LongLineWrapsAndMarkupStaysText) {
  QString text = "<b>fett</b>";
  for (int i = 0; i < 40; ++i) text += " Maulwurf";
  Ask(
      mbOK,
      [&text](QWidget* box) {
        QLabel* label = TextLabel(box);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), text);
        EXPECT_LT(label->width(), label->fontMetrics().horizontalAdvance(text) / 2);
        EXPECT_GE(label->height(), 3 * label->fontMetrics().lineSpacing()) << "wrapped";
        EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
      },
      mtInformation, text);
}

TEST(MessageDlg, CentredOnTheScreenEveryTime) {
  QWidget mainWindow;  // shown for the second box: its frame is the first guess for the box's
  mainWindow.setGeometry(40, 60, 300, 200);
  for (int showing = 0; showing < 2; ++showing) {
    if (showing == 1) {
      mainWindow.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    }
    Ask(mbYes | mbNo, [showing](QWidget* box) {
      const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
      const QPoint boxCentre = box->frameGeometry().center();
      EXPECT_LE((boxCentre - centre).manhattanLength(), 2)
          << "showing " << showing + 1 << ": " << boxCentre.x() << "," << boxCentre.y();
      box->move(box->pos() + QPoint(50, 40));  // the next box must not start from here
    });
  }
}

// A window of the program that counts the clicks it takes and the times it is painted.
class Counter : public QWidget {
 public:
  int clicks = 0;
  int paints = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++clicks; }
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(MessageDlg, ModalWhileTimersTickAndOtherWindowsRepaint) {
  Counter other;
  other.resize(120, 80);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(10);

  Ask(mbOK, [&](QWidget* box) {
    EXPECT_EQ(QApplication::activeModalWidget(), box);
    const int ticksAtOpen = ticks;
    EXPECT_TRUE(WaitUntil([&] { return ticks >= ticksAtOpen + 3; }));
    const int paintsAtOpen = other.paints;
    other.update();
    EXPECT_TRUE(WaitUntil([&] { return other.paints > paintsAtOpen; }));
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(other.clicks, 0) << "another window took input";
  });
  QTest::mouseClick(&other, Qt::LeftButton);
  EXPECT_EQ(other.clicks, 1);
}

}  // namespace
}  // namespace varudov
