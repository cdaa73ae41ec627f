#include "platform/boxes/StartupFatalHandler.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/boxes/MessageDlg.h"

namespace varudov {
namespace {

const QString kFatalCaption = QStringLiteral("Anwendungsfehler");

// A box needs a finished application object on its own thread and a screen to show on; a
// fatal error from inside the platform's start finds no screen yet.
bool CanShowBox() {
  const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app != nullptr && QThread::currentThread() == app->thread() &&
         QGuiApplication::primaryScreen() != nullptr && !QCoreApplication::closingDown();
}

// What the platform reported before it gave up: Qt's final fatal text only says that no
// platform plugin could be initialised. Messages may come from any thread.
class PlatformProblems {
 public:
  void Remember(const QMessageLogContext& context, const QString& message) {
    if (context.category == nullptr || qstrncmp(context.category, "qt.qpa", 6) != 0) return;
    const std::lock_guard lock(mutex_);
    if (message.contains(QLatin1String("could not connect to display")) && display_.isEmpty())
      display_ = message.trimmed();
    if (platform_.isEmpty()) platform_ = message.trimmed();
  }

  // The player's reading of a fatal message, with the cause the platform named before it.
  QString Describe(const QString& fatal) {
    const std::lock_guard lock(mutex_);
    if (!display_.isEmpty()) return QStringLiteral("Keine Anzeige gefunden (%1)").arg(display_);
    if (fatal.contains(QLatin1String("platform plugin"))) {
      const QString detail =
          platform_.isEmpty() ? fatal.section(QLatin1Char('\n'), 0, 0) : platform_;
      return QStringLiteral("Keine Qt-Plattform verfügbar (%1)").arg(detail.trimmed());
    }
    return QStringLiteral("Schwerer Fehler (%1)").arg(fatal.trimmed());
  }

 private:
  std::mutex mutex_;
  QString display_;   // "could not connect to display ..."
  QString platform_;  // the first message of the platform plugins
};

// Qt takes a plain function as its message handler, so what the handler knows lives here.
struct HandlerState {
  QtMessageHandler previous = nullptr;
  PlatformProblems problems;
};

HandlerState& State() {
  static HandlerState state;
  return state;
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  HandlerState& state = State();
  if (type == QtFatalMsg) FatalStartupError(state.problems.Describe(message).toStdString());
  state.problems.Remember(context, message);
  if (state.previous != nullptr) {
    state.previous(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

void FatalStartupError(const std::string& utf8Text) {
  std::fprintf(stderr, "%s: %s\n", qUtf8Printable(kFatalCaption), utf8Text.c_str());
  std::fflush(stderr);
  static std::atomic<bool> boxShown{false};
  if (CanShowBox() && !boxShown.exchange(true))
    MessageDlgWithCaption(kFatalCaption, QString::fromStdString(utf8Text), mtError, mbOK);
  // No destructors: the application object may be half built, and none of them must abort.
  std::_Exit(1);
}

void InstallStartupFatalHandler() {
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
  // Installed a second time, it keeps passing messages to the handler from before the first.
  if (previous != StartupMessageHandler) State().previous = previous;
}

}  // namespace varudov
