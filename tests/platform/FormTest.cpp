// The base of the secondary windows: its frame and look, the keys that do not close it, the
// ways that do, the refusal of a second modal showing, and where it reappears.
#include "platform/toolkit/Form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <optional>
#include <ostream>

#include "platform/Errors.h"
#include "platform/boxes/Application.h"
#include "tests/support/CaseName.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AnswerModalAbove;
using test::AnswerNextModal;
using test::CloseWhenDone;
using test::TypeKey;
using test::WaitUntil;

const QSize kClientSize(417, 293);

class FormTest : public ::testing::Test {
 protected:
  // Shows the form modally while `answer` handles it; returns ShowModal's result.
  TModalResult ShowAndAnswer(const std::function<void(QWidget*)>& answer) {
    auto answered = AnswerNextModal([answer](QWidget* window) {
      CloseWhenDone closer(window);
      EXPECT_TRUE(QTest::qWaitForWindowActive(window));
      answer(window);
    });
    const TModalResult result = form_.ShowModal();
    EXPECT_TRUE(*answered) << "the form was not shown modally";
    return result;
  }

  TForm form_{"Regeln", kClientSize};
};

TEST_F(FormTest, FixedSizeDialogFrameWithCloseBoxOnly) {
  EXPECT_FALSE(form_.isVisible()) << "created hidden";
  EXPECT_EQ(form_.windowTitle(), "Regeln");
  EXPECT_EQ(form_.size(), kClientSize);
  EXPECT_EQ(form_.minimumSize(), kClientSize);
  EXPECT_EQ(form_.maximumSize(), kClientSize);

  const Qt::WindowFlags flags = form_.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
}

