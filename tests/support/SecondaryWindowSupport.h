// Helpers for the tests of the rules, author and information windows.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/toolkit/Form.h"
#include "tests/support/WidgetTestSupport.h"

namespace varudov::test {

// Shows `form` modally, runs `steps` once it is the active modal window and has been
// activated, then closes it. Returns whether the steps ran.
inline bool WhileShownModally(TForm& form, const std::function<void()>& steps) {
  auto answered = AnswerNextModal([&](QWidget* modal) {
    CloseWhenDone closer(modal);
    EXPECT_EQ(modal, &form) << "another window became modal";
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    if (modal == &form) steps();
  });
  form.ShowModal();
  return *answered;
}

// Shows `form` once and closes it again: its controls are built at its first showing.
inline bool ShownOnce(TForm& form) {
  return WhileShownModally(form, [] {});
}

// Watches for the next modal window above `window`, notes what it showed and closes it. The
// watch ends with the watcher, so that none outlives its test.
class ModalWatch {
 public:
  explicit ModalWatch(const QWidget* window)
      : answered_(AnswerModalAbove(
            window,
            [this](QWidget* modal) {
              seen_ = modal;
              caption_ = modal->windowTitle();
              if (auto* text = modal->findChild<QLabel*>(QStringLiteral("Text")))
                text_ = text->text();
              modal->close();
            },
            5000, &scope_)) {}
  ModalWatch(const ModalWatch&) = delete;
  ModalWatch& operator=(const ModalWatch&) = delete;

  // Whether a modal window opened and was answered so far.
  bool Seen() const { return *answered_; }
  // The window seen, for comparison only: it may be gone.
  const void* Window() const { return seen_; }
  QString Caption() const { return caption_; }
  // The text of a message box.
  QString Text() const { return text_; }

 private:
  QObject scope_;  // first: the watch needs it from its start
  const void* seen_ = nullptr;
  QString caption_;
  QString text_;
  std::shared_ptr<bool> answered_;
};

// What the window shows, one logical pixel per pixel.
inline QImage Screenshot(QWidget& window) {
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace varudov::test
