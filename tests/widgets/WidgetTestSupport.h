// Helpers for driving the windows in widget tests.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace varudov::test {

// Calls `answer` with the next modal widget as soon as one is active (checked every 10 ms from
// a re-armed single-shot timer), at most `timeoutMs` long. Returns a flag that turns true
// once the box was answered.
inline std::shared_ptr<bool> AnswerNextModal(std::function<void(QWidget*)> answer,
                                             int timeoutMs = 5000) {
  auto done = std::make_shared<bool>(false);
  auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [answer = std::move(answer), done, deadline, poll]() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      *done = true;
      answer(modal);
      *poll = nullptr;  // break the cycle
      return;
    }
    if (deadline->hasExpired()) {
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
  return done;
}

// Waits until `condition` holds, processing events, at most `timeoutMs`.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace varudov::test