TEST_F(FormTest, GreenBackgroundAndTheApplicationIcon) {
  const QIcon before = QApplication::windowIcon();
  QPixmap chest(32, 32);
  chest.fill(Qt::yellow);
  QApplication::setWindowIcon(QIcon(chest));  // after the form was created, as at start-up
  EXPECT_EQ(form_.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
  QApplication::setWindowIcon(before);

  const QImage painted = form_.grab().toImage();
  EXPECT_EQ(painted.pixelColor(5, 5), QColor(0, 128, 0));
  EXPECT_EQ(painted.pixelColor(kClientSize.width() - 5, kClientSize.height() - 5),
            QColor(0, 128, 0));
}

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class FormKeys : public FormTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FormKeys, LeaveItOpen) {
  bool stayedOpen = false;
  const TModalResult result = ShowAndAnswer([&stayedOpen](QWidget* window) {
    TypeKey(window, GetParam().key, GetParam().modifiers);
    QCoreApplication::processEvents();
    stayedOpen = window->isVisible() && QApplication::activeModalWidget() == window;
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(result, mrCancel);
}

INSTANTIATE_TEST_SUITE_P(
    EscapeAndEnter, FormKeys,
    ::testing::Values(KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier},
                      KeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                      KeyCase{"ShiftEscape", Qt::Key_Escape, Qt::ShiftModifier}),
    test::CaseName());

// A child that takes the focus, as the rules window's text does, must not change that.
TEST_F(FormTest, EscapeAndEnterLeaveItOpenWhenAChildHasTheFocus) {
  auto* child = new QLabel("Spielregeln", &form_);
  child->setFocusPolicy(Qt::StrongFocus);
  bool stayedOpen = false;
  ShowAndAnswer([&](QWidget* window) {
    child->setFocus();
    TypeKey(window, Qt::Key_Escape);
    TypeKey(window, Qt::Key_Return);
    QCoreApplication::processEvents();
    stayedOpen = window->isVisible();
  });
  EXPECT_TRUE(stayedOpen);
}

TEST_F(FormTest, CloseBoxEndsTheModalShowingWithCancel) {
  bool wasModal = false;
  const TModalResult result = ShowAndAnswer([&wasModal](QWidget* window) {
    wasModal = QApplication::activeModalWidget() == window && window->isModal();
    window->close();
  });
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(FormTest, AltF4ClosesIt) {
  bool closed = false;
  ShowAndAnswer([&closed](QWidget* window) {
    TypeKey(window, Qt::Key_F4, Qt::AltModifier);
    closed = WaitUntil([window] { return !window->isVisible(); }, 1000);
  });
  EXPECT_TRUE(closed);
}

TEST_F(FormTest, ShowModalOnAVisibleFormIsRefused) {
  std::optional<std::string> refusal;
  ShowAndAnswer([&](QWidget*) {
    try {
      form_.ShowModal();
    } catch (const EInvalidOperation& error) {
      refusal = error.what();
    }
  });
  EXPECT_EQ(refusal, "Aus einem sichtbaren Fenster kann kein modales gemacht werden");
}

// A click on the form's background that asks for the form itself, refused with the error box;
// afterwards the form is open and modal as before.
class SelfShowingForm : public TForm {
 public:
  using TForm::TForm;

 protected:
  void mousePressEvent(QMouseEvent*) override { ShowModal(); }
};

TEST(SelfShowingFormTest, RefusalGoesToTheErrorBoxAndTheFormStaysModal) {
  SelfShowingForm form("Regeln", kClientSize);
  QString boxText;
  QString boxCaption;
  bool modalAfterwards = false;
  auto answered = AnswerNextModal([&](QWidget* window) {
    CloseWhenDone closer(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto boxAnswered = AnswerModalAbove(window, [&](QWidget* box) {
      CloseWhenDone boxCloser(box);
      boxCaption = box->windowTitle();
      for (QLabel* label : box->findChildren<QLabel*>())
        if (label->pixmap().isNull()) boxText = label->text();
    });
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(WaitUntil([&] { return *boxAnswered; }));
    modalAfterwards = WaitUntil([window] {
      return QApplication::activeModalWidget() == window && QApplication::activeWindow() == window;
    });
  });
  form.ShowModal();
  ASSERT_TRUE(*answered);
  EXPECT_EQ(boxText, "Aus einem sichtbaren Fenster kann kein modales gemacht werden.");
  EXPECT_EQ(boxCaption, Application()->Title());
  EXPECT_TRUE(modalAfterwards);
}

TEST_F(FormTest, CentredAtFirstShowingThenWhereItWasClosed) {
  QPoint firstCentre;
  QPoint closedAt;
  ShowAndAnswer([&](QWidget* window) {
    firstCentre = window->frameGeometry().center();
    const QPoint dragged = window->geometry().topLeft() + QPoint(-73, 41);
    window->setGeometry(QRect(dragged, window->size()));  // the player drags it
    EXPECT_TRUE(WaitUntil([&] { return window->geometry().topLeft() == dragged; }));
    closedAt = window->geometry().topLeft();
    window->close();
  });
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((firstCentre - screenCentre).manhattanLength(), 2);

  for (int showing = 2; showing <= 3; ++showing) {
    QPoint reopenedAt;
    ShowAndAnswer([&reopenedAt](QWidget* window) { reopenedAt = window->geometry().topLeft(); });
    EXPECT_EQ(reopenedAt, closedAt) << "showing " << showing;
  }
}

TEST_F(FormTest, ModalOverAnotherFormThatStaysModalAfterwards) {
  TForm author("Der Autor", QSize(183, 185));
  bool innerWasModal = false;
  bool outerModalAgain = false;
  ShowAndAnswer([&](QWidget* outer) {
    AnswerModalAbove(outer, [&](QWidget* inner) {
      CloseWhenDone closer(inner);
      innerWasModal = inner == &author;
      inner->close();
    });
    author.ShowModal();
    outerModalAgain = QApplication::activeModalWidget() == outer && outer->isVisible();
  });
  EXPECT_TRUE(innerWasModal);
  EXPECT_TRUE(outerModalAgain);
}

}  // namespace
}  // namespace varudov
