// Boxes and secondary windows belong to the window they were opened from: the owner each gets,
// the keyboard given back when it closes, and a maximize request on a window without a maximize
// button.
#include "platform/desktop/WindowOwner.h"

#include <gtest/gtest.h>

#include <QMainWindow>

#include "platform/boxes/MessageDlg.h"
#include "platform/toolkit/Form.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AnswerModalAbove;
using test::AnswerNextModal;
using test::CloseWhenDone;
using test::WaitUntil;

QWindow* OwnerHandleOf(QWidget* window) {
  return window->windowHandle() != nullptr ? window->windowHandle()->transientParent() : nullptr;
}

class WindowOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main_.setFixedSize(200, 150);
    main_.show();
    main_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
  }

  // The main window as the window manager would see it: no maximize button.
  QMainWindow main_{nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint};
};

TEST_F(WindowOwnerTest, BoxBelongsToMainWindowAndGivesTheKeyboardBack) {
  QWindow* owner = nullptr;
  auto answered = AnswerNextModal([&owner](QWidget* box) {
    CloseWhenDone closer(box);
    owner = OwnerHandleOf(box);
  });
  MessageDlg(QStringLiteral("Frage"), mtConfirmation, mbYes | mbNo, 0);
  ASSERT_TRUE(*answered);
  EXPECT_EQ(owner, main_.windowHandle());
  EXPECT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &main_; }))
      << "the main window is not active again after the box";
}

TEST_F(WindowOwnerTest, WindowsOpenedOverAFormBelongToTheForm) {
  TForm form(QStringLiteral("Über das Programm"), QSize(120, 80));
  TForm inner(QStringLiteral("Der Autor"), QSize(60, 60));
  QWindow* formOwner = nullptr;
  QWindow* innerOwner = nullptr;
  QWindow* boxOwner = nullptr;
  QWidget* activeAfterInner = nullptr;
  auto answered = AnswerNextModal([&](QWidget* shown) {
    CloseWhenDone closer(shown);
    // A transient child counts as active while its owner is; the form itself is to be.
    shown->activateWindow();
    EXPECT_TRUE(WaitUntil([shown] { return QApplication::activeWindow() == shown; }));
    formOwner = OwnerHandleOf(shown);
    // A box and a second form over the first: both belong to the first, not to the main
    // window under it.
    auto boxAnswered = AnswerModalAbove(shown, [&boxOwner](QWidget* box) {
      CloseWhenDone boxCloser(box);
      boxOwner = OwnerHandleOf(box);
    });
    MessageDlg(QStringLiteral("Fehler"), mtError, mbOK, 0);
    EXPECT_TRUE(WaitUntil([shown] { return QApplication::activeWindow() == shown; }))
        << "the form is not active again after the box";
    auto innerAnswered = AnswerModalAbove(shown, [&innerOwner](QWidget* window) {
      CloseWhenDone innerCloser(window);
      innerOwner = OwnerHandleOf(window);
    });
    inner.ShowModal();
    WaitUntil([shown] { return QApplication::activeWindow() == shown; });
    activeAfterInner = QApplication::activeWindow();
    EXPECT_TRUE(*boxAnswered && *innerAnswered);
  });
  form.ShowModal();
  ASSERT_TRUE(*answered);
  EXPECT_EQ(formOwner, main_.windowHandle());
  EXPECT_EQ(boxOwner, form.windowHandle());
  EXPECT_EQ(innerOwner, form.windowHandle());
  EXPECT_EQ(activeAfterInner, &form) << "the window that was active gets the keyboard back";
  EXPECT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == &main_; }));
}

TEST_F(WindowOwnerTest, NoOwnerBeforeAnyWindowIsShown) {
  main_.hide();
  QWidget box;
  EXPECT_EQ(OwnerOfNewWindow(box), nullptr);
}

TEST_F(WindowOwnerTest, MaximizeRequestIsTurnedBackForAWindowWithoutMaximizeButton) {
  KeepUnmaximized(main_);
  KeepUnmaximized(main_);  // once is enough; twice changes nothing
  main_.hide();
  main_.show();  // the handle is watched from the showing on
  main_.windowHandle()->setWindowStates(Qt::WindowMaximized);
  EXPECT_TRUE(WaitUntil([this] { return main_.windowHandle()->windowStates() == 0; }));
  EXPECT_EQ(main_.size(), QSize(200, 150));

  QMainWindow resizable;
  KeepUnmaximized(resizable);
  resizable.show();
  resizable.windowHandle()->setWindowStates(Qt::WindowMaximized);
  QTest::qWait(50);
  EXPECT_EQ(resizable.windowHandle()->windowStates(), Qt::WindowMaximized)
      << "a window with a maximize button may be maximized";
}

}  // namespace
}  // namespace varudov
