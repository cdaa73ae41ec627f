// Helpers for driving the windows in widget tests.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

namespace varudov::test {

// One look for a modal window, re-armed every 10 ms until it finds one; see AnswerModalAbove.
struct ModalPoll {
  const QWidget* below;
  std::function<void(QWidget*)> answer;
  std::shared_ptr<bool> done;
  QDeadlineTimer deadline;
  QPointer<QObject> scope;
  bool scoped;

  void operator()() const {
    if (scoped && !scope) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != below) {
      *done = true;
      answer(modal);
      return;
    }
    if (deadline.hasExpired()) return;
    QTimer::singleShot(10, scoped ? scope.data() : qApp, *this);
  }
};

// The one way the widget tests answer modal windows: calls `answer` with the first modal
// widget other than `below` as soon as one is active, looking every 10 ms from single-shot
// timers, which also fire inside the nested event loops of boxes. It looks at most `timeoutMs`
// long (a negative time: until it finds one), first after `firstLookMs`, and stops once
// `scope` is destroyed when one is given. Returns a flag that turns true once the box was
// answered.
inline std::shared_ptr<bool> AnswerModalAbove(const QWidget* below,
                                              std::function<void(QWidget*)> answer,
                                              int timeoutMs = 5000, QObject* scope = nullptr,
                                              int firstLookMs = 0) {
  auto done = std::make_shared<bool>(false);
  const ModalPoll poll{
      below,           std::move(answer), done, QDeadlineTimer(timeoutMs), QPointer<QObject>(scope),
      scope != nullptr};
  QTimer::singleShot(firstLookMs, scope != nullptr ? scope : qApp, poll);
  return done;
}

// Calls `answer` with the next modal widget as soon as one is active, at most `timeoutMs` long.
// Returns a flag that turns true once the box was answered.
inline std::shared_ptr<bool> AnswerNextModal(std::function<void(QWidget*)> answer,
                                             int timeoutMs = 5000) {
  return AnswerModalAbove(nullptr, std::move(answer), timeoutMs);
}

// Waits until `condition` holds, processing events, at most `timeoutMs`.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  return QTest::qWaitFor(condition, timeoutMs);
}

// Types a key into a window the way the window system does: to the widget that has the focus,
// from which an unused key travels up to the window.
inline void TypeKey(QWidget* window, Qt::Key key,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  if (QWindow* handle = window->window()->windowHandle())
    QTest::keyClick(handle, key, modifiers);
  else
    QTest::keyClick(window, key, modifiers);
}

// Closes a modal window that an answer leaves open, so that a failed check inside the answer
// ends the nested loop instead of hanging the test; a window that refuses to close is hidden.
class CloseWhenDone {
 public:
  explicit CloseWhenDone(QWidget* window) : window_(window) {}
  ~CloseWhenDone() {
    if (window_ && window_->isVisible()) window_->close();
    if (window_ && window_->isVisible()) window_->hide();
  }
  CloseWhenDone(const CloseWhenDone&) = delete;
  CloseWhenDone& operator=(const CloseWhenDone&) = delete;

 private:
  QPointer<QWidget> window_;
};

}  // namespace varudov::test
