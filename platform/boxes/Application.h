// The application object: the title taken from the executable's name, and the error box
// (platform/boxes/ErrorBox.h) for every exception that leaves an event handler.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace varudov {

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // Catches every exception that leaves an event handler and shows it in the error box.
  bool notify(QObject* receiver, QEvent* event) override;

  // The application title: derived from the executable's file name, never set.
  QString Title() const { return title_; }

  // The error box: the text with the full-stop rule, captioned with the title, stop icon, OK.
  // Afterwards the window that was active before is activated again.
  void ShowException(const std::exception& error);
  void ShowErrorText(const std::string& utf8Text);

  // What follows the last "/" (or "\\"), cut at its first ".", all but the first character
  // in lower case.
  static QString TitleFromExecutable(const QString& path);

 private:
  QString title_;
};

// The running application object.
TApplication* Application();

// Runs the body of an event handler. An error it raises ends the handler and is shown in the
// error box right here, so that it never unwinds through Qt's event delivery, which is built
// without exception support and would skip the destructors of its own event copies.
template <typename Body>
void Guarded(Body&& body) {
  try {
    body();
  } catch (const std::exception& error) {
    TApplication* application = Application();
    if (application == nullptr) throw;
    application->ShowException(error);
  }
}

// The handler to connect to a signal or a control's hook: it runs `handler` inside Guarded,
// with the signal's arguments where the handler takes them (QAction::triggered hands over a
// flag that a menu command does not need). Every handler that reaches the game or opens a
// window is connected through it.
template <typename Handler>
auto Guard(Handler handler) {
  return [handler = std::move(handler)](auto&&... arguments) mutable {
    Guarded([&] {
      if constexpr (std::is_invocable_v<Handler&, decltype(arguments)...>)
        handler(std::forward<decltype(arguments)>(arguments)...);
      else
        handler();
    });
  };
}

}  // namespace varudov
