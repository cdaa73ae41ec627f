#include "platform/Application.h"

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QScreen>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/MessageDlg.h"

namespace varudov {
namespace {

const QString kFatalCaption = QStringLiteral("Anwendungsfehler");

// What the error box says about an exception that carries no text of its own.
constexpr const char* kUnknownErrorText = "Unbekannter Fehler";

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The name by which the program was started; argv[0] keeps the name of a link, too.
  const QStringList args = arguments();
  const QString executable =
      args.isEmpty() || args.first().isEmpty() ? applicationFilePath() : args.first();
  title_ = TitleFromExecutable(executable);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // The box opens after the handler has been left, outside the catch blocks.
  std::string errorText;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    errorText = error.what();
  } catch (...) {
    errorText = kUnknownErrorText;
  }
  ShowErrorText(errorText);
  return false;
}

void TApplication::ShowException(const std::exception& error) {
  ShowErrorText(error.what());
}

void TApplication::ShowErrorText(const std::string& utf8Text) {
  const QPointer<QWidget> previouslyActive = QApplication::activeWindow();
  MessageDlgWithCaption(title_, QString::fromStdString(WithFullStop(utf8Text)), mtError, mbOK);
  // Without a window manager nothing gives the activation back, and keys would go nowhere.
  if (previouslyActive && previouslyActive->isVisible()) {
    previouslyActive->activateWindow();
    previouslyActive->raise();
  }
}

QString TApplication::TitleFromExecutable(const QString& path) {
  const qsizetype lastSeparator =
      std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  QString name = path.mid(lastSeparator + 1);
  const qsizetype firstDot = name.indexOf(QLatin1Char('.'));
  if (firstDot >= 0) name.truncate(firstDot);
  // The first character stays as it is, even when it takes two UTF-16 units.
  const qsizetype firstLength = !name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1;
  return name.left(firstLength) + name.mid(firstLength).toLower();
}

std::string TApplication::WithFullStop(const std::string& utf8Text) {
  constexpr unsigned char kFullStop = '.';
  if (!utf8Text.empty() && static_cast<unsigned char>(utf8Text.back()) > kFullStop)
    return utf8Text + ".";
  return utf8Text;
}

TApplication* Application() {
  return qobject_cast<TApplication*>(QCoreApplication::instance());
}

namespace {

// A box needs a finished application object on its own thread and a screen to show on; a
// fatal error from inside the platform's start finds no screen yet.
bool CanShowBox() {
  const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app != nullptr && QThread::currentThread() == app->thread() &&
         QGuiApplication::primaryScreen() != nullptr && !QCoreApplication::closingDown();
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

namespace {

QtMessageHandler previousMessageHandler = nullptr;

// What the platform reported before it gave up: Qt's final fatal text only says that no
// platform plugin could be initialised.
std::mutex platformProblemMutex;
QString displayProblem;   // "could not connect to display ..."
QString platformProblem;  // the first message of the platform plugins

bool IsPlatformCategory(const QMessageLogContext& context) {
  return context.category != nullptr && qstrncmp(context.category, "qt.qpa", 6) == 0;
}

QString DescribeFatal(const QString& message) {
  const std::lock_guard lock(platformProblemMutex);
  if (!displayProblem.isEmpty())
    return QStringLiteral("Keine Anzeige gefunden (%1)").arg(displayProblem);
  if (message.contains(QLatin1String("platform plugin"))) {
    const QString detail =
        platformProblem.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0) : platformProblem;
    return QStringLiteral("Keine Qt-Plattform verfügbar (%1)").arg(detail.trimmed());
  }
  return QStringLiteral("Schwerer Fehler (%1)").arg(message.trimmed());
}

void RememberPlatformProblem(const QMessageLogContext& context, const QString& message) {
  if (!IsPlatformCategory(context)) return;
  const std::lock_guard lock(platformProblemMutex);
  if (message.contains(QLatin1String("could not connect to display")) && displayProblem.isEmpty())
    displayProblem = message.trimmed();
  if (platformProblem.isEmpty()) platformProblem = message.trimmed();
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type == QtFatalMsg) FatalStartupError(DescribeFatal(message).toStdString());
  RememberPlatformProblem(context, message);
  if (previousMessageHandler != nullptr) {
    previousMessageHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

void InstallStartupFatalHandler() {
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
  // Installed a second time, it keeps passing messages to the handler from before the first.
  if (previous != StartupMessageHandler) previousMessageHandler = previous;
}

}  // namespace varudov
